/*
 * Sets up multiply for native dual-source blending and also carries its snippet; the factors here
 * rely on the shader writing a second colour output.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/MultiplyBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "MultiplyBlendingModeTechnique.pglsl.h"

namespace palvo
{

void MultiplyBlendingModeTechnique::getBlendingFunction (BlendingFunction& function)
{
    // Over an opaque target the first term vanishes: target 0.5 times second output 0.4 gives 0.2.
    function.rgbSourceFactor = graphics::BlendingFactor::oneMinusDestinationAlpha;
    function.rgbDestinationFactor = graphics::BlendingFactor::source1Color;
}

PALVO_DEFINE_STATIC_CLASS (MultiplyBlendingModeTechnique)

MultiplyBlendingModeTechniqueClass::MultiplyBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (MultiplyBlendingModeTechnique), { "NativeBlendingModeTechnique", false })
{
}

} // namespace palvo
