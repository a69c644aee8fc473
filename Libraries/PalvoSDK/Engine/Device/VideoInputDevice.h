#pragma once

#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Graphics/IntervalStatistics.h"
#include "PalvoSDK/Tool/FramePerSecond.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Standard/PixelSize.h"

namespace palvo
{

class Texture;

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
    A video input that delivers its frames as 2D pixel buffers: `gammaValue` (an optional GammaValue,
    2.2 when switched on) and `blendFields` (Boolean: blend the two fields of an interlaced frame).
    Abstract.
*/
class Pixel2dBufferVideoInputDevice : public VideoInputDevice
{
public:
    Pixel2dBufferVideoInputDevice();

    zek::Option<graphics::GammaValue> gammaValue;
    zek::Boolean blendFields;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "VideoInputDevice" (abstract, base "Device"). */
class VideoInputDeviceClass : public zek::CppClassOf<VideoInputDevice, VideoInputDeviceClass>
{ public: VideoInputDeviceClass(); };
/** The meta-class "Pixel2dBufferVideoInputDevice" (abstract, base "VideoInputDevice"). */
class Pixel2dBufferVideoInputDeviceClass : public zek::CppClassOf<Pixel2dBufferVideoInputDevice, Pixel2dBufferVideoInputDeviceClass>
{ public: Pixel2dBufferVideoInputDeviceClass(); };

} // namespace palvo
