#pragma once

#include "PalvoSDK/ProjectServices.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <memory>
#include <vector>

namespace graphics { class GraphicsContext; }

namespace palvo
{

class Channel;
class ChannelData;
class FrameBufferRenderer;
class Layer;
class VideoRasterizer;

//==============================================================================
/**
    Turns one root layer (a scene) into the pictures of the pipeline's video rasterizers. Each frame
    (processFrame) it walks the root with the channel-filling interpreter and a renderer that draws
    nothing, renders the rasterizers whose owner asks for pre-pass rendering, and gives back the frame
    buffers of the others once they have gone unused for more than framesBeforeRelease frames. A
    rasterizer is rendered when asked for (getRasterizerOutput), at most once a frame and only when
    its content changed, into a frame-buffer renderer of its own.

    Made and used on the rendering service's thread; the graphics context must outlive it. It owns
    its frame-buffer renderers; it only watches its root layer and the rasterizers.
*/
class PipelineRenderer : public projectservices::PipelineRendering
{
public:
    /** A renderer of rootLayer (may be null) on context (may be null: nothing is rendered). */
    PipelineRenderer (graphics::GraphicsContext* context, Layer* rootLayer);
    /** Releases every frame buffer. */
    ~PipelineRenderer() override;

    /** The root layer, or null once it is gone. */
    Layer* getRootLayer() const;
    /** The frame number of the last processFrame; -1 before the first. */
    juce::int64 getLastFrame() const noexcept                   { return lastFrame; }

    /** One frame: the channel walk over the root (with this renderer current), then the pre-pass
        rasterizers rendered and the idle frame buffers released. */
    void processFrame (juce::int64 frameNumber, bool onAir) override;
    /** The texture of a video rasterizer this frame (rendered when needed) as the rasterizer
        post-processes it, or null (not a rasterizer, inactive, or nothing rendered). */
    zek::Object* getRasterizerTexture (zek::Object& rasterizer) override;

    /**
        The frame-buffer renderer holding rasterizer's picture for the current frame: rendered when it
        was not this frame and its content (the frame-buffer layout, the root layer's and the
        rasterizer owner's change counts) changed since its last picture; with an alpha channel when
        forceAlpha is set, or when the root's background is not opaque and the rasterizer keeps alpha.
        Null for an inactive rasterizer.
    */
    FrameBufferRenderer* getRasterizerOutput (VideoRasterizer& rasterizer, bool forceAlpha);

    /** Releases the frame buffer of every rasterizer and forgets them. */
    void releaseAll();

    /** The pipeline renderer whose channel walk or rasterizer content render runs on the calling
        thread, or null. */
    static PipelineRenderer* getCurrent() noexcept;

    /** A frame buffer unused for more frames than this is given back. */
    static constexpr juce::int64 framesBeforeRelease = 30;

    /** The data this renderer keeps for channel, or null (none is made). */
    ChannelData* findChannelData (Channel& channel);
    /** The data of channel, made on first use as an object of the class its class names in the
        attribute "data", pointing back to the channel; null when that class is not registered or
        makes no channel data. */
    ChannelData* getChannelData (Channel& channel);

    /** The channels whose data are being rendered, innermost last. */
    std::vector<Channel*> channelStack;

private:
    struct RasterizerRecord;
    struct ChannelRecord;

    graphics::GraphicsContext* context;
    mutable zek::WeakPointer<Layer> root;
    juce::int64 lastFrame = -1;
    std::vector<std::unique_ptr<RasterizerRecord>> records;
    std::vector<std::unique_ptr<ChannelRecord>> channelRecords;

    RasterizerRecord& getRecord (VideoRasterizer& rasterizer);
    void dropDeadRecords();
    void dropDeadChannels();
    void renderContent (RasterizerRecord& record, VideoRasterizer& rasterizer, FrameBufferRenderer& target);

    JUCE_DECLARE_NON_COPYABLE (PipelineRenderer)
};

} // namespace palvo
