#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"

#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/Project/Pipeline/Channel.h"
#include "PalvoSDK/Project/Pipeline/ChannelData.h"
#include "PalvoSDK/Project/Pipeline/FillChannelsLayerInterpreter.h"
#include "Zek/Atomic/Boolean.h"

#include <algorithm>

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

/** The data of one channel (watched), owned by the renderer. */
struct PipelineRenderer::ChannelRecord
{
    zek::WeakPointer<Channel> channel;
    std::unique_ptr<ChannelData> data;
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

    dropDeadChannels();

    for (auto& record : channelRecords)
        record->data->resetForFrame (frameNumber);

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

ChannelData* PipelineRenderer::findChannelData (Channel& channel)
{
    for (auto& record : channelRecords)
        if (record->channel.get() == &channel)
            return record->data.get();

    return nullptr;
}

ChannelData* PipelineRenderer::getChannelData (Channel& channel)
{
    if (auto* existing = findChannelData (channel))
        return existing;

    auto* channelClass = channel.getClass();
    auto* dataClass = channelClass != nullptr ? channelClass->getClassAttribute ("data", nullptr) : nullptr;

    if (dataClass == nullptr || dataClass->isAbstract())
        return nullptr;

    std::unique_ptr<zek::Object> made (dataClass->createObject());
    auto* data = dynamic_cast<ChannelData*> (made.get());

    if (data == nullptr)
        return nullptr;

    made.release();
    data->channel.set (&channel, true);

    auto record = std::make_unique<ChannelRecord>();
    record->channel.set (&channel, false);
    record->data.reset (data);
    channelRecords.push_back (std::move (record));
    return data;
}

void PipelineRenderer::dropDeadChannels()
{
    channelRecords.erase (std::remove_if (channelRecords.begin(), channelRecords.end(),
                                          [] (const auto& record) { return record->channel.get() == nullptr; }),
                          channelRecords.end());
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
