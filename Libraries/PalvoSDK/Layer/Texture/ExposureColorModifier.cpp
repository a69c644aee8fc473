/*
 * Sets up the three values of the exposure snippet and declares them to the class system together
 * with the shader source. The constructor parents each value and then makes gamma neutral, while
 * ranges and animation hints stand in the declaration.
 */
#include "PalvoSDK/Layer/Texture/ExposureColorModifier.h"

#include "PalvoSDK/StaticClass.h"

#include "ExposureColorModifier.pglsl.h"

namespace palvo
{

ExposureColorModifier::ExposureColorModifier()
{
    exposure.setParent (this);
    offset.setParent (this);
    // The gamma of 1.0 set below is also written in the class declaration's default; change both
    // together, or the two will disagree.
    gamma.setParent (this);

    // Neutral, unlike a correction's own 2.2.
    for (auto* channel : { &gamma.red, &gamma.green, &gamma.blue })
        channel->setValue (1.0);
}

ExposureColorModifier::~ExposureColorModifier() = default;

PALVO_DEFINE_STATIC_CLASS (ExposureColorModifier)

ExposureColorModifierClass::ExposureColorModifierClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ExposureColorModifier),
                     { "ColorModifier", false, {},
                       { ZEK_VARIABLE (ExposureColorModifier, exposure, "Real", false,
                                       { { "minimum", "-20.0" }, { "maximum", "20.0" }, { "oftenAnimated", "true" } }),
                         ZEK_VARIABLE (ExposureColorModifier, offset, "SignedPercentage", false, { { "oftenAnimated", "true" } }),
                         ZEK_VARIABLE (ExposureColorModifier, gamma, "GammaCorrection", false,
                                       { { "default", "{red = 1.0, green = 1.0, blue = 1.0}" } }) } })
{
}

} // namespace palvo
