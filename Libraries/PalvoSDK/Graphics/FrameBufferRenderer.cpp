#include "PalvoSDK/Graphics/FrameBufferRenderer.h"

#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "PalvoSDK/Engine/EngineLookups.h"
#include "PalvoSDK/Engine/RenderingGlobals.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"

namespace palvo
{

FrameBufferRenderer::FrameBufferRenderer()
{
    parameters.width.setValue (defaultWidth);
    parameters.height.setValue (defaultHeight);

    if (isRunningInRenderingService())
    {
        getLiveFrameBufferRenderers().insert (this);
        listed = true;
    }
}

FrameBufferRenderer::~FrameBufferRenderer()
{
    releaseFrameBuffer();

    if (listed)
        getLiveFrameBufferRenderers().erase (this);
}

void FrameBufferRenderer::initialize (graphics::GraphicsContext* newContext, zek::Object* newOwner, const juce::String& newName, bool createNow)
{
    if (newContext != context)
    {
        releaseFrameBuffer();
        graphicsRenderer.reset();
    }

    context = newContext;
    owner = newOwner;
    name = newName;

    if (context != nullptr && graphicsRenderer == nullptr)
        graphicsRenderer = ConcreteGraphicsRenderer::create (*context, false);

    if (createNow)
        ensureFrameBuffer();
}

void FrameBufferRenderer::setResolution (int newWidth, int newHeight)
{
    width = juce::jmax (0, newWidth);
    height = juce::jmax (0, newHeight);
}

bool FrameBufferRenderer::ensureFrameBuffer()
{
    if (context == nullptr || width <= 0 || height <= 0)
        return false;

    if (frameBuffer != nullptr && bufferWidth == width && bufferHeight == height)
        return true;

    // The output textures stay (whoever shows them keeps its pointer); the next pass fills them.
    for (auto& texture : outputTextures)
        texture->setPixelBuffer (nullptr);

    context->releaseFrameBuffer (frameBuffer);
    parameters.width.setValue (width);
    parameters.height.setValue (height);
    frameBuffer = context->createFrameBuffer (parameters, owner, name);

    if (frameBuffer == nullptr)
        return false;

    bufferWidth = width;
    bufferHeight = height;
    return true;
}

bool FrameBufferRenderer::beginRendering()
{
    if (passOpen || width <= 0 || height <= 0 || ! ensureFrameBuffer())
        return false;

    passOpen = true;
    bound = false;

    if (graphicsRenderer != nullptr)
    {
        graphicsRenderer->setRenderingGamma (graphics::GammaValue (renderingGamma));
        graphicsRenderer->setTargetFrameBuffer (frameBuffer);
    }

    return true;
}

void FrameBufferRenderer::bindAndClear (const graphics::GraphicsColor& colour, bool colourAndDepth)
{
    if (! passOpen || frameBuffer == nullptr || context == nullptr)
        return;

    if (! bound)
        bound = frameBuffer->bind();

    if (! bound)
        return;

    if (colourAndDepth)
        context->clearColorAndDepth (colour);
    else
        context->clearColor (colour);
}

Sampler2dTexture* FrameBufferRenderer::endRenderingAndGetTextures()
{
    if (! passOpen)
        return getFirstOutputTexture();

    passOpen = false;

    if (graphicsRenderer != nullptr)
        graphicsRenderer->setTargetFrameBuffer (nullptr);

    if (bound && frameBuffer != nullptr)
        frameBuffer->unbind();

    bound = false;

    if (frameBuffer == nullptr)
        return getFirstOutputTexture();

    // The n-th 2D colour target feeds the n-th output texture, which is kept and updated in place.
    size_t n = 0;
    const auto numTargets = juce::jmin (parameters.renderTargets.getNumElements(), frameBuffer->getNumRenderTargets());

    for (int i = 0; i < numTargets; ++i)
    {
        auto* target = dynamic_cast<graphics::ColorRenderTargetParameters*> (parameters.renderTargets.getElement (i));

        if (target == nullptr || target->targetType.getValue() != graphics::RenderTargetType::pixel2dBuffer)
            continue;

        if (outputTextures.size() <= n)
            outputTextures.push_back (std::make_unique<Sampler2dTexture>());

        auto& texture = *outputTextures[n++];
        texture.setPixelBuffer (frameBuffer->getPixel2dBuffer (i));
        texture.gamma.setValue (renderingGamma);
    }

    return getFirstOutputTexture();
}

void FrameBufferRenderer::releaseFrameBuffer()
{
    if (passOpen && bound && frameBuffer != nullptr)
        frameBuffer->unbind();

    if (graphicsRenderer != nullptr)
        graphicsRenderer->setTargetFrameBuffer (nullptr);

    passOpen = false;
    bound = false;
    outputTextures.clear();

    if (frameBuffer != nullptr && context != nullptr)
        context->releaseFrameBuffer (frameBuffer);

    frameBuffer = nullptr;
    bufferWidth = 0;
    bufferHeight = 0;
}

} // namespace palvo
