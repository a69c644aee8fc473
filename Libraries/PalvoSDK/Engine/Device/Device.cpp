/*
 * Runs the life cycle of devices, creates them through factories, shares them through servers and
 * carries control input from input threads into frames. In each frame processFrame updates the
 * server, then the device, and last publishes the status that was left pending. pushEvents queues
 * control events under controlLock, merging them where the device allows it; update takes the
 * whole queue and sends the events as messages, which reach the device again through
 * handleMirroringMessage. Factories publish identifiers and put a clone of the given one into each
 * device they create.
 */
#include "PalvoSDK/Engine/Device/Device.h"

#include "PalvoSDK/Engine/Device/ControlEventMessage.h"
#include "PalvoSDK/Engine/Device/EventClock.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Type/IntervalStatistics.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/StateCodecSupport.h"
#include "Zek/Network/Message.h"
#include "Zek/Network/Service.h"
#include "Zek/Pointer/ObjectSpace.h"
#include "Zek/Pointer/ObjectSpaceMirroring.h"

#include <atomic>
#include <deque>
#include <vector>

namespace palvo
{

IOChannelAssignment::IOChannelAssignment()
{
    allocated.setParent (this);
    consumed.setParent (this);
}

Device::Device()
{
    initialiseMembers();
}

Device::Device (const DeviceIdentifier& deviceIdentifier)
{
    initialiseMembers();
    // The device keeps a clone, so the caller's identifier need not outlive this call.
    identifier.set (dynamic_cast<DeviceIdentifier*> (deviceIdentifier.clone (nullptr)), false);
}

void Device::initialiseMembers()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &identifier, &initialized, &status, &mute, &ioChannel, &server })
        variable->setParent (this);

    status.setSuccess ("Inactive");
}

juce::String Device::getName() const
{
    if (auto* own = identifier.get())
        return own->toString();

    return getClassFriendlyName();
}

void Device::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // The state is set before the message, so a new message is reported with its own state; a
    // state that changes under the same message is not reported again.
    if (&variable != &status || &changedObject != &status.message)
        return;

    // A success, an empty message or an instance outside the rendering service reports nothing, so
    // the execution context is asked for only when there is something to say.
    if (status.isSuccess() || status.getMessage().isEmpty() || ! isRunningInRenderingService())
        return;

    auto& context = zek::getCurrentExecutionContext();
    const auto text = getName() + " " + status.getMessage();

    if (status.isWarning())
        context.warning (text);
    else if (status.isError())
        context.error (text);
}

void Device::handleMirroringMessage (zek::Message& message)
{
    zek::Object::handleMirroringMessage (message);

    // Reads the pointer instead of calling getServer, so that an incoming message does not create
    // a server.
    if (auto* own = server.get())
        own->handleDeviceMessage (*this, message);
}

bool Device::getClockTime (double&, VideoTimeBase&)
{
    // Both outputs stay untouched, so a caller may use them only after a true result.
    return false;
}

bool Device::open()
{
    return true;
}

void Device::close()
{
}

void Device::update (FrameInformation&)
{
}

void Device::openIfClosed()
{
    // `initialized` is raised after open has returned true; a failed open leaves it as it was.
    if (! isOpen() && open())
        initialized.setValue (true);
}

void Device::closeIfOpen()
{
    if (! isOpen())
        return;

    // The device closes first and the flag falls after it, so code that sees `initialized` turn
    // false finds close already done.
    close();
    initialized.setValue (false);
}

void Device::reopen()
{
    // On a closed device this call does nothing, so reopen then simply opens it. If open fails,
    // the device stays closed.
    closeIfOpen();
    openIfClosed();
}

void Device::processFrame (FrameInformation& frame)
{
    if (! isOpen())
        return;

    // The server's update comes before the device's own, and both run before this method takes
    // deviceLock, so neither holds up a thread that leaves a status.
    if (auto* own = server.get())
        own->update (*this, frame);

    update (frame);

    // set() compares state and message first: an unchanged pending status notifies nobody.
    const std::lock_guard<std::recursive_mutex> lock (deviceLock);
    // A status left by setPendingStatus reaches variableChanged here, on the thread that runs the
    // frame and with deviceLock held. The mutex is recursive, so what runs in response may call
    // getPendingStatus or setPendingStatus.
    status.set (pendingStatus.getState(), pendingStatus.getMessage());
}

void Device::setPendingStatus (const zek::SuccessStatus& newStatus)
{
    const std::lock_guard<std::recursive_mutex> lock (deviceLock);

    // `status` itself is not touched, so nothing that listens to it runs on the calling thread;
    // the next processFrame of an open device publishes the change. The address test skips copying
    // the pending status onto itself.
    if (&newStatus != &pendingStatus)
        pendingStatus.set (newStatus.getState(), newStatus.getMessage());
}

void Device::setStatus (const zek::SuccessStatus& newStatus)
{
    // Read first: newStatus may be this device's own status, which the first set changes.
    juce::int64 newState;
    juce::String newMessage;

    {
        const std::lock_guard<std::recursive_mutex> lock (deviceLock);
        newState = newStatus.getState();
        newMessage = newStatus.getMessage();
    }

    // The lock above is released by now, so the reactions to this change run without this method
    // holding deviceLock.
    status.set (newState, newMessage);

    const std::lock_guard<std::recursive_mutex> lock (deviceLock);
    // The pending copy has to follow, else the next processFrame would put the older pending
    // status back over this one.
    pendingStatus.set (newState, newMessage);
}

zek::SuccessStatus Device::getPendingStatus() const
{
    const std::lock_guard<std::recursive_mutex> lock (deviceLock);
    // The copy is built under the lock, so the caller can read it while other threads go on
    // changing the original.
    return zek::SuccessStatus ((int) pendingStatus.getState(), pendingStatus.getMessage());
}

DeviceServer* Device::getServer()
{
    if (auto* own = server.get())
        return own;

    auto* cls = getClass();
    auto* serverClass = cls != nullptr ? cls->findAssociatedClass ("Server") : nullptr;

    // No server class, or one that cannot be instantiated, means that this kind of device is not
    // shared. Callers must expect null.
    if (serverClass == nullptr || serverClass->isAbstract())
        return nullptr;

    std::unique_ptr<zek::Object> created (serverClass->createObject());

    // A class that happens to carry the name but is no server makes none.
    if (dynamic_cast<DeviceServer*> (created.get()) == nullptr)
        return nullptr;

    // Ownership moves from created to `server` here; later calls return this same object.
    server.set (static_cast<DeviceServer*> (created.release()), true);
    return server.get();
}

zek::Class* Device::getKindClass (zek::Class* deviceClass)
{
    auto* device = getStaticClass();

    // Device itself has no kind, so it is turned away together with null and with classes outside
    // its tree.
    if (device == nullptr || deviceClass == nullptr || deviceClass == device || ! deviceClass->inheritsFrom (device))
        return nullptr;

    // Climbs the declared bases to the class directly below Device: a class derived from
    // AudioDevice answers AudioDevice, and AudioDevice answers itself.
    for (auto* cls = deviceClass; cls != nullptr; cls = cls->getDeclaredBaseClass())
        if (cls->getDeclaredBaseClass() == device)
            return cls;

    return nullptr;
}

DeviceFactory::DeviceFactory()
{
    identifiers.setParent (this);
    defaultIdentifier.setParent (this);
}

juce::String DeviceFactory::getDeviceTypeName() const
{
    const auto className = getClassName();
    const auto end = className.indexOf ("DeviceFactory");
    // A class name such as "AbcDeviceFactory" gives end = 3, so "Abc" goes on to makeFriendlyName;
    // a class name without "DeviceFactory" gives an empty type name.
    return end < 0 ? juce::String() : zek::makeFriendlyName (className.substring (0, end), true);
}

bool DeviceFactory::isNamed (const juce::String& name) const
{
    return name == getDeviceTypeName();
}

bool DeviceFactory::enumeratesDevices() const
{
    return false;
}

zek::Class* DeviceFactory::getClassAttributeClass (const juce::String& name) const
{
    auto* cls = const_cast<DeviceFactory*> (this)->getClass();
    return cls != nullptr ? cls->getClassAttribute (name, nullptr) : nullptr;
}

DeviceIdentifier* DeviceFactory::createIdentifier (zek::Object* parent)
{
    // A default identifier takes precedence over the class attribute: callers get a clone of it,
    // with whatever it already holds.
    if (auto* prototype = defaultIdentifier.get())
        return dynamic_cast<DeviceIdentifier*> (prototype->clone (parent));

    auto* identifierClass = getClassAttributeClass ("deviceIdentifierClass");

    if (identifierClass == nullptr || identifierClass->isAbstract())
        return nullptr;

    std::unique_ptr<zek::Object> created (identifierClass->createObject (parent));
    auto* result = dynamic_cast<DeviceIdentifier*> (created.get());

    if (result == nullptr)
        return nullptr;

    // This is the text that isNamed of the same factory compares with, so the identifier can be
    // matched to its factory again. It is set before the caller sees the object, hence without
    // notification.
    result->factory.set (getDeviceTypeName(), zek::Notify::no);
    // Up to this point created would free the object on an early return; from here the returned
    // pointer is the only result.
    created.release();
    return result;
}

bool DeviceFactory::initialize (Engine&, juce::String&)
{
    return true;
}

void DeviceFactory::applyOutputsConfiguration() {}
void DeviceFactory::shutdown() {}

// Goes with enumeratesDevices answering false: a factory that lists devices overrides both, as
// SingleDeviceFactory does.
bool DeviceFactory::enumerate (Engine&, juce::OwnedArray<DeviceIdentifier>&, juce::String& errorText)
{
    errorText = "The device type " + getDeviceTypeName() + " does not list its devices";
    return false;
}

// Returns null when the identifier is not of the accepted class or when no concrete device class
// is declared; otherwise the caller owns the new device.
Device* DeviceFactory::createDevice (const DeviceIdentifier& identifier, graphics::GraphicsContext* graphicsContext)
{
    // The accepted class is found in the same order as in createIdentifier, default identifier
    // first, so the identifiers made there are accepted here.
    auto* acceptedClass = defaultIdentifier.get() != nullptr ? defaultIdentifier.get()->getClass()
                                                             : getClassAttributeClass ("deviceIdentifierClass");
    auto* givenClass = const_cast<DeviceIdentifier&> (identifier).getClass();

    if (acceptedClass == nullptr || givenClass == nullptr || ! givenClass->inheritsFrom (acceptedClass))
        return nullptr;

    auto* deviceClass = getClassAttributeClass ("deviceClass");

    if (deviceClass == nullptr || deviceClass->isAbstract())
        return nullptr;

    std::unique_ptr<zek::Object> created (deviceClass->createObject());
    auto* device = dynamic_cast<Device*> (created.get());

    if (device == nullptr)
        return nullptr;

    // The device gets its own clone, so the given identifier may change or go away afterwards.
    device->identifier.set (dynamic_cast<DeviceIdentifier*> (identifier.clone (nullptr)), true);

    // A video output draws with the context it was made for.
    if (auto* output = dynamic_cast<VideoOutputDevice*> (device))
        output->setGraphicsContext (graphicsContext);

    created.release();
    return device;
}

void DeviceFactory::refreshEnumeration (Engine& engine)
{
    juce::OwnedArray<DeviceIdentifier> found;
    juce::String errorText;

    // A failure is reported but does not end the refresh: whatever found holds, even nothing,
    // replaces the published list if it differs.
    if (! enumerate (engine, found, errorText))
        zek::getCurrentExecutionContext().error (errorText);

    const auto unchanged = [&]
    {
        // The lists are compared position by position, so the same identifiers in another order
        // count as a change.
        if (found.size() != identifiers.getNumElements())
            return false;

        for (int i = 0; i < found.size(); ++i)
        {
            auto* published = identifiers.getElement (i);

            if (published == nullptr || found[i] == nullptr || ! published->equals (*found[i]))
                return false;
        }

        return true;
    };

    // Leaving early keeps the published identifier objects, so pointers to them survive a refresh
    // that finds nothing new.
    if (unchanged())
        return;

    std::vector<zek::Object*> elements (found.begin(), found.end());

    // Passing false empties the array without deleting its objects. Their pointers were copied to
    // elements first, and the owned vector receives them in the next call; with true it would
    // receive deleted objects.
    found.clearQuick (false);
    identifiers.setElements (elements, true);
}

bool DeviceFactory::probeEnumeration (Engine& engine)
{
    juce::OwnedArray<DeviceIdentifier> found;
    juce::String errorText;
    // The list and the error text are dropped on return: only the success counts, and the
    // published identifiers stay as they are.
    return enumerate (engine, found, errorText);
}

//==============================================================================
bool SingleDeviceFactory::enumeratesDevices() const
{
    return true;
}

bool SingleDeviceFactory::initialize (Engine& engine, juce::String& errorText)
{
    const auto result = DeviceFactory::initialize (engine, errorText);

    // The identifier is prepared only after the base has succeeded, so a failed initialization
    // leaves none behind.
    if (result)
        ensureDefaultIdentifier();

    return result;
}

bool SingleDeviceFactory::enumerate (Engine&, juce::OwnedArray<DeviceIdentifier>& list, juce::String&)
{
    // Repeated here so that the one device is listed even when initialize has not run; an
    // identifier already present is kept.
    ensureDefaultIdentifier();

    if (auto* identifier = defaultIdentifier.get())
        list.add (dynamic_cast<DeviceIdentifier*> (identifier->clone (nullptr)));

    return true;
}

void SingleDeviceFactory::ensureDefaultIdentifier()
{
    if (defaultIdentifier.get() != nullptr)
        return;

    const auto typeName = getDeviceTypeName();
    auto* cls = getClass();
    auto valueText = cls != nullptr ? cls->getStringAttribute ("deviceIdentifier", {}) : juce::String();

    // Without a `deviceIdentifier` attribute the type name serves both as the factory name and as
    // the value.
    if (valueText.isEmpty())
        valueText = typeName;

    auto* made = new StringDeviceIdentifier();
    made->factory.set (typeName, zek::Notify::no);
    made->value.set (valueText, zek::Notify::no);
    // Both texts were written silently before this call, so whoever reacts to the new default
    // identifier sees it complete.
    defaultIdentifier.set (made, true);
}

//==============================================================================
ClockDevice::ClockDevice() : timeBase (25, 1)
{
    // The starting time base of 25 over 1 is set by the constructor and declared once more as the
    // default in ClockDeviceClass.
    for (auto* variable : std::initializer_list<zek::Object*> { &time, &playing, &timeBase })
        variable->setParent (this);
}

AudioDevice::AudioDevice()
{
    // With the device as parent, AudioDeviceSampleRate can get from `sampleRate` to its siblings;
    // without it, the rate would offer no choices.
    for (auto* variable : std::initializer_list<zek::Object*> { &bufferSize, &availableBufferSizes, &sampleRate, &availableSampleRates, &computeWaveformAndSpectrum,
                                                               &inputChannels, &outputChannels, &inputLatencyInSamples,
                                                               &outputLatencyInSamples, &inputGain, &outputGain })
        variable->setParent (this);
}

//==============================================================================
struct ControlDevice::PendingEvent
{
    // In seconds, as getEventTime returns it; a merge moves it to the time of the newer event.
    double time = 0.0;
    std::unique_ptr<ControllerIdentifier> identifier;
    std::unique_ptr<zek::Object> value;
    // The class, the key and the key flag are kept from the push, so that merging and reindexing
    // need not ask the identifier again.
    zek::Class* identifierClass = nullptr;
    juce::uint64 key = 0;
    bool hasKey = false;
};

// Holds the waiting events of a control device and the timing of their arrival. It has no lock of
// its own: ControlDevice holds controlLock around each use except for the atomic numPending.
// Events enter at the back through append and leave together through take.
struct ControlDevice::PendingQueue
{
    /** Where the pending event of each keyed controller sits: (identifier class, merge key) to the
        event's sequence number, in an open-addressed table of a power-of-two size. Clearing is one
        increment of the generation that the slots are stamped with, so a frame does not pay for the
        slots of the one before. */
    class PendingEventIndex
    {
    public:
        /** The sequence number recorded for (cls, key), or null. */
        const juce::uint64* find (zek::Class* cls, juce::uint64 key) const noexcept
        {
            // This also covers the time before the first set, when slots is empty and there is no
            // slot 0 to look at.
            if (numUsed == 0)
                return nullptr;

            for (auto i = slotOf (cls, key);; i = (i + 1) & mask)
            {
                auto& slot = slots[i];

                // A slot with another stamp counts as free and ends the search. That holds because
                // entries are never removed one by one, which would leave gaps in a probe chain.
                if (slot.generation != generation)
                    return nullptr;

                if (slot.key == key && slot.cls == cls)
                    return &slot.sequence;
            }
        }

        /** Records sequence for (cls, key), replacing what was recorded. */
        void set (zek::Class* cls, juce::uint64 key, juce::uint64 sequence)
        {
            // The table stays at most half full, so a free slot exists and both probe loops end.
            // With 64 slots and 32 in use, 33 * 2 = 66 exceeds 64 and the table doubles to 128;
            // with no slots, 1 * 2 exceeds 0 and the first 64 are made.
            if ((numUsed + 1) * 2 > slots.size())
                grow();

            for (auto i = slotOf (cls, key);; i = (i + 1) & mask)
            {
                auto& slot = slots[i];

                if (slot.generation != generation)
                {
                    slot = { cls, key, sequence, generation };
                    ++numUsed;
                    return;
                }

                if (slot.key == key && slot.cls == cls)
                {
                    slot.sequence = sequence;
                    return;
                }
            }
        }

        void clear() noexcept
        {
            numUsed = 0;

            // Stamps are never 0 (see Slot), so a wrap-around must wipe the old ones.
            if (++generation == 0)
            {
                std::fill (slots.begin(), slots.end(), Slot {});
                generation = 1;
            }
        }

        size_t size() const noexcept    { return numUsed; }

    private:
        struct Slot
        {
            zek::Class* cls = nullptr;
            juce::uint64 key = 0;
            juce::uint64 sequence = 0;
            juce::uint32 generation = 0;    // the table's generation when filled; 0: never filled
        };

        std::vector<Slot> slots;
        // One less than the power-of-two slot count, so that & wraps a probe: with 64 slots, (63 +
        // 1) & 63 is 0.
        size_t mask = 0;
        size_t numUsed = 0;
        juce::uint32 generation = 1;

        size_t slotOf (zek::Class* cls, juce::uint64 key) const noexcept
        {
            // Keys are often small consecutive numbers (channels, notes) or groups in their high
            // half (universes, MIDI channels): a multiplicative mix folded onto the low bits spreads
            // both, and the class pointer separates the kinds.
            const auto h = (key ^ ((juce::uint64) (uintptr_t) cls >> 4)) * zek::codec::fibonacciMultiplier;
            return (size_t) (h ^ (h >> 32)) & mask;
        }

        void grow()
        {
            std::vector<Slot> previous (juce::jmax ((size_t) 64, slots.size() * 2));
            // After the swap, previous holds the old slots and slots the new, unfilled ones.
            previous.swap (slots);
            mask = slots.size() - 1;
            // Kept before the reset, because the old slots have to be tested against the old stamp
            // while set already stamps the new ones with 1.
            const auto previousGeneration = generation;
            generation = 1;
            numUsed = 0;

            // Only live entries are moved over. They were at most half of the old table and so
            // fill at most a quarter of the new one, which means that set does not call grow again
            // from here.
            for (auto& slot : previous)
                if (slot.generation == previousGeneration)
                    set (slot.cls, slot.key, slot.sequence);
        }
    };

    // The index finds the pending event of an identifier that has a merge key: its sequence number
    // counts every event queued since the queue was last taken, so dropping the oldest event does
    // not move the others' numbers.
    std::deque<PendingEvent> events;
    // The sequence number of events.front(). An event sits at its number minus this one: after two
    // drops it is 2, and the event numbered 5 is found at events[3].
    juce::uint64 firstSequence = 0;
    PendingEventIndex index;

    IntervalStatistics statistics, snapshot;
    std::deque<double> intervalHistory;
    juce::int64 historyCapacity = 256;     // inputMessageRateCurveHistorySize as of the last frame

    // Atomic, so that getNumPendingEvents can read it without waiting for controlLock. It is a
    // relaxed count for information and orders no other data.
    std::atomic<int> numPending { 0 };
    // Runs on over the life of the device: take resets overflowReported but not this count.
    juce::int64 numDropped = 0;
    bool overflowReported = false;

    PendingEvent* findMergeable (const ControllerIdentifier& identifier, zek::Class* cls, bool hasKey, juce::uint64 key)
    {
        if (hasKey)
        {
            auto* found = index.find (cls, key);

            // A number below firstSequence belongs to an event already dropped from the front,
            // whose key is still in the index; there is nothing left to merge into.
            if (found == nullptr || *found < firstSequence)
                return nullptr;

            // The key identifies the controller within its class: no comparison of the objects.
            return &events[(size_t) (*found - firstSequence)];
        }

        // Without a key the search goes through the whole queue, oldest first, and compares
        // objects only within the same class.
        for (auto& event : events)
            if (event.identifierClass == cls && event.identifier->equals (identifier))
                return &event;

        return nullptr;
    }

    /** Appends event, dropping the oldest one when the queue is full; true for the first drop
        since the queue was last taken, which is to be reported. */
    bool append (PendingEvent event)
    {
        auto report = false;

        if ((int) events.size() >= maxPendingEvents)
        {
            events.pop_front();
            ++firstSequence;
            ++numDropped;
            report = ! overflowReported;
            overflowReported = true;
        }

        // Computed before push_back, while size is still the position the event will take: after
        // one drop with three events waiting, the new one gets 1 + 3 = 4. The key fields are
        // copied as well, because event is moved from below.
        const auto sequence = firstSequence + events.size();
        const auto hasKey = event.hasKey;
        const auto cls = event.identifierClass;
        const auto key = event.key;
        events.push_back (std::move (event));

        if (hasKey)
        {
            // The keys of dropped events stay in the index until the queue is taken; when they could
            // outnumber the waiting events (a closed device fed ever new controllers), the index is
            // made again from the waiting ones, so it never holds more than twice the queue's limit.
            if (index.size() >= 2 * (size_t) maxPendingEvents)
                reindex();
            else
                index.set (cls, key, sequence);
        }

        return report;
    }

    std::deque<PendingEvent> take()
    {
        std::deque<PendingEvent> taken;
        // The swap costs the same for any number of events, so update holds the lock only briefly.
        taken.swap (events);
        // The index and firstSequence have to restart together with the queue, else old numbers
        // would point into the events of the next frame.
        index.clear();
        firstSequence = 0;
        overflowReported = false;
        return taken;
    }

private:
    void reindex()
    {
        // append calls this after queuing the new event, so that event is recorded here as well.
        // When a key occurs more than once, the later event overwrites the earlier one and the
        // index leads to the newest.
        index.clear();
        auto sequence = firstSequence;

        for (auto& event : events)
        {
            if (event.hasKey)
                index.set (event.identifierClass, event.key, sequence);

            // Advances for events without a key too, since the numbers follow the positions in the
            // queue.
            ++sequence;
        }
    }
};

ControlDevice::ControlDevice() : pending (std::make_unique<PendingQueue>())
{
    for (auto* variable : std::initializer_list<zek::Object*> { &messageHistorySize, &messageCountAndRate, &lastReceivedMessage,
                                                               &inputMessageRateCurveHistorySize, &inputMessageRateCurve, &logMessages })
        variable->setParent (this);
}

// Defined where PendingQueue is complete, which the unique_ptr needs to delete it.
ControlDevice::~ControlDevice() = default;

zek::Class* ControlDevice::getControllerIdentifierClass() const
{
    auto* cls = const_cast<ControlDevice*> (this)->getClass();
    return cls != nullptr ? cls->getClassAttribute ("controllerIdentifier", nullptr) : nullptr;
}

bool ControlDevice::canMergeEvents (const ControllerIdentifier&, const zek::Object&, double) const
{
    // No merging by default: each event pushed waits on its own, even when several come from one
    // controller.
    return false;
}

bool ControlDevice::sendEvent (const ControllerIdentifier&, const zek::Object&)
{
    return false;
}

bool ControlDevice::sendEvents (const ControllerIdentifier* const* identifiers, const zek::Object* const* values, int count)
{
    // Stops at the first null or refused event; the ones before it have been sent by then, so
    // false does not mean that nothing went out.
    for (int i = 0; i < count; ++i)
        if (identifiers[i] == nullptr || values[i] == nullptr || ! sendEvent (*identifiers[i], *values[i]))
            return false;

    return true;
}

double ControlDevice::getEventTime() const
{
    // Milliseconds become seconds, so 1500 gives 1.5. update subtracts these times from the
    // frame's time, so both must count seconds from the same origin.
    return EventClock::getShared().getMilliseconds() / 1000.0;
}

void ControlDevice::pushEvent (const ControllerIdentifier& identifier, const zek::Object& value)
{
    const ControllerIdentifier* identifiers[] = { &identifier };
    const zek::Object* values[] = { &value };
    pushEvents (identifiers, values, 1);
}

void ControlDevice::pushEvents (const ControllerIdentifier* const* identifiers, const zek::Object* const* values, int count)
{
    // One time serves the whole batch and is read before waiting for the lock, so a wait does not
    // shift it.
    const auto t = getEventTime();
    auto reportOverflow = false;
    {
        const std::lock_guard<std::recursive_mutex> lock (controlLock);
        auto& queue = *pending;

        for (int i = 0; i < count; ++i)
        {
            if (identifiers[i] == nullptr || values[i] == nullptr)
                continue;

            auto& identifier = *identifiers[i];
            auto* cls = const_cast<ControllerIdentifier&> (identifier).getClass();
            juce::uint64 key = 0;
            const auto hasKey = identifier.getMergeKey (key);

            // The device is asked first; when it declines, the queue is not searched and the event
            // is appended even if its controller is already waiting.
            if (canMergeEvents (identifier, *values[i], t))
            {
                if (auto* event = queue.findMergeable (identifier, cls, hasKey, key))
                {
                    // The merged event keeps its place in the queue and its identifier, and takes
                    // over the newer time and value.
                    event->time = t;

                    // A value of another class than the one waiting cannot be copied into it: it takes its place.
                    if (! values[i]->copyTo (*event->value))
                        event->value.reset (values[i]->clone (nullptr));

                    continue;
                }
            }

            PendingEvent event;
            event.time = t;
            // The identifier and the value are cloned, so the caller's objects are free again once
            // the call returns.
            event.identifier.reset (dynamic_cast<ControllerIdentifier*> (identifier.clone (nullptr)));
            event.value.reset (values[i]->clone (nullptr));
            event.identifierClass = cls;
            event.key = key;
            event.hasKey = hasKey;

            // An event is queued only when both clones exist, so update can use them without
            // testing. append stands first in the expression, so it runs even when an overflow has
            // already been noted.
            if (event.identifier != nullptr && event.value != nullptr)
                reportOverflow = queue.append (std::move (event)) || reportOverflow;
        }

        // One interval is recorded per call, whatever the count, and it is read before addTime
        // enters t into the same statistics.
        if (queue.historyCapacity > 0)
            queue.intervalHistory.push_back (queue.statistics.getIntervalTo (t));

        while (! queue.intervalHistory.empty() && (juce::int64) queue.intervalHistory.size() > queue.historyCapacity)
            queue.intervalHistory.pop_front();

        queue.statistics.addTime (t);
        queue.numPending.store ((int) queue.events.size(), std::memory_order_relaxed);
    }

    // Reported outside the lock: execution contexts take reports from any thread.
    if (reportOverflow)
        zek::getCurrentExecutionContext().warning (getName() + " dropped its oldest waiting control events: at most "
                                                   + juce::String (maxPendingEvents) + " wait for a frame");
}

int ControlDevice::getNumPendingEvents() const
{
    return pending->numPending.load (std::memory_order_relaxed);
}

juce::int64 ControlDevice::getNumDroppedEvents() const
{
    const std::lock_guard<std::recursive_mutex> lock (controlLock);
    return pending->numDropped;
}

void ControlDevice::update (FrameInformation& frame)
{
    std::deque<PendingEvent> taken;
    IntervalStatistics snapshot;
    std::vector<float> curve;

    {
        const std::lock_guard<std::recursive_mutex> lock (controlLock);
        auto& queue = *pending;
        // The events leave the queue under the lock and are worked off after it, so input threads
        // do not wait for the messages to be sent.
        taken = queue.take();
        queue.numPending.store (0, std::memory_order_relaxed);

        // After more than 3 seconds without input the statistics start over: with the last sample
        // at 10.0 a frame at 13.5 resets them, while one at 13.0 does not.
        if (queue.statistics.hasLastSample() && frame.time.getValue() - queue.statistics.getLastSampleTime() > 3.0)
            queue.statistics.reset();

        // Copied before the capacity is applied, so a changed `messageHistorySize` takes effect on
        // what later frames show.
        queue.snapshot = queue.statistics;
        queue.statistics.setCapacity ((size_t) juce::jmax ((juce::int64) 0, (juce::int64) messageHistorySize.getValue()));
        snapshot = queue.snapshot;

        // The input thread reads the sizes from here, never from the variables.
        queue.historyCapacity = juce::jmax ((juce::int64) 0, (juce::int64) inputMessageRateCurveHistorySize.getValue());

        // A capacity of 0 empties the history and leaves the curve without samples.
        while ((juce::int64) queue.intervalHistory.size() > queue.historyCapacity)
            queue.intervalHistory.pop_front();

        curve.reserve (queue.intervalHistory.size());

        for (auto interval : queue.intervalHistory)
            curve.push_back ((float) interval);
    }

    // The variables are written after the lock is released, so reactions to them do not hold up
    // pushEvents.
    inputMessageRateCurve.setSamples (curve.data(), curve.size());
    messageCountAndRate.update (snapshot);

    // A muted device has still emptied its queue and updated its statistics by now: the events of
    // a muted frame are dropped, not kept for later.
    if (mute.getValue() || taken.empty())
        return;

    if (logMessages.getValue())
        zek::getCurrentExecutionContext().information ("Device \"" + getName() + "\" Frame " + juce::String (frame.number.getValue())
                                                       + " messages count: " + juce::String ((int) taken.size()));

    auto* service = dynamic_cast<zek::Service*> (zek::ServiceInterface::getCurrentOfThread());
    juce::String lastText;

    for (size_t i = 0; i < taken.size(); ++i)
    {
        auto& event = taken[i];

        // The text has to be made before the release calls below leave the event's pointers null.
        if (i + 1 == taken.size())
            lastText = event.identifier->toString() + " = " + event.value->toString();

        // On a thread without a current service nothing is sent, but the loop goes on so that the
        // text of the last event is still made.
        if (service == nullptr)
            continue;

        ControlEventMessage message;
        message.device.set (this, false);
        message.controllerIdentifier.set (event.identifier.release(), false);
        message.value.set (event.value.release(), false);
        service->sendMessage (message, service);
    }

    // Written once per frame with the last event only, so a frame of many events changes the
    // variable a single time.
    lastReceivedMessage.setValue (lastText, zek::Notify::yes);
}

void ControlDevice::close()
{
    juce::String countText;

    {
        const std::lock_guard<std::recursive_mutex> lock (controlLock);
        countText = messageCountAndRate.count.toString();
    }

    // The section object lives until the method returns, so Device::close runs inside the reported
    // section.
    const zek::ScopedExecutionSection section (zek::getCurrentExecutionContext(),
                                               getName() + " deactivation with message(s) count: " + countText);
    Device::close();
}

void ControlDevice::handleMirroringMessage (zek::Message& message)
{
    Device::handleMirroringMessage (message);

    // An instance outside the rendering service stops here, so a message forwarded to it is not
    // forwarded again.
    if (! isRunningInRenderingService())
        return;

    if (auto* space = dynamic_cast<zek::ObjectSpace*> (getSpace()))
        if (auto* mirrorer = space->getMirrorer(); mirrorer != nullptr && mirrorer->getNumMirrors() > 0)
            mirrorer->sendToMirrors (message);
}

//==============================================================================
DeviceServer::DeviceServer()
{
    clients.setParent (this);
}

void DeviceServer::variableChanged (zek::Object& variable, zek::Object&)
{
    if (&variable != &clients || ! isRunningInRenderingService())
        return;

    // sharingActive reduces the changes of `clients` to starts and stops: going from 0 to 1, 2 and
    // back to 0 clients starts sharing once and stops it once.
    if (! clients.isEmpty() && ! sharingActive)
    {
        // Set before the call, so a change of `clients` made during startSharing does not start it
        // a second time.
        sharingActive = true;
        startSharing (findDevice());
    }
    else if (clients.isEmpty() && sharingActive)
    {
        sharingActive = false;
        stopSharing (findDevice());
    }
}

zek::Boolean* DeviceServer::createTrueFlag()
{
    return new zek::Boolean (true);
}

void DeviceServer::sendToClients (const zek::Message& message)
{
    for (int i = 0; i < clients.getNumSelected(); ++i)
        if (auto* client = clients.get (i))
            client->sendMessage (message, nullptr);
}

Device* DeviceServer::findDevice() const
{
    auto* parent = getParent();

    if (auto* device = dynamic_cast<Device*> (parent))
        return device;

    // The parent may be the pointer that owns the server, with the device one level above it.
    // Without a device at either level the result is null, and startSharing and stopSharing are
    // handed that null.
    return parent != nullptr ? dynamic_cast<Device*> (parent->getParent()) : nullptr;
}

//==============================================================================
void ControlDeviceView::messageReceived (zek::Object&, zek::Message& message)
{
    // The static_cast relies on the dynamic_cast in isControlEvent; other messages are ignored.
    if (isControlEvent (message))
        controlEventReceived (static_cast<ControlEventMessage&> (message));
}

void ControlDeviceView::controlEventReceived (ControlEventMessage&) {}

bool ControlDeviceView::isControlEvent (zek::Message& message)
{
    return dynamic_cast<ControlEventMessage*> (&message) != nullptr;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (IOChannelAssignment)
PALVO_DEFINE_STATIC_CLASS (Device)
PALVO_DEFINE_STATIC_CLASS (DeviceFactory)
PALVO_DEFINE_STATIC_CLASS (SingleDeviceFactory)
PALVO_DEFINE_STATIC_CLASS (DeviceServer)
PALVO_DEFINE_STATIC_CLASS (ClockDevice)
PALVO_DEFINE_STATIC_CLASS (AudioDevice)
PALVO_DEFINE_STATIC_CLASS (ControlDevice)

IOChannelAssignmentClass::IOChannelAssignmentClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (IOChannelAssignment, allocated, "PositiveInteger", false),
                      ZEK_VARIABLE (IOChannelAssignment, consumed, "PositiveInteger", false) } })
{
}

// `ioChannel` and `server` get the device as parent in initialiseMembers but are not declared
// here, so they are not among the variables of the class.
DeviceClass::DeviceClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (Device, identifier, "OwnedPointer(DeviceIdentifier)", true),
                      ZEK_VARIABLE (Device, initialized, "Boolean", true),
                      ZEK_VARIABLE (Device, status, "SuccessStatus", true),
                      ZEK_VARIABLE (Device, mute, "Boolean", false) } })
{
}

DeviceFactoryClass::DeviceFactoryClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (DeviceFactory, identifiers, "OwnedVector(DeviceIdentifier)", false),
                      ZEK_VARIABLE (DeviceFactory, defaultIdentifier, "OwnedPointer(DeviceIdentifier)", false) } })
{
}

// createIdentifier and createDevice read this attribute; it names the class that
// ensureDefaultIdentifier instantiates, and the two must stay in step.
SingleDeviceFactoryClass::SingleDeviceFactoryClass()
    : CppClassOf ({ "DeviceFactory", true, { { "deviceIdentifierClass", "StringDeviceIdentifier" } }, {} })
{
}

DeviceServerClass::DeviceServerClass() : CppClassOf ({ "Object", true, {}, {} }) {}

// The default given for `timeBase` repeats the value from the ClockDevice constructor, so a change
// to one needs the same change in the other.
ClockDeviceClass::ClockDeviceClass()
    : CppClassOf ({ "Device", true, {},
                    { ZEK_VARIABLE (ClockDevice, time, "Seconds", true),
                      ZEK_VARIABLE (ClockDevice, playing, "Boolean", true),
                      ZEK_VARIABLE (ClockDevice, timeBase, "VideoTimeBase", true, { { "default", "{p=25,q=1}" } }) } })
{
}

// AudioDeviceSampleRate looks up `availableSampleRates` and AudioInputChannelChoice looks up
// `inputChannels` by these names, so a rename here would silently leave them without choices.
AudioDeviceClass::AudioDeviceClass()
    : CppClassOf ({ "Device", true, {},
                    { ZEK_VARIABLE (AudioDevice, bufferSize, "AudioDeviceBufferSize", false),
                      ZEK_VARIABLE (AudioDevice, availableBufferSizes, "OwnedVector(PositiveInteger)", true, { { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (AudioDevice, sampleRate, "AudioDeviceSampleRate", false),
                      ZEK_VARIABLE (AudioDevice, availableSampleRates, "OwnedVector(Frequency)", true, { { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (AudioDevice, computeWaveformAndSpectrum, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (AudioDevice, inputChannels, "OwnedVector(AudioDeviceChannel)", true, { { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (AudioDevice, outputChannels, "OwnedVector(AudioDeviceChannel)", true, { { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (AudioDevice, inputLatencyInSamples, "PositiveInteger", true),
                      ZEK_VARIABLE (AudioDevice, outputLatencyInSamples, "PositiveInteger", true),
                      ZEK_VARIABLE (AudioDevice, inputGain, "Decibel", false),
                      ZEK_VARIABLE (AudioDevice, outputGain, "Decibel", false) } })
{
}
// The default of 256 for `inputMessageRateCurveHistorySize` matches the initial historyCapacity in
// PendingQueue, which applies until the first update copies the variable's value over.
ControlDeviceClass::ControlDeviceClass()
    : CppClassOf ({ "Device", true, {},
                    { ZEK_VARIABLE (ControlDevice, messageHistorySize, "PositiveInteger", false, { { "default", "256" } }),
                      ZEK_VARIABLE (ControlDevice, messageCountAndRate, "CountAndRate", true),
                      ZEK_VARIABLE (ControlDevice, lastReceivedMessage, "String", true),
                      ZEK_VARIABLE (ControlDevice, inputMessageRateCurveHistorySize, "PositiveInteger", false, { { "default", "256" } }),
                      ZEK_VARIABLE (ControlDevice, inputMessageRateCurve, "SampledRealFunction", true),
                      ZEK_VARIABLE (ControlDevice, logMessages, "Boolean", false) } })
{
}

} // namespace palvo
