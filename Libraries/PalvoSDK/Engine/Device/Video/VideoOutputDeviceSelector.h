#pragma once

#include "PalvoSDK/Engine/Device/DeviceSelector.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"

namespace palvo
{

/** Selects a video output device. */
class VideoOutputDeviceSelector : public TypedDeviceSelector<VideoOutputDevice>
{ public: static zek::Class* getStaticClass() noexcept; };

//==============================================================================
/** The meta-class "VideoOutputDeviceSelector" (base "DeviceSelector"). */
class VideoOutputDeviceSelectorClass : public zek::CppClassOf<VideoOutputDeviceSelector, VideoOutputDeviceSelectorClass>
{ public: VideoOutputDeviceSelectorClass(); };

} // namespace palvo
