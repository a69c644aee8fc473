/*
 * Holds the light output settings of a projector as three child variables, filled in without
 * notification at construction and declared again, with the same defaults, in the meta-class; a
 * stored gamma is accepted and ignored while loading.
 */
#include "PalvoSDK/Project/Stage/VideoProjectorLuminance.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

VideoProjectorLuminance::VideoProjectorLuminance()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &intensity, &intensityMultiplier, &contrast })
        variable->setParent (this);

    intensity.setValue (5000.0, zek::Notify::no);
    intensityMultiplier.setValue (1.0, zek::Notify::no);
    // The ratio 500:1 is kept as numerator and denominator, set one by one. It has to match the
    // declared default {p=500,q=1}, as the two values above have to match theirs.
    contrast.p.setValue (500, zek::Notify::no);
    contrast.q.setValue (1, zek::Notify::no);
}

VideoProjectorLuminance::~VideoProjectorLuminance() = default;

bool VideoProjectorLuminance::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Older projectors stored a gamma; the light output no longer has one.
    if (name == "gamma")
        return true;

    return zek::Object::loadVariable (importer, name);
}

PALVO_DEFINE_STATIC_CLASS (VideoProjectorLuminance)

VideoProjectorLuminanceClass::VideoProjectorLuminanceClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (VideoProjectorLuminance, intensity, "LuminousPower", false, { { "default", "5000" } }),
                      ZEK_VARIABLE (VideoProjectorLuminance, intensityMultiplier, "PositiveReal", false,
                                    { { "default", "1.0" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (VideoProjectorLuminance, contrast, "Rational", false,
                                    { { "default", "{p=500,q=1}" }, { "advanced", "true" } }) } })
{
}

} // namespace palvo
