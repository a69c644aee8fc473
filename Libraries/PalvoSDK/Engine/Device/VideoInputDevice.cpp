/*
 * Keeps the frame timing of a live video input and publishes it to the engine. notifyFrameReceived
 * adds arrival times from the capture side, update turns them into the visible figures once per
 * engine frame, and close clears them; the lock joins the two threads.
 */
#include "PalvoSDK/Engine/Device/VideoInputDevice.h"

#include "PalvoSDK/Engine/FrameInformation.h"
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
    // Read before taking the lock, so that waiting for it does not make the frame look late.
    const auto t = getFrameArrivalTime();
    const std::lock_guard<std::mutex> lock (statisticsLock);
    frameStatistics.addSample (t);
}

double VideoInputDevice::getFrameArrivalTime() const
{
    // Milliseconds to seconds: 12500 becomes 12.5. An override must keep to the clock of the frame
    // time, since update subtracts one from the other.
    return juce::Time::getMillisecondCounterHiRes() / 1000.0;
}

IntervalStatistics VideoInputDevice::getFrameStatistics() const
{
    const std::lock_guard<std::mutex> lock (statisticsLock);
    return frameStatistics;
}

void VideoInputDevice::update (FrameInformation& frame)
{
    IntervalStatistics snapshot;

    {
        const std::lock_guard<std::mutex> lock (statisticsLock);

        // With the last frame at 10.0, a frame time of 13.0 keeps the intervals and 13.5 forgets
        // them.
        if (frameStatistics.hasLastSample() && frame.time.getValue() - frameStatistics.getLastSampleTime() > stallSeconds)
            frameStatistics.reset();

        // Copied before the capacity is set, so a changed frameHistorySize shows in the next
        // update's figures.
        snapshot = frameStatistics;
        frameStatistics.setCapacity (frameHistorySize.getValue());
    }

    frameCountAndRate.update (snapshot);
}

void VideoInputDevice::close()
{
    size.width.setValue (0);
    size.height.setValue (0);
    Device::close();

    // Locked only after the base has closed, so the lock is not held meanwhile and frames noted
    // during closing are wiped as well.
    const std::lock_guard<std::mutex> lock (statisticsLock);
    frameStatistics.fullReset();
}

//==============================================================================
Pixel2dBufferVideoInputDevice::Pixel2dBufferVideoInputDevice()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &gammaValue, &blendFields })
        variable->setParent (this);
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
