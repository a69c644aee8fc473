/*
 * Keeps arrival statistics for a video input and turns its pixel buffers into a texture to draw.
 * notifyFrameReceived() adds arrival times under a lock, and update() publishes a copy of them
 * once per frame. The buffer-based device adds a decoding stage that exists from a successful
 * open() to close(); getFrameTexture() rebuilds it when the watcher reports a change, then binds
 * the current buffers to it, joining two fields through the deinterlacer when the format is
 * interlaced.
 */
#include "PalvoSDK/Engine/Device/Video/VideoInputDevice.h"

#include "Graphics/Buffer/Color2dBuffer.h"
#include "PalvoSDK/Engine/Device/Video/VideoInputConfigurationChangeWatcher.h"
#include "PalvoSDK/Engine/Device/Video/VideoInputFrameAcquisition.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

VideoInputDevice::VideoInputDevice()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &size, &frameCountAndRate, &frameHistorySize })
        variable->setParent (this);
}

void VideoInputDevice::notifyFrameReceived()
{
    // Read before taking the lock, so that waiting for another thread doesn't shift the arrival
    // time.
    const auto t = getFrameArrivalTime();
    const std::lock_guard<std::mutex> lock (statisticsLock);
    frameStatistics.addTime (t);
}

double VideoInputDevice::getFrameArrivalTime() const
{
    // Milliseconds to seconds, the unit update() compares in: 12500 ms gives 12.5.
    return juce::Time::getMillisecondCounterHiRes() / 1000.0;
}

IntervalStatistics VideoInputDevice::getFrameStatistics() const
{
    const std::lock_guard<std::mutex> lock (statisticsLock);
    // The copy is complete before the guard unlocks, so the caller never sees a half-added sample.
    return frameStatistics;
}

void VideoInputDevice::update (FrameInformation& frame)
{
    IntervalStatistics snapshot;

    {
        const std::lock_guard<std::mutex> lock (statisticsLock);

        // Without this, an input that stopped would go on showing the rate of its last frames. An
        // input with no sample yet has nothing to reset.
        if (frameStatistics.hasLastSample() && frame.time.getValue() - frameStatistics.getLastSampleTime() > stallSeconds)
            frameStatistics.reset();

        snapshot = frameStatistics;
        // Set after the snapshot, so a new history size first counts at the next update. Negative
        // sizes become 0, since a cast of -1 to size_t would give a huge capacity.
        frameStatistics.setCapacity ((size_t) juce::jmax ((juce::int64) 0, (juce::int64) frameHistorySize.getValue()));
    }

    // Works on the snapshot outside the lock, so publishing the values doesn't hold up
    // notifyFrameReceived().
    frameCountAndRate.update (snapshot);
}

void VideoInputDevice::close()
{
    size.width.setValue (0);
    size.height.setValue (0);
    Device::close();

    const std::lock_guard<std::mutex> lock (statisticsLock);
    // Unlike the reset after a stall, this one asks explicitly for the count to be reset too.
    frameStatistics.reset (IntervalStatistics::ResetCount::yes);
}

//==============================================================================
Pixel2dBufferVideoInputDevice::Pixel2dBufferVideoInputDevice()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &gammaValue, &blendFields })
        variable->setParent (this);
}

Pixel2dBufferVideoInputDevice::~Pixel2dBufferVideoInputDevice()
{
    // A device destroyed without close() still lets go of both, in the order close() uses.
    acquisition.reset();
    watcher.reset();
}

std::unique_ptr<VideoInputFrameAcquisition> Pixel2dBufferVideoInputDevice::buildFrameAcquisition()
{
    graphics::PixelFormat format;
    getPixelFormat (format);
    return std::make_unique<VideoInputFrameAcquisition> (getCurrentGraphicsContext(), format,
                                                         size.width.getValue(), size.height.getValue());
}

bool Pixel2dBufferVideoInputDevice::open()
{
    if (! VideoInputDevice::open())
        return false;

    auto* engine = findEngine (*this);

    if (engine == nullptr)
        return false;

    watcher = std::make_unique<VideoInputConfigurationChangeWatcher> (*engine);
    watcher->attachToConfiguration();
    acquisition = buildFrameAcquisition();
    return true;
}

void Pixel2dBufferVideoInputDevice::close()
{
    acquisition.reset();
    watcher.reset();        // detaches it from the configurations
    VideoInputDevice::close();
}

void Pixel2dBufferVideoInputDevice::update (FrameInformation& frame)
{
    // Copied at each update, because a rebuild in getFrameTexture() replaces the deinterlacer
    // along with its acquisition. There is none before open() or after close().
    if (acquisition != nullptr)
        acquisition->getDeinterlacer().blendFields.setValue (blendFields.getValue());

    VideoInputDevice::update (frame);
}

Texture* Pixel2dBufferVideoInputDevice::getFrameTexture (bool raw, juce::uint64 request)
{
    // The configurations changed (or the device just opened): the decoding starts afresh, here on
    // the rendering thread, with the graphics context current now.
    if (watcher != nullptr && watcher->takeChange())
    {
        // Dropped first, so that the old and new decoding never exist side by side. The flag is
        // already down here: a change arriving during the rebuild raises it again and causes
        // another at the next call.
        acquisition.reset();
        acquisition = buildFrameAcquisition();
    }

    if (acquisition == nullptr)
        return nullptr;

    FrameBuffers frameBuffers;
    getFrameBuffers (frameBuffers, request);

    if (frameBuffers.empty())
        return nullptr;

    graphics::PixelFormat format;
    getPixelFormat (format);
    // Passed for each request, since the format and size may differ from those the acquisition was
    // built with.
    acquisition->update (format, size.width.getValue(), size.height.getValue());

    // Stays empty for a raw request or a disabled option, and the decoders then get no override.
    std::optional<double> gammaOverride;

    if (! raw && gammaValue.isEnabled())
        if (auto* gamma = gammaValue.getTypedValue())
            gammaOverride = gamma->getValue();

    // Plain pointers for the decoders; frameBuffers must outlive their use in this call.
    std::vector<graphics::Color2dBuffer*> buffers;
    buffers.reserve (frameBuffers.size());

    for (auto& buffer : frameBuffers)
        buffers.push_back (buffer.get());

    // The I flag of the format marks a frame of two fields.
    const auto interlaced = format.hasFlag (graphics::PixelFormat::flagI);

    // Buffers that can't be split evenly, such as 3, are bound as one whole frame even when the
    // format is interlaced.
    if (! interlaced || buffers.size() % 2 != 0)
        return acquisition->getDecoderSetA().bind (buffers, gammaOverride);

    // The first half belongs to the odd field, the second to the even one: of 4 buffers, 0 and 1
    // are odd, 2 and 3 even. Each field has its own decoder set, as the deinterlacer needs both
    // textures at once.
    const auto half = buffers.size() / 2;
    const std::vector<graphics::Color2dBuffer*> oddBuffers (buffers.begin(), buffers.begin() + (std::ptrdiff_t) half);
    const std::vector<graphics::Color2dBuffer*> evenBuffers (buffers.begin() + (std::ptrdiff_t) half, buffers.end());

    auto* odd = acquisition->getDecoderSetA().bind (oddBuffers, gammaOverride);
    auto* even = acquisition->getDecoderSetB().bind (evenBuffers, gammaOverride);

    // One field alone isn't shown: if either fails to bind, there is no texture for this request.
    if (odd == nullptr || even == nullptr)
        return nullptr;

    auto& deinterlacer = acquisition->getDeinterlacer();
    deinterlacer.oddField.set (odd, true);
    deinterlacer.evenField.set (even, true);
    return &deinterlacer;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (VideoInputDevice)
PALVO_DEFINE_STATIC_CLASS (Pixel2dBufferVideoInputDevice)

VideoInputDeviceClass::VideoInputDeviceClass()
    : CppClassOf ({ "Device", true, {},
                    { ZEK_VARIABLE (VideoInputDevice, size, "PixelSize", true),
                      ZEK_VARIABLE (VideoInputDevice, frameCountAndRate, "CountAndRate", true),
                      ZEK_VARIABLE (VideoInputDevice, frameHistorySize, "PositiveInteger", false, { { "default", "256" } }) } })
{
}

Pixel2dBufferVideoInputDeviceClass::Pixel2dBufferVideoInputDeviceClass()
    : CppClassOf ({ "VideoInputDevice", true, {},
                    { ZEK_VARIABLE (Pixel2dBufferVideoInputDevice, gammaValue, "Option(GammaValue)", false, { { "default", "{value = 2.2}" } }),
                      ZEK_VARIABLE (Pixel2dBufferVideoInputDevice, blendFields, "Boolean", false) } })
{
}

} // namespace palvo
