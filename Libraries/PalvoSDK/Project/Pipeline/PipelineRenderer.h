#pragma once

#include "PalvoSDK/ProjectServices.h"
#include "Zek/Container/ObjectMap.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <vector>

namespace graphics { class GraphicsContext; }

namespace palvo
{

class Channel;
class ChannelData;
class Element;
class FrameBufferRenderer;
class GraphicsRenderer;
class Layer;
class Texture;
class VideoRasterizer;
class VideoRasterizerInfo;

//==============================================================================
/**
    Turns one root layer (a scene) into the pictures of the pipeline's video rasterizers. Each frame
    (processFrame) it resets the channel data, walks the root with the channel-filling interpreter and
    a renderer that draws nothing, renders the rasterizers whose owner asks for pre-pass rendering, and
    gives back the frame buffers of the others once they have gone unused for more than
    framesBeforeRelease frames. A rasterizer is rendered when its texture is asked for
    (getRasterizerTexture), at most once a frame and only when its content changed, into a
    frame-buffer renderer of its own (its VideoRasterizerInfo record).

    Made and used on the rendering service's thread; the graphics context must outlive it. It owns
    its records and channel data; it only watches its root layer, the rasterizers and the channels.
*/
class PipelineRenderer : public projectservices::PipelineRendering
{
public:
    /** A renderer without context or root: nothing is rendered until setContext. */
    PipelineRenderer();
    /** A renderer of rootLayer (may be null) on context (may be null: nothing is rendered). */
    PipelineRenderer (graphics::GraphicsContext* context, Layer* rootLayer);
    /** Releases every frame buffer. */
    ~PipelineRenderer() override;

    /** Sets the context and root layer of a renderer made without them; records made before keep
        their frame-buffer renderers as they were. */
    void setContext (graphics::GraphicsContext* context, Layer* rootLayer);

    /** The root layer, or null once it is gone. */
    Layer* getRootLayer() const;
    /** The frame number of the last processFrame; -1 before the first. */
    juce::int64 getLastFrame() const noexcept                   { return lastFrame; }

    /** One frame: the channel data reset, the channel walk over the root (with this renderer
        current), then the pre-pass rasterizers rendered and the idle frame buffers released. */
    void processFrame (juce::int64 frameNumber, bool onAir) override;
    /** getRasterizerTexture (rasterizer, false, onAir of the last frame) for an object that is a
        video rasterizer; the texture of a content area; null for anything else. */
    zek::Object* getRasterizerTexture (zek::Object& rasterizer) override;

    /** The record of rasterizer, made on first use (with its frame-buffer renderer bound to the
        context and named after the root layer and the rasterizer). */
    VideoRasterizerInfo& getRasterizerInfo (VideoRasterizer& rasterizer);
    /** The record with its cached version and its frame buffer's rendered version and last use
        forgotten, so that the next request renders and takes a new texture. */
    VideoRasterizerInfo& resetRasterizerInfo (VideoRasterizer& rasterizer);

    /**
        The frame-buffer renderer holding rasterizer's picture for the current frame: rendered when it
        was not this frame and its content (the frame-buffer layout, the root layer's, the
        rasterizer's and its owner's change counts) changed since its last picture; with an alpha
        channel when forceAlpha is set, or when the root's background is not opaque and the rasterizer
        keeps alpha. Null for an inactive rasterizer.
    */
    FrameBufferRenderer* renderRasterizer (VideoRasterizer& rasterizer, bool forceAlpha);
    /** The texture of rasterizer this frame, rendered when needed with helpers drawn only off air:
        what its post-processing makes of its frame buffer, pixelized on request. Null when the
        rasterizer is inactive or has no picture (a frame buffer that could not be made this frame). */
    Texture* getRasterizerTexture (VideoRasterizer& rasterizer, bool pixelized, bool onAir);
    /** The texture last taken from rasterizer's frame buffer, without rendering: as it is, or through
        the record's pixelized texture at the rasterizer's pixel size (carrying the texture's helpers
        while helpers are drawn). Null when there is none. */
    Texture* getRasterizerOutput (VideoRasterizer& rasterizer, bool pixelized);
    /** The texture a consumer of rasterizer shows: when, before an output of rasterizer's pipeline
        that shows rasterizer itself, an output shows a processor composition that places rasterizer
        in its picture (and that picture exists), the part of the processor's last picture the
        placement covers; otherwise getRasterizerTexture (rasterizer, pixelized, false). Null without
        a pipeline above rasterizer. */
    Texture* getProcessedRasterizerTexture (VideoRasterizer& rasterizer, bool pixelized);
    /** Draws rasterizer's content through graphicsRenderer with this renderer current; a rasterizer
        whose content is already being drawn further up the calls gets the error "Cycle in video
        processors" and draws nothing. Nothing for an inactive rasterizer or without root layer. */
    void renderRasterizerContent (VideoRasterizer& rasterizer, GraphicsRenderer& graphicsRenderer);

    /** The data of channel this frame, or null before anything asked for them. */
    ChannelData* findChannelData (Channel& channel) const;
    /** The data of channel, made on first use as an object of the class the channel's class names in
        its attribute "data"; null when that names no registered class. */
    ChannelData* getChannelData (Channel& channel);

    /** Releases the frame buffer of every rasterizer and forgets them. */
    void releaseAll();

    /** The pipeline renderer whose channel walk or rasterizer content render runs, or null. */
    static PipelineRenderer* getCurrent() noexcept;

    /** A frame buffer unused for more frames than this is given back. */
    static constexpr juce::int64 framesBeforeRelease = 30;
    /** The largest side of a rasterizer's frame buffer (less when the context makes less); larger,
        empty or negative sizes are clamped. */
    static constexpr int maxResolution = 32768;

    /** The channels being rendered, innermost last (pushed and popped by the channels themselves). */
    std::vector<Channel*> channelStack;

private:
    graphics::GraphicsContext* context = nullptr;
    mutable zek::WeakPointer<Layer> root;
    Layer* rootPointer = nullptr;
    juce::int64 lastFrame = -1;
    bool lastOnAir = false;
    zek::WeakPointerMap<VideoRasterizer, VideoRasterizerInfo> rasterizerInfos;
    zek::WeakPointerMap<Channel, ChannelData> channelDatas;

    void renderPass (VideoRasterizerInfo& info, VideoRasterizer& rasterizer, Layer& rootLayer, bool forceAlpha);

    JUCE_DECLARE_NON_COPYABLE (PipelineRenderer)
};

/** The pipeline renderer an element renders with: the current one when set, else the one of the
    master scene of the project above element, else null. */
PipelineRenderer* findPipelineRenderer (zek::Object& element);

} // namespace palvo
