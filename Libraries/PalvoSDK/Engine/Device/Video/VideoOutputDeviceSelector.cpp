/*
 * Describes the video output selector to the class system: concrete, based on DeviceSelector,
 * adding no variables.
 */
#include "PalvoSDK/Engine/Device/Video/VideoOutputDeviceSelector.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (VideoOutputDeviceSelector)

VideoOutputDeviceSelectorClass::VideoOutputDeviceSelectorClass() : CppClassOf ({ "DeviceSelector", false, {}, {} }) {}

} // namespace palvo
