#pragma once

#include "Graphics/Output/GraphicsOutput.h"
#include "Graphics/Type/PixelFormat.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Type/FrameDownloader.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Standard/PixelRectangle.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace juce
{
class Graphics;
}

namespace graphics
{
class Color2dBuffer;
}

namespace palvo
{

//==============================================================================
/**
    A graphics output without a window: its content is rendered off screen, read back and handed to
    a consumer in the same process. `bounds` ("PixelRectangle") gives its size, `visible` ("Boolean")
    whether it is shown. Abstract.

    create (initialise), render and destroy (release) run on the thread of the rendering service
    that renders the output; getFrameNumber and drawFrame may be called from any thread.
*/
class PipeGraphicsOutput : public graphics::GraphicsOutput
{
public:
    PipeGraphicsOutput();
    ~PipeGraphicsOutput() override;

    zek::PixelRectangle bounds;
    zek::Boolean visible;

    /** The size of `bounds`. */
    std::pair<juce::int32, juce::int32> getSize() const override;

    /** The number of the latest frame a consumer can draw; 0 before any. Any thread. */
    virtual juce::int32 getFrameNumber() const = 0;
    /** Draws the latest frame at (x, y), reporting its size in width and height; returns its frame
        number, 0 (nothing drawn, width and height 0) when there is none. Any thread. */
    virtual juce::int32 drawFrame (juce::Graphics& g, int x, int y, int& width, int& height) const = 0;

    /** The registered meta-class, null outside the Graphics library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    A pipe output that renders its content each frame into a frame-buffer renderer of its own,
    through its callback, and reads the result back with a frame downloader. Abstract: what happens
    to the read-back frame is publishFrame's.

    The frame buffer has one colour target in the format of JUCE images (8-bit bgra, premultiplied,
    rows bottom first). Rendering thread only.
*/
class RasterizedPipeGraphicsOutput : public PipeGraphicsOutput
{
public:
    RasterizedPipeGraphicsOutput();
    /** The output must have been destroyed (or never created) by now: its frame buffer belongs to
        the graphics context it was created with. */
    ~RasterizedPipeGraphicsOutput() override;

    /** Initialises the output on the calling rendering service's graphics context. False, with the
        reason reported to context, when the output is not placed under the engine or the calling
        thread runs no rendering service with a graphics context. */
    bool create (zek::ExecutionContext& context) override;
    /** Gives the frame buffer back to its context and drops the read-back state. */
    void destroy (zek::ExecutionContext& context) override;
    /** One frame: when the callback is active (or there is none) and the size is not empty, renders
        the callback into the frame buffer over opaque black, reads the frame back and publishes it.
        Nothing before a successful create. */
    void render (graphics::GraphicsContext& graphicsContext) override;

    /** Told how many colour targets were rendered before each read-back; does nothing here. */
    virtual void setNumOutputs (int numOutputs);
    /** Hands on a read-back frame (the downloader's colour buffers, valid during the call) rendered
        as frameNumber. False when nothing was published. */
    virtual bool publishFrame (const std::vector<graphics::Color2dBuffer*>& buffers, juce::int64 frameNumber) = 0;
    /** The format frames are read back in. */
    virtual const graphics::PixelFormat& getPixelFormat() const = 0;
    /** Drops the downloader's read-back state (the next asynchronous download gives nothing). */
    virtual void releaseDownloads();

    FrameBufferRenderer& getFrameBufferRenderer() noexcept      { return frameBufferRenderer; }
    FrameDownloader& getFrameDownloader() noexcept              { return frameDownloader; }

    /** The name the frame buffer is given in its graphics context. */
    static constexpr const char* frameBufferName = "Rasterized Pipe";

    /** Sizes above this on a side render nothing (no frame buffer or read-back could hold them). */
    static constexpr int maxSide = 16384;

    static zek::Class* getStaticClass() noexcept;

private:
    FrameBufferRenderer frameBufferRenderer;
    FrameDownloader frameDownloader;
    bool initialised = false;
};

//==============================================================================
/**
    A rasterized pipe output whose frames any thread of the process can draw. Created by name.

    Each read-back frame becomes a JUCE image in a process-wide registry of double-buffered shared
    images, under the output's identifier: create registers two empty images, publishFrame fills one
    and makes it the front image, destroy removes the registration. Readers (getFrameNumber,
    drawFrame) take the front image under the registry's, then the entry's, then the image's own lock,
    one after another, and keep the image (and its entry) alive while they use it, so that an output
    replacing or removing its images meanwhile never frees or changes what a reader holds.
*/
class LocalPipeGraphicsOutput : public RasterizedPipeGraphicsOutput
{
public:
    LocalPipeGraphicsOutput();
    /** Removes the output's registration if destroy has not. */
    ~LocalPipeGraphicsOutput() override;

    /** One image of the double buffer: the image (null until a frame is published into it) and its
        frame number, both guarded by lock. */
    struct SharedImage
    {
        std::mutex lock;
        juce::Image image;
        juce::int32 frameNumber = 0;
    };

    /** The rasterized create, then two new empty images registered under the output's identifier
        (replacing any earlier registration). False, reported to context, when the rasterized create
        fails or the output has no identifier (it is in no object space). */
    bool create (zek::ExecutionContext& context) override;
    /** Removes the registration, then the rasterized destroy. */
    void destroy (zek::ExecutionContext& context) override;

    /** The first buffer (the format of getPixelFormat) as the next front image, numbered one more
        than the previous published frame of this object (frameNumber is not used). False when
        buffers is empty, the buffer makes no image, or the output is not registered. */
    bool publishFrame (const std::vector<graphics::Color2dBuffer*>& buffers, juce::int64 frameNumber) override;
    /** 8-bit bgra, premultiplied, rows bottom first. */
    const graphics::PixelFormat& getPixelFormat() const override;

    /** The front image's frame number; 0 when the output is not registered. Any thread. */
    juce::int32 getFrameNumber() const override;
    /** Draws the front image at (x, y) as it is (its alpha not filled with the current brush),
        reporting its size; returns its frame number. 0, with nothing drawn and a 0 × 0 size, when the
        output is not registered. Any thread. */
    juce::int32 drawFrame (juce::Graphics& g, int x, int y, int& width, int& height) const override;

    /** The number of frames published by this object so far. Rendering thread. */
    juce::int32 getNumPublishedFrames() const noexcept      { return publishedFrames; }

    static zek::Class* getStaticClass() noexcept;

private:
    std::unique_ptr<graphics::PixelFormat> pixelFormat;
    juce::int32 publishedFrames = 0;
    /** The key of the registration; 0 when there is none. Written on the rendering thread, read by
        any thread. */
    std::atomic<juce::uint64> registryKey { 0 };

    std::shared_ptr<SharedImage> takeFrontImage() const;
    void unregister();
};

//==============================================================================
/** The meta-class "PipeGraphicsOutput": abstract, base "GraphicsOutput", `bounds`, `visible`. */
class PipeGraphicsOutputClass : public zek::CppClassOf<PipeGraphicsOutput, PipeGraphicsOutputClass>
{ public: PipeGraphicsOutputClass(); };
/** The meta-class "RasterizedPipeGraphicsOutput": abstract, base "PipeGraphicsOutput". */
class RasterizedPipeGraphicsOutputClass : public zek::CppClassOf<RasterizedPipeGraphicsOutput, RasterizedPipeGraphicsOutputClass>
{ public: RasterizedPipeGraphicsOutputClass(); };
/** The meta-class "LocalPipeGraphicsOutput": base "RasterizedPipeGraphicsOutput". */
class LocalPipeGraphicsOutputClass : public zek::CppClassOf<LocalPipeGraphicsOutput, LocalPipeGraphicsOutputClass>
{ public: LocalPipeGraphicsOutputClass(); };

} // namespace palvo
