#include "PalvoSDK/Graphics/FrameBufferRenderer.h"

#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Context/GraphicsContext.h"
#include "PalvoSDK/Engine/EngineLookups.h"
#include "PalvoSDK/Engine/RenderingGlobals.h"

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
        releaseFrameBuffer();

    context = newContext;
    owner = newOwner;
    name = newName;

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

    outputTextures.clear();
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

graphics::Pixel2dBuffer* FrameBufferRenderer::endRenderingAndGetTextures()
{
    if (! passOpen)
        return outputTextures.empty() ? nullptr : outputTextures.front();

    passOpen = false;

    if (bound && frameBuffer != nullptr)
        frameBuffer->unbind();

    bound = false;
    outputTextures.clear();

    if (frameBuffer != nullptr)
        for (int i = 0; i < frameBuffer->getNumRenderTargets(); ++i)
            outputTextures.push_back (frameBuffer->getPixel2dBuffer (i));

    return outputTextures.empty() ? nullptr : outputTextures.front();
}

void FrameBufferRenderer::releaseFrameBuffer()
{
    if (passOpen && bound && frameBuffer != nullptr)
        frameBuffer->unbind();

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
