#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"
#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Type/FrameBufferParameters.h"

namespace palvo
{

ShaderBlendingModeTechnique::ShaderBlendingModeTechnique()
    : fallback (0.0, 0.0, 0.0, 0.0)
{
    fragmentShader.setParent (this);
    fragmentShader.blendingMode.set (this, true);
    sampler.setParent (this);
    sampler.ignoreGamma.setValue (true);
    // Each fragment reads its own pixel of the snapshot and no other: the shader's derivatives say
    // so, but an anisotropic filter (llvmpipe's among them) still averages the neighbours in.
    sampler.sampler.samplingParameters.setFilters (false, false);
    sampler.sampler.samplingParameters.anisotropy.setValue (1);
    fallback.setParent (this);
}

ShaderBlendingModeTechnique::~ShaderBlendingModeTechnique()
{
    // releaseContextObjects gives the snapshot back to its context; one deleted without it still
    // deletes the frame buffer it holds.
    delete snapshot;
}

void ShaderBlendingModeTechnique::apply (graphics::GraphicsContext& context, graphics::FrameBuffer* frameBuffer)
{
    if (frameBuffer != nullptr)
        refreshSnapshot (context, *frameBuffer);

    context.disableBlending();
}

void ShaderBlendingModeTechnique::refreshSnapshot (graphics::GraphicsContext& context, graphics::FrameBuffer& frameBuffer)
{
    // A target without any render target has no colour to copy.
    if (frameBuffer.getNumRenderTargets() <= 0)
        return;

    const auto& parameters = frameBuffer.getParameters();

    if (snapshot == nullptr || ! snapshot->getParameters().equals (parameters))
    {
        context.releaseFrameBuffer (snapshot);

        graphics::FrameBufferParameters copy;
        parameters.copyTo (copy);
        snapshot = context.createFrameBuffer (copy, this, getName());
    }

    // Without a snapshot the copy has no destination: the shader reads the transparent fallback.
    if (snapshot != nullptr)
        frameBuffer.copyColorTo (0, *snapshot, 0, false);
}

BlendFragmentShader* ShaderBlendingModeTechnique::getFragmentShader()
{
    sampler.setPixelBuffer (snapshot != nullptr ? snapshot->getPixel2dBuffer (0) : nullptr);

    if (sampler.getPixelBuffer() != nullptr)
        fragmentShader.previousTarget.set (&sampler, true);
    else
        fragmentShader.previousTarget.set (&fallback, true);

    return &fragmentShader;
}

void ShaderBlendingModeTechnique::finish (graphics::GraphicsContext&)
{
    sampler.setPixelBuffer (nullptr);
}

void ShaderBlendingModeTechnique::releaseContextObjects (graphics::GraphicsContext& context)
{
    sampler.setPixelBuffer (nullptr);
    fragmentShader.previousTarget.set (&fallback, true);
    context.releaseFrameBuffer (snapshot);
}

PALVO_DEFINE_STATIC_CLASS (ShaderBlendingModeTechnique)

ShaderBlendingModeTechniqueClass::ShaderBlendingModeTechniqueClass()
    : CppClassOf ({ "BlendingModeTechnique", true })
{
}

} // namespace palvo
