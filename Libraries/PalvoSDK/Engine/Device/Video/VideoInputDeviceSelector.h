#pragma once

#include "PalvoSDK/Engine/Device/DeviceSelector.h"
#include "PalvoSDK/Engine/Device/Video/VideoInputDevice.h"

namespace palvo
{

/** Selects a video input device. */
class VideoInputDeviceSelector : public TypedDeviceSelector<VideoInputDevice>
{ public: static zek::Class* getStaticClass() noexcept; };

//==============================================================================
/** The meta-class "VideoInputDeviceSelector" (base "DeviceSelector"). */
class VideoInputDeviceSelectorClass : public zek::CppClassOf<VideoInputDeviceSelector, VideoInputDeviceSelectorClass>
{ public: VideoInputDeviceSelectorClass(); };

} // namespace palvo
