/*
 * Sets up the fading helpers texture, describes its opacity variable to the shader engine, and
 * offers one call that changes opacity and input together.
 */
#include "PalvoSDK/Graphics/Texture/HelpersTextureWithOpacity.h"

#include "PalvoSDK/StaticClass.h"

#include "HelpersTextureWithOpacity.pglsl.h"

#include <cmath>

namespace palvo
{

HelpersTextureWithOpacity::HelpersTextureWithOpacity()
{
    opacity.setParent (this);
}

HelpersTextureWithOpacity::~HelpersTextureWithOpacity() = default;

// An opacity of 1.7 is stored as 1.0 and -0.2 as 0.0.
void HelpersTextureWithOpacity::setTextureAndOpacity (Texture* input, double newOpacity, ImportHelpers importHelpers)
{
    // A NaN would pass a clamp unchanged and reach the shader as an undefined alpha.
    opacity.setValue (std::isnan (newOpacity) ? 0.0 : juce::jlimit (0.0, 1.0, newOpacity), zek::Notify::yes);
    // The input is set last, so whatever reacts to its change already finds the new opacity.
    setTexture (input, importHelpers);
}

PALVO_DEFINE_STATIC_CLASS (HelpersTextureWithOpacity)

HelpersTextureWithOpacityClass::HelpersTextureWithOpacityClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (HelpersTextureWithOpacity),
                     { "HelpersTexture", false, { { "baseLookupCost", "0.2" } },
                       { ZEK_VARIABLE (HelpersTextureWithOpacity, opacity, "Percentage", false) } })
{
}

} // namespace palvo
