/*
 * Holds the switch, strength and colour of one light component as plain variables, with no
 * behaviour of its own.
 */
#include "PalvoSDK/Layer/Geometry/LightComponentParameters.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

// These starting values repeat the defaults declared in the meta-class below, so a new object
// agrees with its declaration. Change a value in both places.
LightComponentParameters::LightComponentParameters() : enable (true), level (1.0), color (1.0, 1.0, 1.0)
{
    // Each variable is parented to this object, which makes it their owner in the object tree.
    enable.setParent (this);
    level.setParent (this);
    color.setParent (this);
}

LightComponentParameters::~LightComponentParameters() = default;

PALVO_DEFINE_STATIC_CLASS (LightComponentParameters)

LightComponentParametersClass::LightComponentParametersClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (LightComponentParameters, enable, "Boolean", false, { { "default", "true" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (LightComponentParameters, level, "PositiveReal", false, { { "default", "1.0" } }),
                      ZEK_VARIABLE (LightComponentParameters, color, "Color", false, { { "default", "{red=1.0, green=1.0, blue=1.0}" } }) } })
{
}

} // namespace palvo
