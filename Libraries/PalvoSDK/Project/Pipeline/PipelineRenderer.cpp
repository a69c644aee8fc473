#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"

#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/Project/Pipeline/FillChannelsLayerInterpreter.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

/** What the renderer keeps of one rasterizer: the rasterizer (watched), its frame-buffer renderer and
    whether its content is being rendered further up the calls. */
struct PipelineRenderer::RasterizerRecord
{
    zek::WeakPointer<VideoRasterizer> rasterizer;
    FrameBufferRenderer frameBuffer;
    bool rendering = false;
};

namespace
{
    /** The pipeline renderer whose walk or content render runs on this thread. */
    PipelineRenderer*& currentPipelineRenderer() noexcept
    {
        thread_local PipelineRenderer* renderer = nullptr;
        return renderer;
    }

    /** Makes a renderer current for the lifetime of the scope, then puts back the previous one. */
    class CurrentPipelineRendererScope
    {
    public:
        explicit CurrentPipelineRendererScope (PipelineRenderer* renderer) noexcept : previous (currentPipelineRenderer())   { currentPipelineRenderer() = renderer; }
        ~CurrentPipelineRendererScope()                                                                     { currentPipelineRenderer() = previous; }

    private:
        PipelineRenderer* previous;
        JUCE_DECLARE_NON_COPYABLE (CurrentPipelineRendererScope)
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
        auto* owner = rasterizer.getParent();
        auto* flag = owner != nullptr ? dynamic_cast<zek::Boolean*> (owner->findVariable ("prepassRendering")) : nullptr;
        return flag != nullptr && flag->getValue();
    }
}

//==============================================================================
PipelineRenderer::PipelineRenderer (graphics::GraphicsContext* graphicsContext, Layer* rootLayer)
    : context (graphicsContext)
{
    root.set (rootLayer, false);
}

PipelineRenderer::~PipelineRenderer()
{
    releaseAll();
}

Layer* PipelineRenderer::getRootLayer() const
{
    return root.get();
}

PipelineRenderer* PipelineRenderer::getCurrent() noexcept
{
    return currentPipelineRenderer();
}

void PipelineRenderer::processFrame (juce::int64 frameNumber, bool)
{
    lastFrame = frameNumber;

    if (auto* rootLayer = getRootLayer())
    {
        const CurrentPipelineRendererScope scope (this);
        FillChannelsLayerInterpreter interpreter (this);
        rootLayer->render (getChannelWalkRenderer(), interpreter);
    }

    dropDeadRecords();

    for (size_t i = 0; i < records.size(); ++i)
    {
        auto& record = *records[i];
        auto* rasterizer = record.rasterizer.get();

        if (rasterizer != nullptr && isRenderedInPrePass (*rasterizer))
            getRasterizerOutput (*rasterizer, false);
        else
            record.frameBuffer.releaseIfUnused (frameNumber, framesBeforeRelease);
    }
}

zek::Object* PipelineRenderer::getRasterizerTexture (zek::Object& object)
{
    auto* rasterizer = dynamic_cast<VideoRasterizer*> (&object);
    auto* output = rasterizer != nullptr ? getRasterizerOutput (*rasterizer, false) : nullptr;

    if (output == nullptr)
        return nullptr;

    auto* depthMap = output->getDepthMap().getPixelBuffer() != nullptr ? &output->getDepthMap() : nullptr;
    return rasterizer->postProcessOutput (output->getFirstOutputTexture(), depthMap);
}

FrameBufferRenderer* PipelineRenderer::getRasterizerOutput (VideoRasterizer& rasterizer, bool forceAlpha)
{
    if (! isActiveRasterizer (rasterizer))
        return nullptr;

    auto& record = getRecord (rasterizer);
    auto& target = record.frameBuffer;
    auto* rootLayer = getRootLayer();

    if (rootLayer == nullptr || ! target.needsRendering (lastFrame))
        return &target;

    const auto background = rootLayer->getBackgroundColor();
    const auto alpha = forceAlpha || (background.a != 1.0f && rasterizer.alphaLayer.getValue());
    target.configure (rasterizer.quality, rasterizer.getResolution(), alpha, rasterizer.usesDepthBuffer());
    target.setRenderingGamma (rasterizer.quality.gammaValue.getValue());

    auto* owner = rasterizer.getParentElement();
    const auto version = target.getFrameBufferParameters().getNumChanges() + rootLayer->getChangeCount()
                          + rasterizer.getChangeCount() + (owner != nullptr ? owner->getChangeCount() : 0);

    if (target.getFrameBuffer() != nullptr && target.getLastRenderedFrame() == version)
    {
        rootLayer->frameProfileRendered.setValue (false);

        if (owner != nullptr)
            owner->frameProfileRendered.setValue (false);

        return &target;
    }

    if (target.beginRendering())
    {
        target.bindAndClear ({ background.r, background.g, background.b, background.a }, true);
        renderContent (record, rasterizer, target);
        target.endRendering (version);
    }

    return &target;
}

void PipelineRenderer::renderContent (RasterizerRecord& record, VideoRasterizer& rasterizer, FrameBufferRenderer& target)
{
    auto* graphicsRenderer = target.getGraphicsRenderer();

    if (graphicsRenderer == nullptr || getRootLayer() == nullptr)
        return;

    // A rasterizer that shows itself, directly or through others, is drawn without the recursion.
    if (record.rendering)
    {
        rasterizer.status.setError ("Cycle in video processors");
        return;
    }

    const juce::ScopedValueSetter<bool> rendering (record.rendering, true);
    const CurrentPipelineRendererScope scope (currentPipelineRenderer() != nullptr ? currentPipelineRenderer() : this);
    rasterizer.renderContent (this, *graphicsRenderer);
}

void PipelineRenderer::releaseAll()
{
    for (auto& record : records)
        record->frameBuffer.releaseFrameBuffer();

    records.clear();
}

PipelineRenderer::RasterizerRecord& PipelineRenderer::getRecord (VideoRasterizer& rasterizer)
{
    for (auto& record : records)
        if (record->rasterizer.get() == &rasterizer)
            return *record;

    auto record = std::make_unique<RasterizerRecord>();
    record->rasterizer.set (&rasterizer, true);

    if (context != nullptr)
        if (auto* rootLayer = getRootLayer())
            record->frameBuffer.initialize (context, &rasterizer,
                                            FrameBufferRenderer::getOwnerName (rootLayer) + " - " + rasterizer.getName(), false);

    records.push_back (std::move (record));
    return *records.back();
}

void PipelineRenderer::dropDeadRecords()
{
    records.erase (std::remove_if (records.begin(), records.end(), [] (const std::unique_ptr<RasterizerRecord>& record)
    {
        if (record->rasterizer.get() != nullptr)
            return false;

        record->frameBuffer.releaseFrameBuffer();
        return true;
    }), records.end());
}

} // namespace palvo
