#pragma once

#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Tool/FramePerSecond.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Standard/PixelSize.h"

namespace palvo
{

//==============================================================================
/**
    A device that brings video frames in from capture hardware. Its declared variables, after those
    of Device: `size` (PixelSize, read-only) and `frameCountAndRate` (CountAndRate, read-only), which
    the device reports, and `frameHistorySize` (PositiveInteger, 256 by default), the number of
    frames it keeps. Abstract; used on the rendering service's thread.
*/
class VideoInputDevice : public Device
{
public:
    VideoInputDevice();

    zek::PixelSize size;
    CountAndRate frameCountAndRate;
    zek::PositiveInteger frameHistorySize { 256 };

    static zek::Class* getStaticClass() noexcept;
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
