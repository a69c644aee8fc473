/*
 * Describes the video input selector to the class system: concrete, based on DeviceSelector,
 * adding no variables.
 */
#include "PalvoSDK/Engine/Device/Video/VideoInputDeviceSelector.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (VideoInputDeviceSelector)

VideoInputDeviceSelectorClass::VideoInputDeviceSelectorClass() : CppClassOf ({ "DeviceSelector", false, {}, {} }) {}

} // namespace palvo
