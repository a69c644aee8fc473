#pragma once

#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Type/IntervalStatistics.h"
#include "PalvoSDK/Element/FramePerSecond.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Standard/PixelSize.h"

#include <memory>
#include <mutex>
#include <vector>

namespace graphics
{
class Color2dBuffer;
class PixelFormat;
}

namespace palvo
{

class Texture;
class VideoInputConfigurationChangeWatcher;
class VideoInputFrameAcquisition;

//==============================================================================
/**
    A device that brings a live video signal into the engine as a texture. Its declared variables,
    after those of Device: `size` (PixelSize, read-only: the frames' width and height, set by the
    concrete device, 0 x 0 after close), `frameCountAndRate` (CountAndRate, read-only: the frames
    received since open, their rate per second and the variance of their intervals) and
    `frameHistorySize` (PositiveInteger, 256 by default: the frame intervals the rate and the
    variance average over).

    The concrete device receives frames on a capture thread of its own and calls notifyFrameReceived
    for each; the frame step publishes the figures once per engine frame; consumers ask for the
    picture with getFrameTexture on the rendering service's thread. Abstract.
*/
class VideoInputDevice : public Device
{
public:
    VideoInputDevice();

    zek::PixelSize size;
    CountAndRate frameCountAndRate;
    zek::PositiveInteger frameHistorySize { 256 };

    //==============================================================================
    /** Notes that a frame arrived now (getFrameArrivalTime) in the frame-interval statistics. Called
        by the concrete device for every frame it receives; any thread. */
    void notifyFrameReceived();

    /** The texture of the requested frame, or null when there is none. raw asks for the pixels as
        they came, without the input's gamma conversion; request means what the concrete device and
        its consumers agree on, and is passed through unchanged. Rendering thread. */
    virtual Texture* getFrameTexture (bool raw, juce::uint64 request) = 0;

    /** Publishes the frame figures: when the last frame came more than 3 seconds before the frame
        time, the intervals are forgotten (the rate falls to 0, the count stays); then a copy of the
        statistics, taken under the statistics lock, goes into `frameCountAndRate` outside it, and
        the windows take `frameHistorySize` as their capacity. Rendering thread. */
    void update (FrameInformation& frame) override;
    /** `size` becomes 0 x 0, the device base's close, then the statistics are emptied and their
        count set to 0. Rendering thread. */
    void close() override;

    /** A copy of the frame-interval statistics as they stand. Any thread. */
    IntervalStatistics getFrameStatistics() const;

    /** More than this many seconds without a frame show a stalled input: a rate of 0. */
    static constexpr double stallSeconds = 3.0;

    static zek::Class* getStaticClass() noexcept;

protected:
    /** The arrival time of a frame received now, in seconds: JUCE's high-resolution millisecond
        counter / 1000, the clock of the frame time. Any thread. */
    virtual double getFrameArrivalTime() const;

private:
    mutable std::mutex statisticsLock;      // guards frameStatistics only
    IntervalStatistics frameStatistics;
};

/**
    A video input that delivers its frames as 2D colour buffers, which it decodes into a texture on
    the rendering thread. Declared variables, after those of VideoInputDevice: `gammaValue` (an
    Option(GammaValue), on with 2.2 by default: the gamma of the incoming pixels; off, the pixels are
    taken as they are) and `blendFields` (Boolean: how the two fields of an interlaced frame are
    combined).

    The concrete device implements getPixelFormat and getFrameBuffers, sets `size` and calls
    notifyFrameReceived for every frame its capture thread receives. While open the device holds its
    frame acquisition (decoders for the current graphics context, format and size) and a watcher of
    the engine's video input configurations, whose changes make the next getFrameTexture build the
    acquisition again. Abstract; open, close, update and getFrameTexture run on the rendering thread.
*/
class Pixel2dBufferVideoInputDevice : public VideoInputDevice
{
public:
    Pixel2dBufferVideoInputDevice();
    ~Pixel2dBufferVideoInputDevice() override;

    zek::Option<graphics::GammaValue> gammaValue;
    zek::Boolean blendFields;

    /** The colour buffers of one frame. Shared: the device may hand on the next frame while the
        rendering thread still binds these, without any lock held. */
    using FrameBuffers = std::vector<std::shared_ptr<graphics::Color2dBuffer>>;

    //==============================================================================
    /** The pixel format of the frames the device delivers, written into format. Rendering thread. */
    virtual void getPixelFormat (graphics::PixelFormat& format) = 0;
    /** Fills buffers with the colour buffers of the requested frame, in the order of the decoder's
        inputs (one per plane of a planar format); for an interlaced frame those of the odd field
        followed by as many of the even field. Left empty when no frame is available. Rendering
        thread. */
    virtual void getFrameBuffers (FrameBuffers& buffers, juce::uint64 request) = 0;

    //==============================================================================
    /** The device base's open, then (inside an engine only: false otherwise) the configuration watcher
        attached with its flag up, and the frame acquisition. */
    bool open() override;
    /** Drops the acquisition and the watcher, then VideoInputDevice's close. */
    void close() override;
    /** `blendFields` into the deinterlacing texture (when open), then VideoInputDevice's update. */
    void update (FrameInformation& frame) override;

    /** The texture of the requested frame: rebuilds the acquisition when the configurations changed,
        updates it to the current pixel format and `size`, then binds the frame's buffers with the
        gamma override (none when raw or `gammaValue` is off, else its value). A progressive frame
        (or one of an odd number of buffers) gives decoder set A's texture; an interlaced one gives
        the deinterlacing texture, its first half of buffers decoded as `oddField` by set A and the
        second as `evenField` by set B. Null when closed, without buffers or without a decoder. The
        texture belongs to the device and lives until its acquisition is rebuilt or it closes. */
    Texture* getFrameTexture (bool raw, juce::uint64 request) override;

    /** The frame acquisition while open, else null (for inspection). Rendering thread. */
    VideoInputFrameAcquisition* getFrameAcquisition() const noexcept            { return acquisition.get(); }
    /** The configuration watcher while open, else null (for inspection). */
    VideoInputConfigurationChangeWatcher* getConfigurationWatcher() const noexcept   { return watcher.get(); }

    static zek::Class* getStaticClass() noexcept;

private:
    std::unique_ptr<VideoInputFrameAcquisition> acquisition;
    std::unique_ptr<VideoInputConfigurationChangeWatcher> watcher;

    std::unique_ptr<VideoInputFrameAcquisition> buildFrameAcquisition();
};

//==============================================================================
/** The meta-class "VideoInputDevice" (abstract, base "Device"). */
class VideoInputDeviceClass : public zek::CppClassOf<VideoInputDevice, VideoInputDeviceClass>
{ public: VideoInputDeviceClass(); };
/** The meta-class "Pixel2dBufferVideoInputDevice" (abstract, base "VideoInputDevice"). */
class Pixel2dBufferVideoInputDeviceClass : public zek::CppClassOf<Pixel2dBufferVideoInputDevice, Pixel2dBufferVideoInputDeviceClass>
{ public: Pixel2dBufferVideoInputDeviceClass(); };

} // namespace palvo
