#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/Engine/Device/AudioDeviceBufferSize.h"
#include "PalvoSDK/Engine/Device/AudioDeviceChannel.h"
#include "PalvoSDK/Engine/Device/AudioDeviceSampleRate.h"
#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"
#include "PalvoSDK/Tool/FramePerSecond.h"
#include "PalvoSDK/Tool/Function/SampledRealFunction.h"
#include "PalvoSDK/Type/VideoTimeBase.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/View.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace graphics { class GraphicsContext; }

namespace palvo
{

class DeviceConfiguration;
class Engine;
class FrameInformation;
class GraphicsRenderer;

//==============================================================================
/** Input and output channels in use: `allocated` and `consumed` (PositiveInteger). The engine
    totals its devices' channels in one. */
class IOChannelAssignment : public zek::Object
{
public:
    IOChannelAssignment();

    zek::PositiveInteger allocated;
    zek::PositiveInteger consumed;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The base of the objects through which a device is served to other machines: a shared device kind
    brings a class named after its device class with the suffix "Server", whose class attribute
    "deviceBaseClass" names the device class announced. Abstract, nothing of its own. */
class DeviceServer : public zek::Object
{
public:
    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    A device of the engine. Its declared variables: `identifier` (owned DeviceIdentifier, read-only),
    `initialized` (Boolean, read-only), `status` (SuccessStatus, read-only) and `mute` (Boolean), the
    one base variable a device configuration keeps; every variable a device class declares after
    these is a setting kept in its configuration. Not declared: `ioChannel` (the channels it holds;
    the engine totals those of unmuted devices) and `server` (the device server that shares it, when
    it has one).
    Device kinds are the classes derived directly from Device (AudioDevice, ControlDevice,
    VideoInputDevice, VideoOutputDevice, ClockDevice, StorageDevice (StorageDevice.h)...). Abstract;
    used on the rendering service's thread only.
*/
class Device : public zek::Object
{
public:
    Device();

    zek::OwnedPointer<DeviceIdentifier> identifier;
    zek::Boolean initialized;
    zek::SuccessStatus status;
    zek::Boolean mute;
    IOChannelAssignment ioChannel;
    zek::OwnedPointer<DeviceServer> server;

    /** The device's per-frame work; nothing in the base. */
    virtual void update (FrameInformation& /*frame*/) {}

    /** Opens a device that is not open; it is marked open (`initialized`) when opening succeeded.
        Whether it is open afterwards. */
    bool open();
    /** Closes an open device and marks it closed; nothing for one that is not open. */
    void close();
    bool isOpen() const noexcept                    { return initialized.getValue(); }

    /** The kind of a device class: the class among it and its bases whose base is "Device" (null for
        Device itself and for a class that does not derive from it). */
    static zek::Class* getKindClass (zek::Class* deviceClass);

    static zek::Class* getStaticClass() noexcept;

protected:
    /** What opening does for a kind of device; false (with `status` telling why) when it cannot. True
        in the base. */
    virtual bool openDevice()                       { return true; }
    /** Releases what openDevice took; nothing in the base. */
    virtual void closeDevice() {}
};

//==============================================================================
/**
    Makes the devices of one kind. Variables: `identifiers` (owned vector of DeviceIdentifier, the
    devices it can open as last enumerated) and `defaultIdentifier` (owned DeviceIdentifier, proposed
    for a new configuration). Concrete factories carry the class attributes "deviceClass" and
    "producesNullDevice". The engine finds the factory of an identifier by its `factory` text, which
    is the factory's name. Abstract.
*/
class DeviceFactory : public zek::Object
{
public:
    DeviceFactory();

    zek::OwnedVector<DeviceIdentifier> identifiers;
    zek::OwnedPointer<DeviceIdentifier> defaultIdentifier;

    /** The factory's name ("Standard Video Output"...), which identifiers' `factory` carries: by
        default the class name cut before its first "DeviceFactory" and split into capitalised words
        ("NullAudioDeviceFactory" gives "Null Audio"); empty when the class name has no "DeviceFactory". */
    virtual juce::String getFactoryName() const;
    /** Whether the factory's name equals name. */
    virtual bool hasName (const juce::String& name) const   { return getFactoryName() == name; }
    /** The factory's name. */
    juce::String getName() const override           { return getFactoryName(); }

    /** Prepares the factory for an engine; false with a message when it cannot work. True in the base. */
    virtual bool initialize (Engine& engine, juce::String& message);
    /** A new device for an identifier, or null. */
    virtual Device* createDevice (const DeviceIdentifier& identifier, graphics::GraphicsContext* context) = 0;
    /** Releases what initialize took; nothing in the base. */
    virtual void shutdown() {}

    /** Whether the factory keeps a list of the devices it could open (its `identifiers`); the
        engine refreshes such lists when its device configuration changes. False in the base. */
    virtual bool listsAvailableDevices() const  { return false; }
    /** Enumerates the devices it could open for engine into `identifiers`; nothing in the base. */
    virtual void refreshAvailableDevices (Engine& /*engine*/) {}
    /** Brings the outputs it drives in line with the engine's configuration (display modes and the
        like); nothing in the base. Rendering thread. */
    virtual void applyOutputsConfiguration() {}

    /** The class of the identifiers of its devices: the class attribute "deviceIdentifierClass",
        StringDeviceIdentifier when the class declares none. */
    zek::Class* getDeviceIdentifierClass();
    /** A new identifier for a configuration: a copy of `defaultIdentifier` when it is set, else a new
        object of the identifier class (its `factory` set to the factory's name); null when neither
        can be made. The caller owns it. */
    DeviceIdentifier* createDeviceIdentifier (const DeviceConfiguration& configuration);

    static zek::Class* getStaticClass() noexcept;
};

/**
    A factory of one device per identifier class. Its class attributes: `deviceIdentifierClass` (a
    class, StringDeviceIdentifier unless a subclass says otherwise), `deviceClass` (the class of the
    device it makes) and `deviceIdentifier` (the text of the one device's identifier, the factory's
    name when absent). It offers that one identifier and makes a device of `deviceClass` for it.
    Abstract; nothing declared of its own.
*/
class SingleDeviceFactory : public DeviceFactory
{
public:
    /** The one device's identifier: of the identifier class, its `factory` the factory's name and,
        for a StringDeviceIdentifier, its value the class attribute `deviceIdentifier`. Null when the
        identifier class makes no identifier. The caller owns it. */
    DeviceIdentifier* createSingleIdentifier();

    /** Offers the one identifier, in `identifiers` and as `defaultIdentifier`. */
    bool initialize (Engine& engine, juce::String& message) override;
    /** A new device of the class attribute `deviceClass` carrying a copy of identifier; null when
        the class is missing, abstract or not a device, or when identifier is not this factory's. */
    Device* createDevice (const DeviceIdentifier& identifier, graphics::GraphicsContext* context) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** A device that gives a time: `time` (Seconds), `playing` (Boolean) and `timeBase` (VideoTimeBase,
    25/1 by default), all read-only. Abstract. */
class ClockDevice : public Device
{
public:
    ClockDevice();

    zek::Seconds time;
    zek::Boolean playing;
    VideoTimeBase timeBase;

    /** The clock's current time and time base; false when it has none. The base answers its variables. */
    virtual bool getTime (double& seconds, VideoTimeBase& base);

    static zek::Class* getStaticClass() noexcept;
};

/**
    An audio device: the engine's window on one sound card. Its declared variables, after those of
    Device: `bufferSize` (AudioDeviceBufferSize) with its choices `availableBufferSizes` (owned
    PositiveInteger values, read-only), `sampleRate` (AudioDeviceSampleRate) with its choices
    `availableSampleRates` (owned Frequency values, read-only); `computeWaveformAndSpectrum` (Boolean, true);
    `inputChannels` and `outputChannels` (owned AudioDeviceChannel objects, read-only);
    `inputLatencyInSamples` and `outputLatencyInSamples` (PositiveInteger, read-only); `inputGain`
    and `outputGain` (Decibel factors, 1.0 by default). The concrete device fills the read-only ones
    when it opens the hardware. Abstract: StandardAudioDevice does the common work.
*/
class AudioDevice : public Device
{
public:
    AudioDevice();

    AudioDeviceBufferSize bufferSize;
    zek::OwnedVector<zek::PositiveInteger> availableBufferSizes;
    AudioDeviceSampleRate sampleRate;
    zek::OwnedVector<zek::Frequency> availableSampleRates;
    zek::Boolean computeWaveformAndSpectrum { true };
    zek::OwnedVector<AudioDeviceChannel> inputChannels;
    zek::OwnedVector<AudioDeviceChannel> outputChannels;
    zek::PositiveInteger inputLatencyInSamples;
    zek::PositiveInteger outputLatencyInSamples;
    zek::Decibel inputGain;
    zek::Decibel outputGain;

    /** Attaches a callback that the device does not own; it then receives every hardware buffer.
        Any thread. */
    virtual void addClient (AudioDeviceCallback* client) = 0;
    /** Detaches the first attachment of a callback; nothing when it is not attached. Any thread. */
    virtual void removeClient (AudioDeviceCallback* client) = 0;

    static zek::Class* getStaticClass() noexcept;
};

/**
    A device that receives or sends control events (MIDI instruments, MIDI files, lighting universes,
    tracking systems). Its declared variables, after those of Device: `messageHistorySize`
    (PositiveInteger, 256), the number of messages it keeps; `messageCountAndRate` (CountAndRate,
    read-only), the messages received and their rate; `lastReceivedMessage` (String, read-only);
    `inputMessageRateCurveHistorySize` (PositiveInteger, 256), the number of samples of
    `inputMessageRateCurve` (SampledRealFunction, read-only), the rate of the messages received; and
    `logMessages` (Boolean, false), whether each message received is written to the log. Abstract;
    used on the rendering service's thread.
*/
class ControlDevice : public Device
{
public:
    ControlDevice();

    zek::PositiveInteger messageHistorySize { 256 };
    CountAndRate messageCountAndRate;
    zek::StringObject lastReceivedMessage;
    zek::PositiveInteger inputMessageRateCurveHistorySize { 256 };
    SampledRealFunction inputMessageRateCurve;
    zek::Boolean logMessages;

    static zek::Class* getStaticClass() noexcept;
};

/** A view of control devices: every control event a device posts to its views (a message of the
    class ControlEventMessage or one derived from it) is passed to
    controlEventReceived; other messages are not. */
class ControlDeviceView : public zek::View
{
public:
    void messageReceived (zek::Object& device, zek::Message& message) override;

    /** One control event of device; nothing in the base. On the thread that delivers the device's
        messages to its views. */
    virtual void controlEventReceived (zek::Object& /*device*/, zek::Message& /*event*/) {}

    /** Whether message is a control event. */
    static bool isControlEvent (zek::Message& message);
};

//==============================================================================
/** The meta-class "IOChannelAssignment". */
class IOChannelAssignmentClass : public zek::CppClassOf<IOChannelAssignment, IOChannelAssignmentClass>
{ public: IOChannelAssignmentClass(); };
/** The meta-class "Device". */
class DeviceClass : public zek::CppClassOf<Device, DeviceClass>
{ public: DeviceClass(); };
/** The meta-class "DeviceFactory". */
class DeviceFactoryClass : public zek::CppClassOf<DeviceFactory, DeviceFactoryClass>
{ public: DeviceFactoryClass(); };
/** The meta-class "SingleDeviceFactory" (abstract; class attribute deviceIdentifierClass =
    StringDeviceIdentifier). */
class SingleDeviceFactoryClass : public zek::CppClassOf<SingleDeviceFactory, SingleDeviceFactoryClass>
{ public: SingleDeviceFactoryClass(); };
/** The meta-class "DeviceServer". */
class DeviceServerClass : public zek::CppClassOf<DeviceServer, DeviceServerClass>
{ public: DeviceServerClass(); };
/** The meta-class "ClockDevice". */
class ClockDeviceClass : public zek::CppClassOf<ClockDevice, ClockDeviceClass>
{ public: ClockDeviceClass(); };
/** The meta-class "AudioDevice". */
class AudioDeviceClass : public zek::CppClassOf<AudioDevice, AudioDeviceClass>
{ public: AudioDeviceClass(); };
/** The meta-class "ControlDevice". */
class ControlDeviceClass : public zek::CppClassOf<ControlDevice, ControlDeviceClass>
{ public: ControlDeviceClass(); };

} // namespace palvo
