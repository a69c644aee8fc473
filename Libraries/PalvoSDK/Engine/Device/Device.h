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
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/View.h"
#include "Zek/Network/MessageProcessor.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <mutex>

namespace graphics { class GraphicsContext; }

namespace palvo
{

class Device;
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
/**
    The base of the objects through which a device is shared with other machines. A shared device
    kind brings a concrete class named after its device class with the suffix "Server", whose class
    attribute "deviceBaseClass" names the device class announced; Device::getServer makes it on
    demand. Abstract, no declared variables.

    Its device is its parent when that is a device, else its parent's parent (a device holds its
    server in an owned pointer). The hooks run on the rendering service's thread.
*/
class DeviceServer : public zek::Object
{
public:
    DeviceServer();

    /** The remote peers the device is shared with, in the order they came. While it holds at least
        one, the server is sharing (see variableChanged). */
    zek::Selection<zek::MessageProcessor> clients;

    /** True exactly while `clients` holds a peer (as seen from the rendering service's thread). */
    bool sharingActive = false;

    /** A change of `clients` made on the rendering service's thread starts sharing when the first
        client comes and stops it when the last goes; changes made elsewhere are left alone. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** A new Boolean set to true; the caller owns it. */
    virtual zek::Boolean* createTrueFlag();
    /** The first client came; device may be null when the server has no device. Nothing in the base. */
    virtual void startSharing (Device* /*device*/) {}
    /** The last client went; device may be null. Nothing in the base. */
    virtual void stopSharing (Device* /*device*/) {}
    /** Once per frame, before the device's own update, while the device is open. Nothing in the base. */
    virtual void update (Device& /*device*/, FrameInformation& /*frame*/) {}
    /** A mirroring message the device handled (after its views). Nothing in the base. */
    virtual void handleDeviceMessage (Device& /*device*/, zek::Message& /*message*/) {}

    /** Exports message once per client and hands the State to each client's queue, without origin,
        in selection order. A client that went is skipped. */
    void sendToClients (const zek::Message& message);

    /** The device this server shares: its parent, or its parent's parent, when that is a device;
        else null. */
    Device* findDevice() const;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    A device of the engine: the engine-side object of one piece of hardware or outside service. Its
    declared variables: `identifier` (owned DeviceIdentifier, read-only), `initialized` (Boolean,
    read-only, true from a successful open until the next close), `status` (SuccessStatus,
    read-only, success "Inactive" until the device publishes another) and `mute` (Boolean), the one
    base variable a device configuration keeps; every variable a device class declares after these is
    a setting kept in its configuration. Not declared: `ioChannel` (the channels it holds; the engine
    totals those of unmuted devices), `server` (the device server that shares it, made on demand by
    getServer) and `pendingStatus`.

    Life cycle, on the rendering service's thread: the engine makes the device, appends it to its
    list and calls openIfClosed, then processFrame once per frame, and closeIfOpen before the device
    leaves the list. Subclasses fill in the hooks open, close and update.

    Status: any thread may hand a status to setPendingStatus; it is published into `status` by the
    next frame step of an open device. A warning or error whose message changes on the rendering
    service's thread is written to the current execution context as "<name> <message>".

    Device kinds are the classes derived directly from Device (AudioDevice, ControlDevice,
    VideoInputDevice, VideoOutputDevice, ClockDevice, StorageDevice (StorageDevice.h)...). Abstract.
*/
class Device : public zek::Object
{
public:
    /** No identifier. */
    Device();
    /** With a clone of identifier (same class and values, no parent). */
    explicit Device (const DeviceIdentifier& identifier);

    zek::OwnedPointer<DeviceIdentifier> identifier;
    zek::Boolean initialized;
    zek::SuccessStatus status;
    zek::Boolean mute;
    IOChannelAssignment ioChannel;
    zek::OwnedPointer<DeviceServer> server;

    //==============================================================================
    /** The text of the identifier, else the friendly name of the device's class. */
    juce::String getName() const override;
    /** Writes a warning or error to the current execution context when the message of `status`
        changes on the rendering service's thread; nothing else. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The views first (as every object), then the server's handleDeviceMessage when there is one. */
    void handleMirroringMessage (zek::Message& message) override;

    /** Lets the device drive the rendering clock: sets seconds (and may set timeBase to its own
        frame rate) and returns true when it gives the time. False in the base. Rendering thread. */
    virtual bool getClockTime (double& seconds, VideoTimeBase& timeBase);
    /** What opening does for a kind of device; false (with `status` telling why) when it cannot.
        Called by openIfClosed only. True in the base. */
    virtual bool open();
    /** Releases what open took; runs while `initialized` is still true. Called by closeIfOpen
        only. Nothing in the base. */
    virtual void close();
    /** The device's per-frame work, while it is open. Called by processFrame only. Nothing in
        the base. */
    virtual void update (FrameInformation& frame);

    //==============================================================================
    /** Opens a closed device: when open succeeds, `initialized` becomes true (with change
        notification). A failed open leaves it closed. Rendering thread. */
    void openIfClosed();
    /** Closes an open device: close, then `initialized` false (with change notification). Nothing
        for a closed one. Rendering thread. */
    void closeIfOpen();
    /** closeIfOpen, then openIfClosed. Rendering thread. */
    void reopen();
    bool isOpen() const noexcept                    { return initialized.getValue(); }

    /** The per-frame step of an open device (nothing for a closed one): the server's update, the
        device's update, then the pending status published into `status` under the device lock
        (no notification when it did not change). Rendering thread. */
    void processFrame (FrameInformation& frame);

    /** Records newStatus as the status to publish at the next frame. Any thread; never notifies. */
    void setPendingStatus (const zek::SuccessStatus& newStatus);
    /** Publishes newStatus into `status` at once (with change notification, so the rendering
        thread reports it), and records it as pending so that the next frame keeps it. */
    void setStatus (const zek::SuccessStatus& newStatus);
    /** A copy of the pending status (success with an empty message until one is set). Any thread. */
    zek::SuccessStatus getPendingStatus() const;

    /** The device's server: made on first call from the class named after the device's class (or
        a base) with the suffix "Server", when that class exists, is not abstract and makes a
        DeviceServer. Null otherwise. Rendering thread. */
    DeviceServer* getServer();

    /** The device lock: re-entrant, it guards the pending status only. The frame step holds it while
        it publishes, so a device must not wait for the rendering thread while it holds it. */
    std::recursive_mutex& getLock() const noexcept  { return deviceLock; }

    /** The kind of a device class: the class among it and its bases whose base is "Device" (null for
        Device itself and for a class that does not derive from it). */
    static zek::Class* getKindClass (zek::Class* deviceClass);

    static zek::Class* getStaticClass() noexcept;

private:
    mutable std::recursive_mutex deviceLock;
    zek::SuccessStatus pendingStatus;   // no parent: written on any thread, it notifies nobody

    void initialiseMembers();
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
    25/1 by default), all read-only. Abstract: a concrete clock (from a plug-in) drives the rendering
    clock through Device::getClockTime. */
class ClockDevice : public Device
{
public:
    ClockDevice();

    zek::Seconds time;
    zek::Boolean playing;
    VideoTimeBase timeBase;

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
