#include "PalvoSDK/Element/ElementBaker.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ElementBaker::ElementBaker()
{
    useProxy.setParent (this);
    bakeFile.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (ElementBaker)

ElementBakerClass::ElementBakerClass()
    : CppClassOf ({ "Object", true, { { "animatable", "false" } },
                    { ZEK_VARIABLE (ElementBaker, useProxy, "Boolean", false, { { "default", "false" } }),
                      ZEK_VARIABLE (ElementBaker, bakeFile, "FileReference", false) } })
{
}

} // namespace palvo
