/*
 * Supplies screen's fixed-function colour factors and binds its meta-class to the snippet and
 * native base.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/ScreenBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "ScreenBlendingModeTechnique.pglsl.h"

namespace palvo
{

void ScreenBlendingModeTechnique::getBlendingFunction (BlendingFunction& function)
{
    // Only the rgb factors are set here; the rest of function stays as passed in. Opaque 0.5 over
    // 0.5 gives 0.5 + 0.5 x (1 - 0.5) = 0.75.
    function.rgbSourceFactor = graphics::BlendingFactor::one;
    function.rgbDestinationFactor = graphics::BlendingFactor::source1Color;
}

PALVO_DEFINE_STATIC_CLASS (ScreenBlendingModeTechnique)

ScreenBlendingModeTechniqueClass::ScreenBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ScreenBlendingModeTechnique), { "NativeBlendingModeTechnique", false })
{
}

} // namespace palvo
