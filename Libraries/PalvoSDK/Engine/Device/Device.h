#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/Engine/Device/AudioDeviceBufferSize.h"
#include "PalvoSDK/Engine/Device/AudioDeviceChannel.h"
#include "PalvoSDK/Engine/Device/AudioDeviceSampleRate.h"
#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"
#include "PalvoSDK/Element/FramePerSecond.h"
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

#include <memory>
#include <mutex>

namespace graphics { class GraphicsContext; }

namespace palvo
{

class ControlEventMessage;
class ControllerIdentifier;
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
    Knows one kind of device: names the kind, lists the identifiers of the devices of that kind that
    are available now, makes identifiers and creates a device for an identifier. Declared variables:
    `identifiers` (owned vector of DeviceIdentifier: what the last enumeration found, in the order
    the factory listed them) and `defaultIdentifier` (owned DeviceIdentifier: the identifier of a new
    configuration of this kind, empty unless the factory sets it).

    A concrete factory class declares the class attributes "deviceClass" (the class of its devices),
    "deviceIdentifierClass" (the class of the identifiers it makes and accepts) and, for a single
    device factory, "deviceIdentifier" (the State text of its one identifier's value).

    The engine makes one of every concrete factory class when it starts, finds the factory of an
    identifier through isNamed and its `factory` text, and asks it for the device. Abstract; used on
    the rendering service's thread.
*/
class DeviceFactory : public zek::Object
{
public:
    DeviceFactory();

    zek::OwnedVector<DeviceIdentifier> identifiers;
    zek::OwnedPointer<DeviceIdentifier> defaultIdentifier;

    /** The getDeviceTypeName. */
    juce::String getName() const override           { return getDeviceTypeName(); }

    /** The kind's name, which identifiers' `factory` holds: the class name up to its first
        "DeviceFactory", split into capitalised words ("AlphaBetaDeviceFactory" gives "Alpha Beta");
        empty when the class name has no "DeviceFactory". */
    virtual juce::String getDeviceTypeName() const;
    /** Whether name equals getDeviceTypeName. */
    virtual bool isNamed (const juce::String& name) const;
    /** Whether the factory lists its devices (enumerate); the engine refreshes only those. False. */
    virtual bool enumeratesDevices() const;
    /** A new identifier for a configuration of this kind, which the caller owns: a clone of
        `defaultIdentifier` when it holds one, else a new object of the class attribute
        "deviceIdentifierClass" made under parent, whose `factory` is getDeviceTypeName; null when
        that class is missing or abstract. */
    virtual DeviceIdentifier* createIdentifier (zek::Object* parent);
    /** Prepares the factory for engine; false with errorText when it cannot work. True here. */
    virtual bool initialize (Engine& engine, juce::String& errorText);
    /** Brings the outputs the factory drives in line with the engine's configuration; the engine
        calls it on "Vantor Video Output" after each refresh of its devices. Nothing here. */
    virtual void applyOutputsConfiguration();
    /** Releases what initialize took; the engine calls it when it stops. Nothing here. */
    virtual void shutdown();
    /** Appends to list a new identifier for each device of this kind available now; false with
        errorText when the enumeration failed (list then holds what it found). The base lists
        nothing and fails: it is only called when enumeratesDevices is true. */
    virtual bool enumerate (Engine& engine, juce::OwnedArray<DeviceIdentifier>& list, juce::String& errorText);
    /** A new device without parent for identifier, which the caller owns, carrying a clone of it;
        video outputs also get context. Null when identifier is not of the accepted class (that of
        `defaultIdentifier`, else "deviceIdentifierClass"), or "deviceClass" is missing, abstract or
        makes no device. The device is neither opened nor listed. */
    virtual Device* createDevice (const DeviceIdentifier& identifier, graphics::GraphicsContext* context);

    /** Enumerates into a new list (a failure is written as an error to the current execution
        context, and what was found is kept) and publishes it in `identifiers`, with one change
        notification, unless it equals them element by element. */
    void refreshEnumeration (Engine& engine);
    /** Runs enumerate and discards what it found; its result. */
    bool probeEnumeration (Engine& engine);

    /** The class named by the class attribute name of the factory's class, or null. */
    zek::Class* getClassAttributeClass (const juce::String& name) const;

    static zek::Class* getStaticClass() noexcept;
};

/**
    The factory of a kind of which exactly one device exists (a virtual port, a built-in player). Its
    class attribute "deviceIdentifierClass" is StringDeviceIdentifier; its one identifier has the
    type name as `factory` and the class attribute "deviceIdentifier" (State text) as `value`, the
    type name when that is empty. Abstract; nothing declared of its own.
*/
class SingleDeviceFactory : public DeviceFactory
{
public:
    /** True. */
    bool enumeratesDevices() const override;
    /** The base's initialize, then, when it succeeded, ensureDefaultIdentifier. */
    bool initialize (Engine& engine, juce::String& errorText) override;
    /** ensureDefaultIdentifier, then appends a clone of `defaultIdentifier`; true. */
    bool enumerate (Engine& engine, juce::OwnedArray<DeviceIdentifier>& list, juce::String& errorText) override;

    /** Makes `defaultIdentifier` (with change notification) when it is empty; never replaces it. */
    void ensureDefaultIdentifier();

    static zek::Class* getStaticClass() noexcept;
};

class CueTransportLookAhead;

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

    /** What the clock predicts of its own time, for the transports it drives; null here (a
        concrete clock that can predict overrides it). Owned by the device. */
    virtual CueTransportLookAhead* getLookAheadSource()       { return nullptr; }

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
    A device that delivers controller events (MIDI instruments, MIDI files, lighting universes,
    tracking systems). Its declared variables, after those of Device: `messageHistorySize`
    (PositiveInteger, 256), the number of message intervals the rate and variance cover;
    `messageCountAndRate` (CountAndRate, read-only), the messages since construction, their rate and
    the variance of their intervals; `lastReceivedMessage` (String, read-only), "identifier = value"
    of the last event published; `inputMessageRateCurveHistorySize` (PositiveInteger, 256), the
    number of intervals kept in `inputMessageRateCurve` (SampledRealFunction, read-only), oldest
    first; and `logMessages` (Boolean, false), one information line per frame that publishes.

    The road of an event: the concrete device's input thread calls pushEvents, which queues clones of
    the pairs under the control lock (merging them into a pending event of an equal identifier when
    canMergeEvents says so); once per frame update takes the queue and sends each event as a
    ControlEventMessage to the rendering service, whose execution hands it to the device's views
    (ControlDeviceView), its server and the remote copies. Abstract.
*/
class ControlDevice : public Device
{
public:
    ControlDevice();
    ~ControlDevice() override;

    zek::PositiveInteger messageHistorySize { 256 };
    CountAndRate messageCountAndRate;
    zek::StringObject lastReceivedMessage;
    zek::PositiveInteger inputMessageRateCurveHistorySize { 256 };
    SampledRealFunction inputMessageRateCurve;
    zek::Boolean logMessages;

    /** The most events that wait for a frame (as while the device is closed); beyond it the oldest
        is dropped, and the first drop is reported once as a warning. */
    static constexpr int maxPendingEvents = 65536;

    //==============================================================================
    /** The class named by the class attribute "controllerIdentifier" of the device's class; null
        when it declares none. */
    virtual zek::Class* getControllerIdentifierClass() const;
    /** Whether an event may update a pending event of an equal identifier in place of queuing after
        it. Called under the control lock, on the input thread. False here. */
    virtual bool canMergeEvents (const ControllerIdentifier& identifier, const zek::Object& value, double time) const;
    /** Drives one controller of the device (a DMX or MIDI output); false when it cannot. False here. */
    virtual bool sendEvent (const ControllerIdentifier& identifier, const zek::Object& value);
    /** sendEvent for each pair in order, stopping at the first false; true when all succeeded (and
        for count 0). */
    virtual bool sendEvents (const ControllerIdentifier* const* identifiers, const zek::Object* const* values, int count);

    //==============================================================================
    /** Queues count events that arrived together, as one message: the device keeps clones, the
        caller keeps what it passed. A null identifier or value skips its pair. Any thread. */
    void pushEvents (const ControllerIdentifier* const* identifiers, const zek::Object* const* values, int count);
    /** pushEvents with one pair. Any thread. */
    void pushEvent (const ControllerIdentifier& identifier, const zek::Object& value);

    /** The number of events waiting for the next frame. Any thread. */
    int getNumPendingEvents() const;
    /** The number of events dropped because the queue was full, since construction. Any thread. */
    juce::int64 getNumDroppedEvents() const;

    /** The control lock: re-entrant, distinct from the device lock; it guards the pending events,
        the message statistics and the interval history. */
    std::recursive_mutex& getControlLock() const noexcept   { return controlLock; }

    //==============================================================================
    /** Publishes the frame's events: takes the queue, resets the statistics after 3 s of silence,
        publishes `messageCountAndRate` and `inputMessageRateCurve`, then, unless `mute`, logs and
        sends a ControlEventMessage per event to the current service and sets `lastReceivedMessage`. */
    void update (FrameInformation& frame) override;
    /** The base's close inside an execution section naming the device and its message count. */
    void close() override;
    /** The views and the server (as every device), then, on the rendering service's thread, the
        rendering object space's remote mirrors. */
    void handleMirroringMessage (zek::Message& message) override;

    static zek::Class* getStaticClass() noexcept;

protected:
    /** The time of events pushed now, in seconds: EventClock's milliseconds / 1000, which read as
        JUCE's high-resolution millisecond counter, the clock of the frame time. Any thread. */
    virtual double getEventTime() const;

private:
    struct PendingEvent;
    struct PendingQueue;

    mutable std::recursive_mutex controlLock;
    std::unique_ptr<PendingQueue> pending;
};

/** A listener of control devices: every ControlEventMessage a device hands its views comes to
    controlEventReceived; other messages are ignored. */
class ControlDeviceView : public zek::View
{
public:
    void messageReceived (zek::Object& device, zek::Message& message) override;

    /** One event of the device the view is attached to; nothing here. On the thread that executes
        the device's messages (the rendering service's). */
    virtual void controlEventReceived (ControlEventMessage& message);

    /** Whether message is a ControlEventMessage (or of a class derived from it). */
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
