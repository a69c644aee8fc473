#include "PalvoSDK/Engine/Device/VideoInputDevice.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

VideoInputDevice::VideoInputDevice()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &size, &frameCountAndRate, &frameHistorySize })
        variable->setParent (this);
}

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
