#pragma once

#include "Graphics/Type/GraphicsWindowConfiguration.h"
#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"
#include "PalvoSDK/Engine/Configuration/EngineGeneralConfiguration.h"
#include "PalvoSDK/Engine/Configuration/EngineNetworkConfiguration.h"
#include "Zek/Container/ObjectOwnedVector.h"

#include <memory>
#include <vector>

namespace palvo
{

//==============================================================================
/**
    The configuration of one engine, held as the engine's `configuration`: its general and network
    sections and the device configurations of what it runs. Variables, in order: general,
    builtinVideoOutputs (not editable, shown only when not empty), additionalVideoOutputs,
    graphicsWindows (GraphicsWindowConfiguration, not editable, "GPU Settings"), videoInputs,
    controlDevices (read from "controlInputs" in older configurations), audioInput ("Audio Input"),
    audioOutput ("Audio Output"), clockInputs and network. The device lists pass their elements'
    changes on as changes of the configuration.
    Setting general.outputStatus on the rendering thread switches every graphics window's output on
    (standby, active) or off (disabled). Changed by the user interface and by mirroring, read by the
    rendering thread; one thread at a time.
*/
class EngineConfiguration : public zek::Object
{
public:
    EngineConfiguration();
    ~EngineConfiguration() override;

    EngineGeneralConfiguration general;
    zek::OwnedVector<VideoOutputDeviceConfiguration> builtinVideoOutputs;
    zek::OwnedVector<VideoOutputDeviceConfiguration> additionalVideoOutputs;
    zek::OwnedVector<graphics::GraphicsWindowConfiguration> graphicsWindows;
    zek::OwnedVector<VideoInputDeviceConfiguration> videoInputs;
    zek::OwnedVector<ControlDeviceConfiguration> controlDevices;
    AudioInputConfiguration audioInput;
    AudioOutputConfiguration audioOutput;
    zek::OwnedVector<ClockInputConfiguration> clockInputs;
    EngineNetworkConfiguration network;

    /** The factory of the one builtin output ensureStandardVideoOutput keeps. */
    static constexpr const char* standardVideoOutputFactoryName = "Standard Video Output";

    /** One video output a project's pipeline mirrors: the machine it runs on and its name. */
    struct VideoOutputEntry
    {
        std::shared_ptr<RemoteMachineSelector> machine;
        juce::String name;
    };

    /** Every device configuration held: builtin and additional video outputs, video inputs, control
        devices, audio input, audio output, clock inputs. */
    std::vector<DeviceConfiguration*> collectDeviceConfigurations() const;
    /** The first device configuration whose device is device (and whose class inherits from cls when
        given), or null. */
    DeviceConfiguration* findDeviceConfigurationOfDevice (const Device& device, zek::Class* cls = nullptr) const;
    /** The first device configuration of that name (and of exactly that class when given), or null. */
    DeviceConfiguration* findDeviceConfigurationByName (const juce::String& name, zek::Class* cls = nullptr) const;
    /** The name of the first device configuration of device; empty when none. */
    juce::String getDeviceConfigurationName (const Device& device) const;
    /** The first graphics window configuration of that name, or null. */
    graphics::GraphicsWindowConfiguration* findGraphicsWindowConfiguration (const juce::String& name) const;

    /** The devices of the audio input and output, or null. */
    Device* getAudioInputDevice();
    Device* getAudioOutputDevice();

    /** Appends the builtin then the additional video outputs of configuration (never clears entries),
        each on the local machine, declaring both lists as dependencies. */
    static void collectVideoOutputs (EngineConfiguration& configuration, zek::VariableDependenciesDeclarator& declarator,
                                     std::vector<VideoOutputEntry>& entries);

    /** Keeps builtinVideoOutputs at exactly one standard video output, named name when it is made
        (through the enclosing engine's "Standard Video Output" factory; none without either). */
    void ensureStandardVideoOutput (const juce::String& name);

    /** "controlInputs" finds controlDevices, "currentCanvasUnit" the general section's; other
        names as Object. */
    zek::Object* findVariable (const juce::String& name) const override;
    /** builtinVideoOutputs is shown only when it is not empty; the others as Object. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** The registered meta-class, null while the library is not built. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "EngineConfiguration" (base "Object"). */
class EngineConfigurationClass : public zek::CppClassOf<EngineConfiguration, EngineConfigurationClass>
{
public:
    EngineConfigurationClass();
};

} // namespace palvo
