/*
 * Turns a mode's choice of equations and factors into context state, asking the derived class
 * afresh on each apply.
 */
#include "PalvoSDK/Graphics/BlendingMode/NativeBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"
#include "Graphics/Context/GraphicsContext.h"

namespace palvo
{

NativeBlendingModeTechnique::NativeBlendingModeTechnique() = default;
NativeBlendingModeTechnique::~NativeBlendingModeTechnique() = default;

void NativeBlendingModeTechnique::apply (graphics::GraphicsContext& context, graphics::FrameBuffer*)
{
    // A fresh struct per call keeps values of an earlier draw out. With the default alpha factors,
    // source alpha 0.5 over target alpha 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    BlendingFunction function;
    getBlendingFunction (function);
    context.setBlending (function.rgbEquation, function.alphaEquation, function.rgbSourceFactor,
                         function.rgbDestinationFactor, function.alphaSourceFactor, function.alphaDestinationFactor);
}

PALVO_DEFINE_STATIC_CLASS (NativeBlendingModeTechnique)

NativeBlendingModeTechniqueClass::NativeBlendingModeTechniqueClass()
    : CppClassOf ({ "BlendingModeTechnique", true })
{
}

} // namespace palvo
