/*
 * Describes linearDodge both as native blending factors and as a snippet in its meta-class; the
 * two have to give the same result.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/LinearDodgeBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "LinearDodgeBlendingModeTechnique.pglsl.h"

namespace palvo
{

void LinearDodgeBlendingModeTechnique::getBlendingFunction (BlendingFunction& function)
{
    // The target is kept whole: source 0.8 at alpha 0.5 over 0.4 gives 0.4 + 0.4 = 0.8.
    function.rgbSourceFactor = graphics::BlendingFactor::sourceAlpha;
    function.rgbDestinationFactor = graphics::BlendingFactor::one;
}

PALVO_DEFINE_STATIC_CLASS (LinearDodgeBlendingModeTechnique)

LinearDodgeBlendingModeTechniqueClass::LinearDodgeBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (LinearDodgeBlendingModeTechnique), { "NativeBlendingModeTechnique", false })
{
}

} // namespace palvo
