/*
 * Maps a blending-mode value to the class name of the technique that carries it out, and supplies
 * the parts techniques share. The lookup checks the value's range and then indexes a constant
 * table, so the returned name is a string literal that callers must not free. The base class gives
 * empty clean-up steps, leaving apply and getFragmentShader to its subclasses, and its meta-class
 * binds the shader snippet.
 */
#include "PalvoSDK/Graphics/BlendingModeTechnique.h"

#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/StaticClass.h"

#include <iterator>

#include "BlendingModeTechnique.pglsl.h"

namespace palvo
{

namespace
{
    /** By blending-mode value; "passThrough" has none. */
    const char* const techniqueClassNames[] =
    {
        nullptr, "ReplaceBlendingModeTechnique", "NormalBlendingModeTechnique", "DissolveBlendingModeTechnique",
        "DarkenBlendingModeTechnique", "MultiplyBlendingModeTechnique", "ColorBurnBlendingModeTechnique",
        "LinearBurnBlendingModeTechnique", "DarkerColorBlendingModeTechnique", "LightenBlendingModeTechnique",
        "ScreenBlendingModeTechnique", "ColorDodgeBlendingModeTechnique", "LinearDodgeBlendingModeTechnique",
        "LighterColorBlendingModeTechnique", "OverlayBlendingModeTechnique", "SoftLightBlendingModeTechnique",
        "HardLightBlendingModeTechnique", "VividLightBlendingModeTechnique", "LinearLightBlendingModeTechnique",
        "PinLightBlendingModeTechnique", "HardMixBlendingModeTechnique", "DifferenceBlendingModeTechnique",
        "ExclusionBlendingModeTechnique", "SubtractBlendingModeTechnique", "DivideBlendingModeTechnique",
        "HueBlendingModeTechnique", "SaturationBlendingModeTechnique", "ColorBlendingModeTechnique",
        "LuminosityBlendingModeTechnique", "AlphaBlendingModeTechnique"
    };

    // Ties the table's length to the range check below, so a mode added without a table entry
    // stops the build. It can't catch entries in the wrong order.
    static_assert (std::size (techniqueClassNames) == BlendingMode::numModes);
}

const char* getBlendingModeTechniqueClassName (int mode) noexcept
{
    if (mode < 0 || mode >= BlendingMode::numModes)
        return nullptr;

    // Mode 0 passes the range check but yields the table's null entry; mode 2 yields
    // "NormalBlendingModeTechnique".
    return techniqueClassNames[mode];
}

BlendingModeTechnique::BlendingModeTechnique() = default;
BlendingModeTechnique::~BlendingModeTechnique() = default;

void BlendingModeTechnique::finish (graphics::GraphicsContext&) {}
void BlendingModeTechnique::releaseContextObjects (graphics::GraphicsContext&) {}

PALVO_DEFINE_STATIC_CLASS (BlendingModeTechnique)

BlendingModeTechniqueClass::BlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (BlendingModeTechnique), { "Object", true })
{
}

} // namespace palvo
