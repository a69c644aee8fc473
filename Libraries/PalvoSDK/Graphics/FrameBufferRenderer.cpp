/*
 * Renders into an off-screen frame buffer and hands the result out as textures that successive
 * passes refill. initialize supplies the context and the graphics renderer, configure or
 * setResolution edits the wanted parameters, and beginRendering replaces the frame buffer if it no
 * longer matches them, then binds it. Drawing goes through graphicsRenderer, after which
 * endRendering unbinds and connects the pixel buffers to the textures. passOpen marks the stretch
 * between the two, so passes of one renderer cannot nest. Renderers made in the rendering service
 * also join a locked global list, through which resetAllLastRenderedFrames reaches them.
 */
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"

#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/DepthPixelType.h"
#include "Graphics/Type/DepthRenderTargetParameters.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/RenderTargetType.h"
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/Frame/RenderingGlobals.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Type/RenderingParameters.h"
#include "Zek/Core/ExecutionContext.h"

#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>

namespace palvo
{
namespace
{
    /** A size from a resolution and a factor: rounded half away from zero, from 1 to largest (NaN,
        which no comparison bounds, gives 1). A size that is no finite number or is larger than
        largest is reported as a warning: "Frame buffer " + side + " " + the size asked + " is out of
        range: " + the size given + " is used", then " (" + the frame buffer's name + ")" when it
        has one. */
    int scaledFrameBufferSize (float resolution, double factor, int largest, const char* side, const juce::String& name)
    {
        // 1023 at a factor of 0.5 gives 511.5, which becomes 512; a product of 0.3 becomes 0 and
        // is raised to 1 without a warning. NaN is tested first and the clamp precedes the cast,
        // because converting NaN or an out-of-range double to int is undefined.
        const auto product = (double) resolution * factor;
        const auto rounded = std::trunc (product > 0.0 ? product + 0.5 : product - 0.5);
        const auto size = std::isnan (rounded) ? 1 : (int) juce::jlimit (1.0, (double) largest, rounded);

        if (! std::isfinite (rounded) || rounded > (double) largest)
            zek::getCurrentExecutionContext().warning ("Frame buffer " + juce::String (side) + " " + juce::String (product)
                                                       + " is out of range: " + juce::String (size) + " is used"
                                                       + (name.isNotEmpty() ? " (" + name + ")" : juce::String()));

        return size;
    }

    graphics::ColorRenderTargetParameters* asColorTarget (zek::Object* target)
    {
        return dynamic_cast<graphics::ColorRenderTargetParameters*> (target);
    }

    graphics::DepthRenderTargetParameters* asDepthTarget (zek::Object* target)
    {
        return dynamic_cast<graphics::DepthRenderTargetParameters*> (target);
    }
}

//==============================================================================
FrameBufferRenderer::FrameBufferRenderer()
{
    parameters.width.setValue (defaultWidth);
    parameters.height.setValue (defaultHeight);
    join();
}

// Takes over the context, owner and target parameters, but neither the frame buffer nor the
// graphics renderer, so beginRendering returns false until initialize has made a graphics
// renderer.
FrameBufferRenderer::FrameBufferRenderer (const FrameBufferRenderer& other, SettingsOf)
    : context (other.context)
{
    owner.set (other.getOwner(), false);
    other.parameters.copyTo (parameters);
    join();
}

FrameBufferRenderer::~FrameBufferRenderer()
{
    // Leaving first, under the lock: a reset running on the rendering thread never meets a
    // renderer half destroyed on another one.
    if (listed)
    {
        const juce::ScopedLock lock (getLiveFrameBufferRenderersLock());
        getLiveFrameBufferRenderers().erase (this);
        listed = false;
    }

    releaseFrameBuffer();
}

// listed remembers whether this renderer went into the set, so the destructor takes the lock and
// erases only when there is an entry.
void FrameBufferRenderer::join()
{
    // Renderers made elsewhere (a class's default instance, a loader's thread) stay out of the list.
    if (isRunningInRenderingService())
    {
        const juce::ScopedLock lock (getLiveFrameBufferRenderersLock());
        getLiveFrameBufferRenderers().insert (this);
        listed = true;
    }
}

//==============================================================================
zek::Object* FrameBufferRenderer::getOwner() const
{
    return owner.get();
}

juce::String FrameBufferRenderer::getOwnerName (const zek::Object* object)
{
    if (object == nullptr)
        return {};

    if (auto* element = dynamic_cast<const Element*> (object))
        return element->getShortPath();

    if (dynamic_cast<const Engine*> (object) != nullptr)
        return "<Engine>";

    return object->getName();
}

// The name is settled before creation because createFrameBuffer receives it; a non-empty name on
// the created frame buffer then replaces it. A later call updates the name, owner and engine
// configuration but keeps a graphics renderer and frame buffer that already exist.
void FrameBufferRenderer::initialize (graphics::GraphicsContext* newContext, zek::Object* newOwner,
                                      const juce::String& newName, bool createNow)
{
    name = newName.isNotEmpty() ? newName : getOwnerName (newOwner);

    graphics::FrameBuffer* created = nullptr;

    if (createNow && frameBuffer == nullptr && newContext != nullptr)
        created = newContext->createFrameBuffer (parameters, newOwner, name);

    engineConfiguration = newContext != nullptr ? palvo::getEngineConfiguration (*newContext) : nullptr;

    if (created != nullptr && created->name.getValue().isNotEmpty())
        name = created->name.getValue();

    if (context == nullptr)
        context = newContext;

    owner.set (newOwner, false);

    if (graphicsRenderer == nullptr && newContext != nullptr)
    {
        // The gamma is handed over here because setRenderingGamma may have run before the graphics
        // renderer existed, when it could only store the value.
        graphicsRenderer = ConcreteGraphicsRenderer::create (*newContext, false);
        graphicsRenderer->setFrameBufferRenderer (this);
        graphicsRenderer->setRenderingGamma (graphics::GammaValue (renderingGamma));
    }

    if (created != nullptr)
        frameBuffer = created;
}

//==============================================================================
int FrameBufferRenderer::getLargestSide() const
{
    auto* table = context != nullptr ? graphics::currentFunctionTable (*context) : nullptr;
    const auto limit = table != nullptr ? (int) table->getMaxTextureSize() : 0;
    return limit > 0 ? limit : largestSideWithoutContext;
}

// Edits only the wanted parameters and the samplers; the frame buffer itself is replaced by the
// next beginRendering, which sees the difference. Starting from no targets, it builds colour at
// index 0 and depth, when asked for, at index 1.
void FrameBufferRenderer::configure (const RenderingParameters& renderingParameters, glm::vec2 resolution,
                                     bool withAlpha, bool withDepth)
{
    setRenderingGamma (renderingParameters.gammaValue.getValue());

    const auto fx = getDownSamplingFactor ((int) renderingParameters.downSampling.width.getValue());
    const auto fy = getDownSamplingFactor ((int) renderingParameters.downSampling.height.getValue());
    const auto largest = getLargestSide();
    parameters.width.setValue (scaledFrameBufferSize (resolution.x, fx, largest, "width", name));
    parameters.height.setValue (scaledFrameBufferSize (resolution.y, fy, largest, "height", name));
    parameters.multiSampling.setValue (renderingParameters.multiSampling.getValue());
    parameters.enableMipMapping.setValue (renderingParameters.enableMipMapping.getValue());

    auto& targets = parameters.renderTargets;
    const auto components = withAlpha ? graphics::PixelComponents::colorWithAlpha : graphics::PixelComponents::color;
    const auto pixelType = renderingParameters.pixelType.getValue();

    // An existing colour target is edited in place, which leaves its other settings alone.
    // Otherwise the list is emptied, depth included, so that colour lands at index 0; the depth
    // step below then finds fewer than two targets and adds depth again.
    if (auto* colour = targets.getNumElements() > 0 ? asColorTarget (targets.getElement (0)) : nullptr)
    {
        colour->components.setValue (components);
        colour->type.setValue (pixelType);
    }
    else
    {
        targets.clear (true);
        parameters.addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer, components, pixelType,
                                         true, true, graphics::CubeFace::positiveX);
    }

    if (withDepth)
    {
        if (targets.getNumElements() < 2 || asDepthTarget (targets.getElement (1)) == nullptr)
            parameters.addDepthRenderTarget (graphics::RenderTargetType::pixel2dBuffer, graphics::DepthPixelType::clamped24Bits,
                                             true, graphics::CubeFace::positiveX);
    }
    else if (targets.getNumElements() >= 2)
    {
        targets.resize (1, true);
    }

    setSamplingParameters (renderingParameters.samplingParameters);
}

// Unlike configure, which gives at least 1, this allows 0: beginRendering then returns false and
// nothing is drawn.
void FrameBufferRenderer::setResolution (int newWidth, int newHeight)
{
    parameters.width.setValue (juce::jmax (0, newWidth));
    parameters.height.setValue (juce::jmax (0, newHeight));
}

int FrameBufferRenderer::getWidth() const noexcept
{
    return parameters.width.getValue();
}

int FrameBufferRenderer::getHeight() const noexcept
{
    return parameters.height.getValue();
}

void FrameBufferRenderer::setRenderingGamma (double gamma)
{
    renderingGamma = gamma;

    if (graphicsRenderer != nullptr)
        graphicsRenderer->setRenderingGamma (graphics::GammaValue (gamma));
}

void FrameBufferRenderer::setSamplingParameters (const graphics::SamplingParameters& samplingParameters)
{
    // The address checks avoid copying a set onto itself when the caller passes one that belongs
    // to these samplers. The depth map takes the values even without a depth target, because
    // publishRenderTargets copies them from it to textures made later.
    for (auto& texture : outputTextures)
        if (&texture->sampler.samplingParameters != &samplingParameters)
            samplingParameters.copyTo (texture->sampler.samplingParameters);

    if (&depthMap.sampler.samplingParameters != &samplingParameters)
        samplingParameters.copyTo (depthMap.sampler.samplingParameters);
}

//==============================================================================
bool FrameBufferRenderer::needsRendering (juce::int64 frameNumber)
{
    // The first call with a different frame number answers true; repeated calls in that frame do
    // so only while the frame buffer is missing or its number of targets differs from the wanted
    // one. The stored number is also what releaseIfUnused measures age from.
    if (frameNumber != lastUsedFrame)
    {
        lastUsedFrame = frameNumber;
        return true;
    }

    return frameBuffer == nullptr || frameBuffer->getNumRenderTargets() != parameters.renderTargets.getNumElements();
}

bool FrameBufferRenderer::beginRendering (bool* created)
{
    if (created != nullptr)
        *created = false;

    if (passOpen || parameters.width.getValue() <= 0 || parameters.height.getValue() <= 0)
        return false;

    if (context == nullptr || graphicsRenderer == nullptr)
        return false;

    // Any difference in the parameters replaces the whole frame buffer. The output textures and
    // depth map let go of their pixel buffers first, so that none still refers to the one being
    // released. If creation fails they stay empty, and the next call tries again because
    // frameBuffer is null.
    if (frameBuffer == nullptr || ! frameBuffer->getParameters().equals (parameters))
    {
        // The output textures stay (whoever shows them keeps its pointer); the pass refills them.
        for (auto& texture : outputTextures)
            texture->setPixelBuffer (nullptr);

        depthMap.setPixelBuffer (nullptr);
        context->releaseFrameBuffer (frameBuffer);
        frameBuffer = context->createFrameBuffer (parameters, getOwner(), name);

        if (frameBuffer == nullptr)
            return false;

        if (created != nullptr)
            *created = true;
    }

    graphicsRenderer->setFrameBufferRenderer (this);

    const auto& targets = parameters.renderTargets;
    auto* first = targets.getNumElements() > 0 ? asColorTarget (targets.getElement (0)) : nullptr;
    const auto firstType = first != nullptr ? first->type.getValue() : -1;
    // The first target alone decides clamping for the whole pass, whatever types the other targets
    // have.
    graphicsRenderer->setClampColor (firstType == graphics::PixelType::clamped8Bits
                                     || firstType == graphics::PixelType::clamped10Bits
                                     || firstType == graphics::PixelType::clamped16Bits);
    graphicsRenderer->setTargetFrameBuffer (frameBuffer);

    // passOpen is set only after a successful bind, so a failed one leaves no pass to end.
    if (! frameBuffer->bind())
    {
        graphicsRenderer->setTargetFrameBuffer (nullptr);
        return false;
    }

    passOpen = true;
    return true;
}

void FrameBufferRenderer::bindAndClear (const graphics::GraphicsColor& colour, bool colourAndDepth)
{
    if (! passOpen)
        return;

    // Tells the context which frame buffer the clear goes to (the OpenGL context needs nothing).
    context->reservedFrameBufferOperation();

    // The context premultiplies the colour by its alpha.
    if (colourAndDepth)
        context->clearColorAndDepth (colour);
    else
        context->clearColor (colour);

    // Helpers from the previous pass are dropped and the camera returns to identity matrices, so a
    // pass that needs a camera sets it after this call.
    graphicsRenderer->clearHelpers();
    graphicsRenderer->setCamera (glm::mat4 (1.0f), glm::mat4 (1.0f), nullptr);
}

void FrameBufferRenderer::endRendering (juce::int64 frameNumber)
{
    // Closing a pass that is not open is a caller's fault: nothing happens.
    jassert (passOpen);

    if (! passOpen)
        return;

    // Without an engine configuration no flush happens. The two strategies differ in whether the
    // context is flushed while the frame buffer is still bound or after it is unbound.
    const auto flushStrategy = engineConfiguration != nullptr ? (int) engineConfiguration->general.flushStrategy.getValue()
                                                              : (int) FlushStrategy::none;

    if (flushStrategy == FlushStrategy::beforeFrameBufferRender)
        context->flush();

    frameBuffer->unbind();

    if (flushStrategy == FlushStrategy::afterFrameBufferRender)
        context->flush();

    graphicsRenderer->setTargetFrameBuffer (nullptr);
    // renderFullFrame and renderTexture pass -1, the value resetAllLastRenderedFrames writes, so
    // their passes leave this number looking reset. passOpen falls only after publishing, so a
    // beginRendering reached in between is refused.
    lastRenderedFrame = frameNumber;
    publishRenderTargets();
    passOpen = false;

    // Done after publishing so that textures made there for the first time get the gamma too.
    const auto gamma = graphicsRenderer->getRenderingGamma().getValue();

    for (auto& texture : outputTextures)
        texture->gamma.setValue (gamma);

    cubeMap.gamma.setValue (gamma);
}

// Uses one index for both the wanted targets and the frame buffer's; beginRendering made sure the
// two agree, so the parameters must not change while a pass is open. n counts only the 2D colour
// targets: with 2D targets colour, depth, colour, indices 0 and 2 fill outputTextures 0 and 1.
void FrameBufferRenderer::publishRenderTargets()
{
    const auto& targets = parameters.renderTargets;
    const auto numTargets = targets.getNumElements();
    bool depthMet = false;
    size_t n = 0;

    for (int i = 0; i < numTargets; ++i)
    {
        auto* target = targets.getElement (i);

        if (auto* colour = asColorTarget (target))
        {
            const auto targetType = colour->targetType.getValue();

            if (targetType == graphics::RenderTargetType::pixel2dBuffer)
            {
                if (outputTextures.size() <= n)
                {
                    // A texture made by the first pass samples as configured before it: the depth
                    // map's sampler holds what the last configure set.
                    outputTextures.push_back (std::make_unique<Sampler2dTexture>());
                    depthMap.sampler.samplingParameters.copyTo (outputTextures.back()->sampler.samplingParameters);
                }

                auto& texture = *outputTextures[n++];
                texture.setPixelBuffer (frameBuffer->getPixel2dBuffer (i));
                texture.setHelpersHostDelegate (graphicsRenderer.get());
            }
            else if (targetType == graphics::RenderTargetType::cubeMap)
            {
                cubeMap.setPixelBuffer (frameBuffer->getPixelCubeMapBuffer (i));
            }
        }
        else if (auto* depth = asDepthTarget (target))
        {
            const auto targetType = depth->targetType.getValue();

            if (targetType == graphics::RenderTargetType::pixel2dBuffer)
            {
                depthMet = true;
                depthMap.setPixelBuffer (frameBuffer->getPixel2dBuffer (i));
                // This is the projection set on the graphics renderer as the pass ends, so drawing
                // must leave in place the camera that produced the depth.
                const auto projection = graphicsRenderer->getProjectionMatrix();
                depthMap.projectionMatrix.setMatrix (projection);
                depthMap.inverseProjectionMatrix.setMatrix (glm::inverse (projection));
            }
            else if (targetType == graphics::RenderTargetType::cubeMap)
            {
                cubeDepthMap.setPixelBuffer (frameBuffer->getPixelCubeMapBuffer (i));
            }
        }
    }

    if (! depthMet)
        depthMap.setPixelBuffer (nullptr);
}

// May follow a failed beginRendering: with no pass open it skips endRendering, whose assertion
// would fire.
Sampler2dTexture* FrameBufferRenderer::endRenderingAndGetTextures (juce::int64 frameNumber)
{
    if (passOpen)
        endRendering (frameNumber);

    return getFirstOutputTexture();
}

//==============================================================================
const std::vector<std::unique_ptr<Sampler2dTexture>>& FrameBufferRenderer::renderFullFrame (graphics::FragmentShader& fragmentShader)
{
    // On failure the textures are destroyed: the caller gets an empty vector instead of an earlier
    // image, and pointers taken from it before are no longer valid.
    if (beginRendering())
    {
        graphicsRenderer->drawFullFrame (fragmentShader);
        endRendering (-1);
    }
    else
    {
        outputTextures.clear();
    }

    return outputTextures;
}

Sampler2dTexture* FrameBufferRenderer::renderTexture (Texture& texture)
{
    if (! beginRendering())
    {
        outputTextures.clear();
        return nullptr;
    }

    // Needed here because this pass does not go through bindAndClear, which drops the helpers for
    // other passes.
    graphicsRenderer->clearHelpers();
    graphicsRenderer->renderTexture (&texture, 1.0);
    return endRenderingAndGetTextures (-1);
}

//==============================================================================
void FrameBufferRenderer::releaseFrameBuffer()
{
    // An open pass is abandoned: its frame buffer is unbound but nothing is published. Unlike the
    // replacement in beginRendering, this destroys the output textures, so pointers to them become
    // invalid. With lastUsedFrame back at -1, releaseIfUnused passes over this renderer until
    // needsRendering records a use.
    if (passOpen && frameBuffer != nullptr)
        frameBuffer->unbind();

    if (graphicsRenderer != nullptr)
        graphicsRenderer->setTargetFrameBuffer (nullptr);

    passOpen = false;
    outputTextures.clear();
    depthMap.setPixelBuffer (nullptr);

    if (frameBuffer != nullptr && context != nullptr)
        context->releaseFrameBuffer (frameBuffer);

    frameBuffer = nullptr;
    lastRenderedFrame = -1;
    lastUsedFrame = -1;
}

// With a last use in frame 100 and a maxAge of 60, frame 160 still keeps the frame buffer and
// frame 161 releases it.
void FrameBufferRenderer::releaseIfUnused (juce::int64 currentFrame, juce::int64 maxAge)
{
    if (frameBuffer != nullptr && lastUsedFrame != -1 && lastUsedFrame + maxAge < currentFrame)
        releaseFrameBuffer();
}

// The lock keeps renderers from joining or leaving while the set is walked. Only the frame number
// is reset; frame buffers and textures stay as they are.
void FrameBufferRenderer::resetAllLastRenderedFrames()
{
    const juce::ScopedLock lock (getLiveFrameBufferRenderersLock());

    for (auto* renderer : getLiveFrameBufferRenderers())
        renderer->lastRenderedFrame = -1;
}

} // namespace palvo
