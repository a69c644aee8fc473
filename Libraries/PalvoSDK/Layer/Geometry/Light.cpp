/*
 * Gives the kinds of lights their shared intensity and scope, and declares how both are presented
 * and stored. Nothing is lit here.
 */
#include "PalvoSDK/Layer/Geometry/Light.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Light::Light()
{
    // Set without notification and before the parent is attached, so construction reports no
    // change. The value repeats the meta-class default.
    intensity.setValue (1.0, zek::Notify::no);
    intensity.setParent (this);
    visibilityScope.setParent (this);
}

Light::~Light() = default;

PALVO_DEFINE_STATIC_CLASS (Light)

LightClass::LightClass()
    : CppClassOf ({ "Placed3dLayer", true,
                    { { "keepNameInFriendlyNames", "true" }, { "mainValue", "\"intensity\"" }, { "documentExtension", "\"light\"" } },
                    { ZEK_VARIABLE (Light, intensity, "Percentage", false,
                                    { { "default", "1.0" }, { "advanced", "true" }, { "excludeFromPresets", "true" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (Light, visibilityScope, "LightVisibilityScope", false, { { "advanced", "true" } }) } })
{
}

} // namespace palvo
