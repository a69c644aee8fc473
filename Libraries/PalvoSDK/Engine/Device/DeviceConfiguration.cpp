#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

namespace palvo
{

DeviceNetworkSharingMode::DeviceNetworkSharingMode (juce::int64 initialValue)
    : Enumeration (DeviceNetworkSharingModeClass::getInstance(), initialValue)
{
}

DeviceConfiguration::DeviceConfiguration (const juce::String& initialName)
    : zek::NameableObject (initialName)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &deviceIdentifier, &devicePointer, &networkSharing, &deviceVariables })
        variable->setParent (this);
}

zek::Hook<Device* (DeviceConfiguration&)> DeviceConfiguration::deviceLookup;

Device* DeviceConfiguration::getDevicePointer()
{
    if (auto* device = devicePointer.get())
        return device;

    if (auto* found = deviceLookup.callOr (nullptr, *this))
        devicePointer.set (found, false);

    return devicePointer.get();
}

VideoOutputDeviceConfiguration::VideoOutputDeviceConfiguration() : DeviceConfiguration ("Video Output")
{
    networkSharing.setValue (DeviceNetworkSharingMode::currentSession);
}

PALVO_DEFINE_STATIC_CLASS (DeviceNetworkSharingMode)
PALVO_DEFINE_STATIC_CLASS (DeviceConfiguration)
PALVO_DEFINE_STATIC_CLASS (VideoOutputDeviceConfiguration)
PALVO_DEFINE_STATIC_CLASS (VideoInputDeviceConfiguration)
PALVO_DEFINE_STATIC_CLASS (ControlDeviceConfiguration)
PALVO_DEFINE_STATIC_CLASS (ClockInputConfiguration)
PALVO_DEFINE_STATIC_CLASS (AudioDeviceConfiguration)
PALVO_DEFINE_STATIC_CLASS (AudioInputConfiguration)
PALVO_DEFINE_STATIC_CLASS (AudioOutputConfiguration)

DeviceNetworkSharingModeClass::DeviceNetworkSharingModeClass()
{
    addElement ("none", {}, DeviceNetworkSharingMode::none);
    addElement ("currentSession", {}, DeviceNetworkSharingMode::currentSession);
    addElement ("fullNetwork", {}, DeviceNetworkSharingMode::fullNetwork);
}

DeviceConfigurationClass::DeviceConfigurationClass()
    : CppClassOf ({ "NameableObject", true, {},
                    { ZEK_VARIABLE (DeviceConfiguration, deviceIdentifier, "OwnedPointer(DeviceIdentifier)", false),
                      ZEK_VARIABLE (DeviceConfiguration, devicePointer, "WeakPointer(Device)", true),
                      ZEK_VARIABLE (DeviceConfiguration, networkSharing, "DeviceNetworkSharingMode", false, { { "default", "\"none\"" } }),
                      ZEK_VARIABLE (DeviceConfiguration, deviceVariables, "State", false) } })
{
}

VideoOutputDeviceConfigurationClass::VideoOutputDeviceConfigurationClass()
    : CppClassOf ({ "DeviceConfiguration", false, {}, {} })
{
}

void VideoOutputDeviceConfigurationClass::declareVariables (zek::ExecutionContext& context)
{
    CppClassOf::declareVariables (context);

    // The inherited declaration is this class's own copy: other configurations keep "none".
    setVariableAttribute ("networkSharing", "default",
                          zek::State::readFromText (context, "\"currentSession\"",
                                                    "Declaration of VideoOutputDeviceConfiguration::networkSharing::default"));
}

VideoInputDeviceConfigurationClass::VideoInputDeviceConfigurationClass() : CppClassOf ({ "DeviceConfiguration", false, {}, {} }) {}
ControlDeviceConfigurationClass::ControlDeviceConfigurationClass() : CppClassOf ({ "DeviceConfiguration", false, {}, {} }) {}
ClockInputConfigurationClass::ClockInputConfigurationClass() : CppClassOf ({ "DeviceConfiguration", false, {}, {} }) {}
AudioDeviceConfigurationClass::AudioDeviceConfigurationClass() : CppClassOf ({ "DeviceConfiguration", true, {}, {} }) {}
AudioInputConfigurationClass::AudioInputConfigurationClass() : CppClassOf ({ "AudioDeviceConfiguration", false, {}, {} }) {}
AudioOutputConfigurationClass::AudioOutputConfigurationClass() : CppClassOf ({ "AudioDeviceConfiguration", false, {}, {} }) {}

} // namespace palvo
