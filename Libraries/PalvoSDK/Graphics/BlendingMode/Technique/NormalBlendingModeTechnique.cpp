/*
 * Provides the normal mode as native blending factors, with an equivalent snippet in the
 * meta-class; a change to one calls for the other.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/NormalBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "NormalBlendingModeTechnique.pglsl.h"

namespace palvo
{

void NormalBlendingModeTechnique::getBlendingFunction (BlendingFunction& function)
{
    // The shader's colour must not be premultiplied: 0.8 at alpha 0.25 over 0.4 gives 0.2 + 0.3 =
    // 0.5.
    function.rgbSourceFactor = graphics::BlendingFactor::sourceAlpha;
    function.rgbDestinationFactor = graphics::BlendingFactor::oneMinusSourceAlpha;
}

PALVO_DEFINE_STATIC_CLASS (NormalBlendingModeTechnique)

NormalBlendingModeTechniqueClass::NormalBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (NormalBlendingModeTechnique), { "NativeBlendingModeTechnique", false })
{
}

} // namespace palvo
