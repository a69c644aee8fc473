/*
 * Supplies the dissolve mode twice over, as fixed-function factors for native blending and as a
 * snippet held by its meta-class.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/DissolveBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "DissolveBlendingModeTechnique.pglsl.h"

namespace palvo
{

void DissolveBlendingModeTechnique::getBlendingFunction (BlendingFunction& function)
{
    // Source alpha 1 gives factors 1 and 0, replacing the target; alpha 0 gives 0 and 1, keeping
    // it.
    function.rgbSourceFactor = graphics::BlendingFactor::sourceAlpha;
    function.rgbDestinationFactor = graphics::BlendingFactor::oneMinusSourceAlpha;
}

PALVO_DEFINE_STATIC_CLASS (DissolveBlendingModeTechnique)

DissolveBlendingModeTechniqueClass::DissolveBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (DissolveBlendingModeTechnique), { "NativeBlendingModeTechnique", false })
{
}

} // namespace palvo
