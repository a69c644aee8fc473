/*
 * Parents a mapping's two variables to it and describes its abstract meta-class to the class
 * system.
 */
#include "PalvoSDK/Project/Pipeline/Mapping.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Mapping::Mapping()
{
    // Constructed directly, a mapping keeps ImageResolution's own default; the 1024 by 1024 comes
    // from the class description below.
    isDefaultTarget.setParent (this);
    resolution.setParent (this);
}

Mapping::~Mapping() = default;

PALVO_DEFINE_STATIC_CLASS (Mapping)

MappingClass::MappingClass()
    : CppClassOf ({ "AnnotatedElement", true, { { "friendlyName", "\"Content Mapping\"" } },
                    { ZEK_VARIABLE (Mapping, isDefaultTarget, "Boolean", true, { { "advanced", "true" } }),
                      ZEK_VARIABLE (Mapping, resolution, "ImageResolution", false, { { "default", "{width=1024,height=1024}" } }) } })
{
}

} // namespace palvo
