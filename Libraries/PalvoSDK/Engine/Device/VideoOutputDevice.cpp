/*
 * Declares the settings shared by devices that put frames out and makes them children of their
 * device. The defaults for fit mode, position and resolution stand both in the class table here
 * and in the header's initializers, so a change to one needs the same change in the other; the
 * minimum resolution stands only in the table.
 */
#include "PalvoSDK/Engine/Device/VideoOutputDevice.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

VideoOutputDevice::VideoOutputDevice()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &signalMonitor, &fitMode, &fitPosition, &resolution, &gammaValue })
        variable->setParent (this);
}

DownloadedVideoOutputDevice::DownloadedVideoOutputDevice()
{
    // The base constructor has already adopted its own five variables, so only the added one is
    // handled here.
    asynchronousDownload.setParent (this);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (VideoOutputDevice)
PALVO_DEFINE_STATIC_CLASS (DownloadedVideoOutputDevice)

VideoOutputDeviceClass::VideoOutputDeviceClass()
    : CppClassOf ({ "Device", true, {},
                    { ZEK_VARIABLE (VideoOutputDevice, signalMonitor, "VideoSignalMonitor", false),
                      ZEK_VARIABLE (VideoOutputDevice, fitMode, "FitMode", false, { { "default", "\"pixelPerfect\"" } }),
                      ZEK_VARIABLE (VideoOutputDevice, fitPosition, "Canvas2dPosition", false, { { "default", "{x=0.5, y=0.5}" } }),
                      ZEK_VARIABLE (VideoOutputDevice, resolution, "ImageResolution", false,
                                    { { "default", "{width=1280, height=720}" }, { "minimum", "{width = 1, height = 1}" } }),
                      ZEK_VARIABLE (VideoOutputDevice, gammaValue, "GammaValue", false, { { "default", "2.2" } }) } })
{
}

// Lists only the variable this class adds; the others come through the named base,
// VideoOutputDevice.
DownloadedVideoOutputDeviceClass::DownloadedVideoOutputDeviceClass()
    : CppClassOf ({ "VideoOutputDevice", true, {},
                    { ZEK_VARIABLE (DownloadedVideoOutputDevice, asynchronousDownload, "Boolean", false) } })
{
}

} // namespace palvo
