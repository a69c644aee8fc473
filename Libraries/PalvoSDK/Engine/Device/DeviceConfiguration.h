#pragma once

#include "PalvoSDK/Engine/Device/Device.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Core/StateObject.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class DeviceNetworkSharingModeClass;

//==============================================================================
/** How far a device is announced on the network: "none" 0 (not announced), "currentSession" 1
    (announced, not visible to the full network), "fullNetwork" 2. Stored by element name. */
class DeviceNetworkSharingMode : public zek::Enumeration
{
public:
    enum : int { none = 0, currentSession = 1, fullNetwork = 2 };
    explicit DeviceNetworkSharingMode (juce::int64 initialValue = none);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    The named configuration of one device. Its variables, after `name`: `deviceIdentifier` (owned
    DeviceIdentifier, naming the factory), `devicePointer` (weak pointer to the running device,
    read-only), `networkSharing` (DeviceNetworkSharingMode, "none" by default) and `deviceVariables`
    (State: a snapshot of the device's own variables). Abstract; its kinds are built with their name.
*/
class DeviceConfiguration : public zek::NameableObject
{
public:
    explicit DeviceConfiguration (const juce::String& initialName = {});

    zek::OwnedPointer<DeviceIdentifier> deviceIdentifier;
    zek::WeakPointer<Device> devicePointer;
    DeviceNetworkSharingMode networkSharing;
    zek::StateObject deviceVariables;

    /** The configuration's device: devicePointer, refreshed first (through the lookup the engine
        installs) when it does not resolve. Null when no device is bound. */
    Device* getDevicePointer();

    /** How a configuration finds its running device (installed by the engine). */
    static zek::Hook<Device* (DeviceConfiguration&)> deviceLookup;

    static zek::Class* getStaticClass() noexcept;
};

/** The configuration of a video output, named "Video Output" when new and shared with the current
    session by default. */
class VideoOutputDeviceConfiguration : public DeviceConfiguration
{
public:
    VideoOutputDeviceConfiguration();
    static zek::Class* getStaticClass() noexcept;
};

/** The configuration of a video input, named "Video Input" when new. */
class VideoInputDeviceConfiguration : public DeviceConfiguration
{
public:
    VideoInputDeviceConfiguration() : DeviceConfiguration ("Video Input") {}
    static zek::Class* getStaticClass() noexcept;
};

/** The configuration of a control device, named "Control Device" when new. */
class ControlDeviceConfiguration : public DeviceConfiguration
{
public:
    ControlDeviceConfiguration() : DeviceConfiguration ("Control Device") {}
    static zek::Class* getStaticClass() noexcept;
};

/** The configuration of a clock input, named "Clock Input" when new. */
class ClockInputConfiguration : public DeviceConfiguration
{
public:
    ClockInputConfiguration() : DeviceConfiguration ("Clock Input") {}
    static zek::Class* getStaticClass() noexcept;
};

/** The configuration of an audio device, built with its name. Abstract. */
class AudioDeviceConfiguration : public DeviceConfiguration
{
public:
    using DeviceConfiguration::DeviceConfiguration;
    static zek::Class* getStaticClass() noexcept;
};

/** The configuration of the audio input, named "Audio Input" when new. */
class AudioInputConfiguration : public AudioDeviceConfiguration
{
public:
    AudioInputConfiguration() : AudioDeviceConfiguration ("Audio Input") {}
    static zek::Class* getStaticClass() noexcept;
};

/** The configuration of the audio output, named "Audio Output" when new. */
class AudioOutputConfiguration : public AudioDeviceConfiguration
{
public:
    AudioOutputConfiguration() : AudioDeviceConfiguration ("Audio Output") {}
    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "DeviceNetworkSharingMode": its elements, in value order, with no labels. */
class DeviceNetworkSharingModeClass : public zek::EnumerationClassOf<DeviceNetworkSharingMode, DeviceNetworkSharingModeClass>
{ public: DeviceNetworkSharingModeClass(); };
/** The meta-class "DeviceConfiguration". */
class DeviceConfigurationClass : public zek::CppClassOf<DeviceConfiguration, DeviceConfigurationClass>
{ public: DeviceConfigurationClass(); };
/** The meta-class "VideoOutputDeviceConfiguration". */
class VideoOutputDeviceConfigurationClass : public zek::CppClassOf<VideoOutputDeviceConfiguration, VideoOutputDeviceConfigurationClass>
{
public:
    VideoOutputDeviceConfigurationClass();
    void declareVariables (zek::ExecutionContext& context) override;
};
/** The meta-class "VideoInputDeviceConfiguration". */
class VideoInputDeviceConfigurationClass : public zek::CppClassOf<VideoInputDeviceConfiguration, VideoInputDeviceConfigurationClass>
{ public: VideoInputDeviceConfigurationClass(); };
/** The meta-class "ControlDeviceConfiguration". */
class ControlDeviceConfigurationClass : public zek::CppClassOf<ControlDeviceConfiguration, ControlDeviceConfigurationClass>
{ public: ControlDeviceConfigurationClass(); };
/** The meta-class "ClockInputConfiguration". */
class ClockInputConfigurationClass : public zek::CppClassOf<ClockInputConfiguration, ClockInputConfigurationClass>
{ public: ClockInputConfigurationClass(); };
/** The meta-class "AudioDeviceConfiguration". */
class AudioDeviceConfigurationClass : public zek::CppClassOf<AudioDeviceConfiguration, AudioDeviceConfigurationClass>
{ public: AudioDeviceConfigurationClass(); };
/** The meta-class "AudioInputConfiguration". */
class AudioInputConfigurationClass : public zek::CppClassOf<AudioInputConfiguration, AudioInputConfigurationClass>
{ public: AudioInputConfigurationClass(); };
/** The meta-class "AudioOutputConfiguration". */
class AudioOutputConfigurationClass : public zek::CppClassOf<AudioOutputConfiguration, AudioOutputConfigurationClass>
{ public: AudioOutputConfigurationClass(); };

} // namespace palvo
