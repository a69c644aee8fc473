/*
 * Renders video rasterizers into frame buffers and hands out the resulting textures. processFrame
 * opens a frame: it resets the channel data, walks the root layer with a renderer that draws
 * nothing, then renders the prepass rasterizers and offers the other buffers for release. Further
 * rendering happens on demand, from getRasterizerTexture through renderRasterizer to renderPass,
 * which skips the drawing while nothing it depends on has changed. The state of each rasterizer is
 * kept in a VideoRasterizerInfo made at first use. A file-level pointer names the renderer at
 * work, so that nested code can find it through findPipelineRenderer.
 */
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"

#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/GeometryHelpers.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/Project/Pipeline/ChannelData.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/FillChannelsLayerInterpreter.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Pipeline/VideoOutput.h"
#include "PalvoSDK/Project/Pipeline/VideoRasterizerInfo.h"
#include "Graphics/Context/GraphicsContext.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectCast.h"

namespace palvo
{

namespace
{
    /** The pipeline renderer whose walk or content render is running. */
    PipelineRenderer* currentPipelineRenderer = nullptr;

    /** Makes a renderer current for the lifetime of the scope, then puts back the previous one. */
    class CurrentPipelineRendererScope
    {
    public:
        // Scopes nest like a stack: each keeps the pointer it replaced, so a render started inside
        // another gives the outer renderer back when it ends.
        explicit CurrentPipelineRendererScope (PipelineRenderer* renderer) noexcept : previous (currentPipelineRenderer)   { currentPipelineRenderer = renderer; }
        ~CurrentPipelineRendererScope()                                                                 { currentPipelineRenderer = previous; }

    private:
        PipelineRenderer* previous;
        JUCE_DECLARE_NON_COPYABLE (CurrentPipelineRendererScope)
    };

    /** Sets the rendering service's helpers switch for the lifetime of the scope (nothing without a
        service on this thread), then puts it back. */
    class HelpersSwitchScope
    {
    public:
        // The setter hands back the earlier value, which the destructor restores, so nested scopes
        // with different switches unwind in order.
        explicit HelpersSwitchScope (bool drawHelpers) : previous (setHelpersRecordedOnThisThread (drawHelpers)) {}
        ~HelpersSwitchScope()                           { setHelpersRecordedOnThisThread (previous); }

    private:
        bool previous;
        JUCE_DECLARE_NON_COPYABLE (HelpersSwitchScope)
    };

    /** The renderer of every channel walk: it draws nothing. Made once for the process. */
    DummyGraphicsRenderer& getChannelWalkRenderer()
    {
        static DummyGraphicsRenderer renderer;
        return renderer;
    }

    bool isActiveRasterizer (const Element& element)
    {
        return element.activation.getValue() == zek::ActivationState::active;
    }

    /** Whether the rasterizer's owner asks for it to be rendered every frame (`prepassRendering`). */
    bool isRenderedInPrePass (VideoRasterizer& rasterizer)
    {
        // The flag is found by name on the direct parent, so the owner's type does not matter. No
        // parent, or no Boolean of that name, means no.
        auto* owner = rasterizer.getParent();
        auto* flag = owner != nullptr ? dynamic_cast<zek::Boolean*> (owner->findVariable ("prepassRendering")) : nullptr;
        return flag != nullptr && flag->getValue();
    }

    /** A side of a frame buffer: at least 1, at most largest, 1 for what is not finite. */
    float clampSide (float side, int largest)
    {
        // NaN would slip through both the comparison and std::min, hence the explicit finite test.
        // With largest at 16384, a side of -5 or 0.4 gives 1, 20000 gives 16384, and infinity
        // gives 1 rather than the maximum.
        if (! std::isfinite (side) || side < 1.0f)
            return 1.0f;

        return std::min (side, (float) largest);
    }

    /** A decorator texture whose inner texture is gone shows nothing any more. */
    bool isEmptyDecorator (Texture* texture)
    {
        auto* decorator = dynamic_cast<DecoratorTexture*> (texture);
        return decorator != nullptr && decorator->texture.get() == nullptr;
    }

    /** The composition that rasterizer renders for: its parent or nearest ancestor that is one. */
    Compo* findOwningCompo (VideoRasterizer& rasterizer)
    {
        for (auto* parent = rasterizer.getParent(); parent != nullptr; parent = parent->getParent())
            if (auto* compo = dynamic_cast<Compo*> (parent))
                return compo;

        return nullptr;
    }

    // renderPass calls this at two points with different strategies, and the configured strategy
    // decides which call flushes.
    void flushIf (FrameBufferRenderer& target, int strategy)
    {
        auto* configuration = target.getEngineConfiguration();

        if (configuration != nullptr && (int) configuration->general.flushStrategy.getValue() == strategy
             && target.getGraphicsContext() != nullptr)
            target.getGraphicsContext()->flush();
    }
}

//==============================================================================
PipelineRenderer::PipelineRenderer() = default;

PipelineRenderer::PipelineRenderer (graphics::GraphicsContext* graphicsContext, Layer* rootLayer)
{
    setContext (graphicsContext, rootLayer);
}

PipelineRenderer::~PipelineRenderer()
{
    releaseAll();
}

void PipelineRenderer::setContext (graphics::GraphicsContext* graphicsContext, Layer* rootLayer)
{
    context = graphicsContext;
    rootPointer = rootLayer;
    root.set (rootLayer, false);
}

Layer* PipelineRenderer::getRootLayer() const
{
    return root.get();
}

PipelineRenderer* PipelineRenderer::getCurrent() noexcept
{
    return currentPipelineRenderer;
}

void PipelineRenderer::processFrame (juce::int64 frameNumber, bool onAir)
{
    // Both values are kept for textures requested later in the frame: the overload taking a
    // zek::Object has no other source for onAir, and renderRasterizer none for the frame number.
    lastFrame = frameNumber;
    lastOnAir = onAir;

    // Dead entries go first so that the reset meets only live channels, and the reset precedes the
    // walk so that the walk starts on data set to this frame.
    channelDatas.removeDeadEntries();
    channelDatas.forEachValue ([frameNumber] (Channel&, ChannelData& data) { data.resetForFrame (frameNumber); });

    if (auto* rootLayer = getRootLayer())
    {
        const CurrentPipelineRendererScope scope (this);
        FillChannelsLayerInterpreter interpreter (this);
        rootLayer->render (getChannelWalkRenderer(), interpreter);
    }

    rasterizerInfos.removeDeadEntries();
    rasterizerInfos.forEachValue ([this, frameNumber, onAir] (VideoRasterizer& rasterizer, VideoRasterizerInfo& info)
    {
        // A rasterizer is met here once its info exists. A prepass one is rendered even if nothing
        // else asks for it this frame, and its buffer is not offered for release.
        if (isRenderedInPrePass (rasterizer))
            getRasterizerTexture (rasterizer, false, onAir);
        else
            info.frameBufferRenderer.releaseIfUnused (frameNumber, framesBeforeRelease);
    });
}

zek::Object* PipelineRenderer::getRasterizerTexture (zek::Object& object)
{
    if (auto* rasterizer = dynamic_cast<VideoRasterizer*> (&object))
        return getRasterizerTexture (*rasterizer, false, lastOnAir);

    // An output may show a content area: the part of its map's picture it covers.
    if (auto* area = dynamic_cast<ContentArea*> (&object))
        return area->getTexture (*this, false);

    return nullptr;
}

VideoRasterizerInfo& PipelineRenderer::getRasterizerInfo (VideoRasterizer& rasterizer)
{
    if (auto* found = rasterizerInfos.findValue (rasterizer))
        return *found;

    auto* info = new VideoRasterizerInfo();
    rasterizerInfos.setValue (rasterizer, info, true);

    // The frame buffer renderer is initialized only when the info is created, so setContext has to
    // supply the context and root layer before the first request for a rasterizer.
    if (context != nullptr)
        if (auto* rootLayer = getRootLayer())
            info->frameBufferRenderer.initialize (context, &rasterizer,
                                                  FrameBufferRenderer::getOwnerName (rootLayer) + " - " + rasterizer.getName(), false);

    return *info;
}

VideoRasterizerInfo& PipelineRenderer::resetRasterizerInfo (VideoRasterizer& rasterizer)
{
    auto& info = getRasterizerInfo (rasterizer);
    // -1 is the same mark getRasterizerTexture uses to make post-processing run again; the info
    // itself stays in the map.
    info.cachedTextureVersion = -1;
    info.frameBufferRenderer.forgetRenderedFrames();
    return info;
}

// Returns null only for an inactive rasterizer. Otherwise the target comes back even when no
// picture could be made, so callers have to check its texture.
FrameBufferRenderer* PipelineRenderer::renderRasterizer (VideoRasterizer& rasterizer, bool forceAlpha)
{
    if (! isActiveRasterizer (rasterizer))
        return nullptr;

    auto& info = getRasterizerInfo (rasterizer);
    auto& target = info.frameBufferRenderer;

    // Asked for again while its own content is drawn (a processor that shows itself): the picture
    // in the making is not touched, the loop is cut here.
    if (info.inRender)
    {
        rasterizer.status.setError ("Cycle in video processors");
        return &target;
    }

    auto* rootLayer = getRootLayer();

    if (rootLayer != nullptr && target.needsRendering (lastFrame))
        renderPass (info, rasterizer, *rootLayer, forceAlpha);

    return &target;
}

void PipelineRenderer::renderPass (VideoRasterizerInfo& info, VideoRasterizer& rasterizer, Layer& rootLayer, bool forceAlpha)
{
    auto& target = info.frameBufferRenderer;

    // An empty, negative or oversized canvas is rendered at a size the graphics context can make,
    // told once rather than by the frame buffer at every pass.
    const auto asked = rasterizer.getResolution();
    const auto largest = std::min (maxResolution, target.getLargestSide());
    const glm::vec2 size (clampSide (asked.x, largest), clampSide (asked.y, largest));

    // The flag stored below limits the warning to the first pass of a series: it stays quiet while
    // the size remains out of range and can sound again after a pass with a valid size.
    if (size != asked && ! info.resolutionClamped)
        zek::getCurrentExecutionContext().warning ("Resolution " + juce::String (asked.x) + " x " + juce::String (asked.y)
                                                   + " of " + rasterizer.getName() + " is out of range: "
                                                   + juce::String (size.x) + " x " + juce::String (size.y) + " is used");

    info.resolutionClamped = size != asked;

    const auto background = rootLayer.getBackgroundColor();
    // An opaque background makes the alphaLayer setting irrelevant: with background.a at 1.0, only
    // forceAlpha asks for alpha.
    const auto alpha = forceAlpha || (background.a != 1.0f && rasterizer.alphaLayer.getValue());
    target.configure (rasterizer.quality, size, alpha, rasterizer.usesDepthBuffer());
    target.setRenderingGamma (rasterizer.quality.gammaValue.getValue());

    auto* owner = rasterizer.getParentElement();
    // The version is a sum of change counts, taken after configure so that new buffer parameters
    // are included. Counts of 3, 40, 12 and 5 give 60; one more change in the owner gives 61,
    // which no longer matches and leads to a new pass.
    const auto version = target.getFrameBufferParameters().getNumChanges() + rootLayer.getChangeCount()
                          + rasterizer.getChangeCount() + (owner != nullptr ? owner->getChangeCount() : 0);

    // Despite its name, getLastRenderedFrame is compared with the version passed to endRendering,
    // not with a frame number. An equal version with a frame buffer present means the picture is
    // still current.
    if (target.getFrameBuffer() != nullptr && target.getLastRenderedFrame() == version)
    {
        rootLayer.frameProfileRendered.setValue (false);

        if (owner != nullptr)
            owner->frameProfileRendered.setValue (false);

        return;
    }

    if (! target.beginRendering())
    {
        // The driver refused the frame buffer: no picture this frame, one error until a pass succeeds
        // again; the next frame tries again.
        info.failedFrame = lastFrame;

        // The error is set on the first of a run of failures only, while failedFrame is updated at
        // each one so that getRasterizerTexture returns null for this frame.
        if (! info.frameBufferFailed)
            rasterizer.status.setError ("The frame buffer could not be created");

        info.frameBufferFailed = true;
        return;
    }

    info.frameBufferFailed = false;
    info.failedFrame = -1;
    target.bindAndClear ({ background.r, background.g, background.b, background.a }, true);
    renderRasterizerContent (rasterizer, *target.getGraphicsRenderer());
    flushIf (target, FlushStrategy::beforePipelineRender);
    // The version was computed before drawing, so an input that changes while the content is drawn
    // yields a different sum next time and is not missed.
    target.endRendering (version);

    if (target.getDepthMap().getPixelBuffer() != nullptr)
    {
        if (auto* compo = findOwningCompo (rasterizer))
        {
            // The aspect ratio comes from the clamped size, the one really rendered: 1920 x 1080
            // gives about 1.78. Clamping keeps size.y at 1 or more, so the division is defined.
            const auto matrix = compo->getCurrentCamera().getViewProjectionMatrix (size.x / size.y);
            target.getDepthMap().projectionMatrix.setMatrix (matrix);
            target.getDepthMap().inverseProjectionMatrix.setMatrix (glm::inverse (matrix));
        }
    }

    flushIf (target, FlushStrategy::afterPipelineRender);
}

// Draws into whatever renderer is passed in, without touching versions or cached textures;
// renderPass uses it with the frame buffer's own renderer.
void PipelineRenderer::renderRasterizerContent (VideoRasterizer& rasterizer, GraphicsRenderer& graphicsRenderer)
{
    if (getRootLayer() == nullptr || ! isActiveRasterizer (rasterizer))
        return;

    auto& info = getRasterizerInfo (rasterizer);

    // A rasterizer that shows itself, directly or through others, is drawn without the recursion.
    if (info.inRender)
    {
        rasterizer.status.setError ("Cycle in video processors");
        return;
    }

    // Both cycle tests read this flag. The setter restores it on every way out, so an early exit
    // cannot leave the rasterizer marked as rendering.
    const juce::ScopedValueSetter<bool> rendering (info.inRender, true);
    // A renderer that is already current stays current, so nested lookups keep finding the one
    // that started the work, even though renderContent receives this one.
    const CurrentPipelineRendererScope scope (currentPipelineRenderer != nullptr ? currentPipelineRenderer : this);
    rasterizer.renderContent (this, graphicsRenderer);
}

Texture* PipelineRenderer::getRasterizerTexture (VideoRasterizer& rasterizer, bool pixelized, bool onAir)
{
    auto& info = getRasterizerInfo (rasterizer);
    // Helpers are recorded only off air. The scope must last to the end of the method, because
    // rendering and getRasterizerOutput both run under the switch.
    const HelpersSwitchScope helpers (! onAir);

    if (! isActiveRasterizer (rasterizer))
        return nullptr;

    // The dereference relies on the activity test above, since inactivity is the one case where
    // renderRasterizer returns null.
    auto& target = *renderRasterizer (rasterizer, false);
    auto* colour = target.getFirstOutputTexture();

    // The failedFrame test keeps a texture left from an earlier pass from being shown when this
    // frame's pass failed.
    if (colour == nullptr || info.failedFrame == lastFrame)
        return nullptr;

    auto* depthMap = target.getDepthMap().getPixelBuffer() != nullptr ? &target.getDepthMap() : nullptr;

    // The cached wrapper has lost its inner texture, so post-processing must run again even though
    // the rendered version is unchanged.
    if (isEmptyDecorator (info.cachedTexture.get()))
        info.cachedTextureVersion = -1;

    // Post-processing runs once per rendered version; repeated requests for an unchanged picture
    // reuse the cached texture.
    if (target.getLastRenderedFrame() != info.cachedTextureVersion)
    {
        info.cachedTexture.set (rasterizer.postProcessOutput (colour, depthMap), true);
        info.cachedTextureVersion = target.getLastRenderedFrame();
    }

    return getRasterizerOutput (rasterizer, pixelized);
}

// Searches the pipeline's outputs for a processor that places this rasterizer, and returns that
// processor's picture with a transform derived from the placement. If no output qualifies, the
// rasterizer's own texture is rendered instead.
Texture* PipelineRenderer::getProcessedRasterizerTexture (VideoRasterizer& rasterizer, bool pixelized)
{
    auto* pipeline = zek::findAncestorOfType<Pipeline> (rasterizer, -1);

    if (pipeline == nullptr)
        return nullptr;

    for (int i = 0; i < pipeline->outputs.getNumElements(); ++i)
    {
        auto* output = dynamic_cast<VideoOutput*> (pipeline->outputs.getElement (i));
        auto* source = output != nullptr ? output->source.get() : nullptr;

        if (source == nullptr)
            continue;

        // An output showing the rasterizer itself comes first: its own picture is the one to show.
        if (source == &rasterizer)
            break;

        auto* processor = dynamic_cast<ProcessorCompo*> (source->getParent());
        glm::mat4 placement (1.0f);

        if (processor == nullptr || ! processor->findRasterizerPlacement (rasterizer, placement))
            continue;

        // This only reads the processor's cached picture and renders nothing. A processor without
        // one is passed over, and the search goes on with the next output.
        auto* processed = getRasterizerOutput (processor->rasterizer, pixelized);

        if (processed == nullptr || isEmptyDecorator (processed))
            continue;

        // The returned texture lives in the rasterizer's info, so a later call for the same
        // rasterizer may overwrite what an earlier caller still points to.
        auto& info = getRasterizerInfo (rasterizer);
        info.transform.matrix.setMatrix (matrix4dToMatrix3d (placement));
        info.extractedTexture.texture.set (processed, false);
        info.extractedTexture.transform.set (&info.transform, false);
        return &info.extractedTexture;
    }

    // onAir is passed as false, so this fallback renders with helpers switched on.
    return getRasterizerTexture (rasterizer, pixelized, false);
}

Texture* PipelineRenderer::getRasterizerOutput (VideoRasterizer& rasterizer, bool pixelized)
{
    auto& info = getRasterizerInfo (rasterizer);
    auto* cached = info.cachedTexture.get();

    // A missing cached texture is returned as null here, so the code below can use it without a
    // test.
    if (cached == nullptr || ! pixelized)
        return cached;

    auto& pixels = info.pixelizedTexture;
    pixels.texture.set (cached, true);
    const auto resolution = rasterizer.getResolution();
    pixels.resolution.width.setValue ((juce::int32) (juce::uint32) resolution.x);
    pixels.resolution.height.setValue ((juce::int32) (juce::uint32) resolution.y);
    // Helpers move from the cached texture to the pixelized one: old ones are cleared, current
    // ones copied if recording is on, and the source is then emptied in either case. Clearing the
    // source before the copy would lose them.
    pixels.clearHelpers();

    if (areHelpersRecordedOnThisThread())
        pixels.addHelpersOf (cached);

    cached->clearHelpers();
    return &pixels;
}

ChannelData* PipelineRenderer::findChannelData (Channel& channel) const
{
    return channelDatas.findValue (channel);
}

ChannelData* PipelineRenderer::getChannelData (Channel& channel)
{
    if (auto* found = channelDatas.findValue (channel))
        return found;

    // The channel's class names the type of data to create in its "data" attribute, so the method
    // needs no knowledge of channel types. Without that attribute nothing is stored and the result
    // is null, and a later call tries again.
    auto* dataClass = channel.getClass() != nullptr ? channel.getClass()->getClassAttribute ("data", nullptr) : nullptr;
    auto* data = dataClass != nullptr ? dynamic_cast<ChannelData*> (dataClass->createObject()) : nullptr;

    if (data == nullptr)
        return nullptr;

    data->channel.set (&channel, true);
    channelDatas.setValue (channel, data, true);
    return data;
}

void PipelineRenderer::releaseAll()
{
    // Frame buffers are released before their infos are dropped from the map. Channel data is left
    // in place.
    rasterizerInfos.forEachValue ([] (VideoRasterizer&, VideoRasterizerInfo& info) { info.frameBufferRenderer.releaseFrameBuffer(); });
    rasterizerInfos.clear (false);
}

PipelineRenderer* findPipelineRenderer (zek::Object& element)
{
    // The renderer at work wins over the element's place in the tree, so during a walk or content
    // render the ancestors are not consulted.
    if (currentPipelineRenderer != nullptr)
        return currentPipelineRenderer;

    // The search starts at the parent, not at the element itself, and the nearest ancestor that
    // yields a renderer ends it.
    for (auto* object = element.getParent(); object != nullptr; object = object->getParent())
        if (auto* renderer = projectservices::getPipelineRenderer.callOr (nullptr, *object))
            return dynamic_cast<PipelineRenderer*> (renderer);

    return nullptr;
}

} // namespace palvo
