#include "PalvoSDK/Project/Pipeline/Mapping.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Mapping::Mapping()
{
    isDefaultTarget.setParent (this);
}

Mapping::~Mapping() = default;

PALVO_DEFINE_STATIC_CLASS (Mapping)

MappingClass::MappingClass()
    : CppClassOf ({ "AnnotatedElement", true, { { "friendlyName", "\"Content Mapping\"" } },
                    { ZEK_VARIABLE (Mapping, isDefaultTarget, "Boolean", true, { { "advanced", "true" } }) } })
{
}

} // namespace palvo
