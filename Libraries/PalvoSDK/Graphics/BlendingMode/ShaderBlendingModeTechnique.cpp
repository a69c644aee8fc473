#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"
#include "Graphics/Context/GraphicsContext.h"

namespace palvo
{

ShaderBlendingModeTechnique::ShaderBlendingModeTechnique()
{
    fragmentShader.setParent (this);
    fragmentShader.blendingMode.set (this, true);
}

ShaderBlendingModeTechnique::~ShaderBlendingModeTechnique() = default;

void ShaderBlendingModeTechnique::apply (graphics::GraphicsContext& context, graphics::FrameBuffer*)
{
    context.disableBlending();
}

BlendFragmentShader* ShaderBlendingModeTechnique::getFragmentShader()
{
    return &fragmentShader;
}

PALVO_DEFINE_STATIC_CLASS (ShaderBlendingModeTechnique)

ShaderBlendingModeTechniqueClass::ShaderBlendingModeTechniqueClass()
    : CppClassOf ({ "BlendingModeTechnique", true })
{
}

} // namespace palvo
