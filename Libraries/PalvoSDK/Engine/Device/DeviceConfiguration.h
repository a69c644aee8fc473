#pragma once

#include "PalvoSDK/Engine/Device/Device.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"
#include "Zek/Atomic/ConfigurableString.h"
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
    DeviceIdentifier, naming the factory; changes inside it are changes of the configuration),
    `devicePointer` (weak pointer to the device bound to it, read-only), `networkSharing`
    (DeviceNetworkSharingMode, "none" by default, currentSession for a configuration built in code)
    and `deviceVariables` (State, not editable: a snapshot of the device's own settings).

    While a device is bound, the configuration observes it and the engine's `devices` vector: every
    change of a device setting (a variable that is not read-only) refreshes the snapshot at once, and
    a device added to or removed from the engine rebinds it. The engine, creating the device of a
    configuration, calls updateDevicePointer, then saveDeviceVariables (device, true) when
    needsDeviceVariablesSnapshot, then loadDeviceVariables, then opens the device.

    Abstract; its kinds are built with their name. Used on the thread that owns the engine
    configuration (the rendering service's inside an engine).
*/
class DeviceConfiguration : public zek::NameableObject,
                            public zek::View
{
public:
    explicit DeviceConfiguration (const juce::String& initialName = {});
    ~DeviceConfiguration() override;

    zek::OwnedPointer<DeviceIdentifier> deviceIdentifier;
    zek::WeakPointer<Device> devicePointer;
    DeviceNetworkSharingMode networkSharing;
    zek::StateObject deviceVariables;

    /** Binds `devicePointer` (notifying) to the device of the configuration's engine whose identifier
        equals `deviceIdentifier`, and returns it; null (and nothing reported) without an engine, an
        identifier or such a device. */
    Device* updateDevicePointer();
    /** The bound device, bound again first when `devicePointer` does not resolve. Null when none. */
    Device* getDevicePointer();

    /** Stores in `deviceVariables` (notifying) a snapshot of device's settings: its `mute` (the
        default instance's with fromDefaults, so that a first snapshot holds no base setting), then
        every variable its class declares beyond those of Device; values equal to their defaults are
        left out. */
    void saveDeviceVariables (Device& device, bool fromDefaults);
    /** Whether device's class declares settings beyond those of Device while no snapshot is held. */
    bool needsDeviceVariablesSnapshot (Device& device) const;
    /** Writes the snapshot back into device's settings. True at once for a device without settings
        of its own; false without a snapshot, or when an entry failed to load. An entry that names
        no setting (an unknown name, or a read-only or base variable other than `mute`) is skipped
        with a warning to the current execution context. */
    bool loadDeviceVariables (Device& device);

    //==============================================================================
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    void attachVariables() override;
    void detachVariablesFromSpace() override;
    /** `deviceVariables` is not editable; the others as usual. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** `networkSharing` is hidden without an identifier, and for a bound device whose class has no
        concrete associated "Server" class (no way to share it); the others as usual. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    bool areChangesAtomic() const override          { return true; }

    /** The bound device or the engine's devices vector changed. */
    void objectChanged (zek::Object& object, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;

private:
    /** Observes the engine's devices vector alone, then the bound device when there is one. */
    void observeEngineAndDevice();

    bool destroying = false;
};

/** The configuration of a video output, named "Video Output" when new and shared with the current
    session by default. A State saved by a version with more variables loads without warnings: its
    unknown entries are skipped. */
class VideoOutputDeviceConfiguration : public DeviceConfiguration
{
public:
    VideoOutputDeviceConfiguration() : DeviceConfiguration ("Video Output") {}

    /** Unknown names are skipped and count as loaded; known ones load as usual. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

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
/**
    The name of one of the engine's graphics windows, chosen among "<No Output>" and the names of the
    engine configuration's `graphicsWindows`, in order ("<No Output>" alone without an engine).
*/
class GraphicsWindowChoice : public zek::ConfigurableString
{
public:
    GraphicsWindowChoice() = default;
    explicit GraphicsWindowChoice (const juce::String& text) : ConfigurableString (text) {}

    /** The choice that designates no window. */
    static constexpr const char* noOutput = "<No Output>";

    void getChoices (juce::StringArray& choices) const override;
    /** Whether the value designates no window: empty or "<No Output>". */
    bool isNoOutput() const;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "GraphicsWindowChoice" (base "ConfigurableString"). */
class GraphicsWindowChoiceClass : public zek::CppClassOf<GraphicsWindowChoice, GraphicsWindowChoiceClass>
{ public: GraphicsWindowChoiceClass(); };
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
