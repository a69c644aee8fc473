#include "PalvoSDK/Engine/Device/MidiControlDevice.h"

#include "PalvoSDK/Engine/Device/MidiControllerIdentifier.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Core/ExecutionContext.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace palvo
{

namespace
{
    /** What one MIDI message makes: an optional first event (a note's state, a real-time trigger) and
        the main event. Small enough to be recorded on the receiving thread without allocating. */
    struct MidiEventRecord
    {
        double time = 0.0;
        juce::int8 firstKind = -1;      // -1: no first event
        juce::uint8 kind = 0;
        juce::uint8 channel = 0;
        juce::uint8 controller = 0;
        bool noteIsOn = false;
        juce::uint16 value = 0;
    };

    /** Byte index of message, 0 past its end (a system message made from raw bytes may be shorter
        than its status says). */
    inline int midiByteAt (const juce::uint8* data, int size, int index) noexcept
    {
        return index < size ? (int) data[index] : 0;
    }

    /** MIDI machine control: a system exclusive message of more than 5 bytes, F0 7F <device> 06 <command>. */
    inline bool isMachineControl (const juce::uint8* data, int size) noexcept
    {
        return size > 5 && data[0] == 0xf0 && data[1] == 0x7f && data[3] == 0x06;
    }

    int machineControlCommandOf (int commandByte) noexcept
    {
        switch (commandByte)
        {
            case 1:  return MidiMachineControlCommand::stop;
            case 3:  return MidiMachineControlCommand::deferredPlay;
            case 4:  return MidiMachineControlCommand::fastforward;
            case 5:  return MidiMachineControlCommand::rewind;
            case 6:  return MidiMachineControlCommand::recordStart;
            case 7:  return MidiMachineControlCommand::recordStop;
            case 9:  return MidiMachineControlCommand::pause;
            default: return MidiMachineControlCommand::play;
        }
    }

    /** What a MIDI message makes. */
    enum class MidiClassification { event, nothing, tooShort };

    /** Fills record from message. Tests in the order the first match decides. A channel message
        without all the data bytes its status needs (one for a program change or a channel pressure,
        two for the others) is too short. */
    MidiClassification classifyMidiMessage (const juce::MidiMessage& message, bool velocity0IsOff, MidiEventRecord& record) noexcept
    {
        const auto* data = message.getRawData();
        const auto size = message.getRawDataSize();

        if (data == nullptr || size <= 0)
            return MidiClassification::nothing;

        const auto status = (int) data[0];

        if (status >= 0x80 && status < 0xf0 && size < ((status & 0xe0) == 0xc0 ? 2 : 3))
            return MidiClassification::tooShort;


        const auto data1 = midiByteAt (data, size, 1) & 0x7f;
        const auto data2 = midiByteAt (data, size, 2) & 0x7f;
        const auto channel = (juce::uint8) ((status & 0x0f) + 1);

        auto channelEvent = [&] (int kind, int controller, int value)
        {
            record.kind = (juce::uint8) kind;
            record.channel = channel;
            record.controller = (juce::uint8) controller;
            record.value = (juce::uint16) value;
            return MidiClassification::event;
        };

        auto realTimeEvent = [&] (int value, int firstKind)
        {
            record.firstKind = (juce::int8) firstKind;
            record.kind = (juce::uint8) MidiMessageKind::realTime;
            record.value = (juce::uint16) value;
            return MidiClassification::event;
        };

        switch (status & 0xf0)
        {
            case 0x80:
            case 0x90:
                record.noteIsOn = (status & 0xf0) == 0x90 && (data2 != 0 || ! velocity0IsOff);
                record.firstKind = (juce::int8) MidiMessageKind::note;
                return channelEvent (record.noteIsOn ? MidiMessageKind::noteOn : MidiMessageKind::noteOff, data1, data2);
            case 0xb0:  return channelEvent (MidiMessageKind::controlChange, data1, data2);
            case 0xa0:  return channelEvent (MidiMessageKind::aftertouch, data1, data2);
            case 0xe0:  return channelEvent (MidiMessageKind::pitchBend, 0, data1 + 128 * data2);
            case 0xc0:  return channelEvent (MidiMessageKind::programChange, 0, data1);
            case 0xd0:  return channelEvent (MidiMessageKind::channelPressure, 0, data1);
            default:    break;
        }

        switch (status)
        {
            case 0xfe:  return realTimeEvent (MidiRealTimeMessageKind::activeSense, -1);
            case 0xfa:  return realTimeEvent (MidiRealTimeMessageKind::start, MidiMessageKind::realTimeStart);
            case 0xfb:  return realTimeEvent (MidiRealTimeMessageKind::continuePlaying, MidiMessageKind::realTimeContinue);
            case 0xfc:  return realTimeEvent (MidiRealTimeMessageKind::stop, MidiMessageKind::realTimeStop);
            case 0xf8:  return realTimeEvent (MidiRealTimeMessageKind::clock, -1);
            default:    break;
        }

        if (isMachineControl (data, size))
        {
            record.kind = (juce::uint8) MidiMessageKind::machineControlCommand;
            record.value = (juce::uint16) machineControlCommandOf (data[4]);
            return MidiClassification::event;
        }

        return MidiClassification::nothing;
    }

    /** The value object of a main event of kind. */
    std::unique_ptr<zek::Object> createMainValue (int kind, int value)
    {
        switch (kind)
        {
            case MidiMessageKind::pitchBend:              return std::make_unique<zek::PositiveInteger14Bits> (value);
            case MidiMessageKind::realTime:               return std::make_unique<MidiRealTimeMessageKind> (value);
            case MidiMessageKind::machineControlCommand:  return std::make_unique<MidiMachineControlCommand> (value);
            default:                                      return std::make_unique<zek::PositiveInteger7Bits> (value);
        }
    }

    /** The device whose recorded messages this thread is pushing, and their arrival time. */
    struct MidiReplay
    {
        const MidiControlDevice* device = nullptr;
        double time = 0.0;
    };

    thread_local MidiReplay currentMidiReplay;
}

//==============================================================================
struct MidiControlDevice::PendingMidi
{
    // The records in arrival order; once full, a ring whose oldest record is at `oldest`. Two vectors
    // take turns, so that their storage is kept from frame to frame and recording seldom allocates.
    // Both sides hold the lock for a few instructions only (an append, a swap).
    std::mutex lock;
    std::vector<MidiEventRecord> records, spare;
    size_t oldest = 0;
    std::atomic<int> numPending { 0 };
    juce::int64 droppedToReport = 0, tooShortToReport = 0;

    void addTooShort()
    {
        const std::lock_guard<std::mutex> guard (lock);
        ++tooShortToReport;
    }

    void add (const MidiEventRecord& record)
    {
        const std::lock_guard<std::mutex> guard (lock);

        if ((int) records.size() < maxPendingEvents)
        {
            records.push_back (record);
            numPending.store ((int) records.size(), std::memory_order_relaxed);
            return;
        }

        records[oldest] = record;
        oldest = (oldest + 1) % records.size();
        ++droppedToReport;
    }

    /** The records in arrival order; the spare vector (emptied) takes their place. The messages
        dropped since the last call: pushed out unhandled, and too short. */
    std::vector<MidiEventRecord>& take (juce::int64& dropped, juce::int64& tooShort)
    {
        spare.clear();
        const std::lock_guard<std::mutex> guard (lock);
        std::rotate (records.begin(), records.begin() + (std::ptrdiff_t) oldest, records.end());
        oldest = 0;
        records.swap (spare);
        numPending.store (0, std::memory_order_relaxed);
        dropped = std::exchange (droppedToReport, 0);
        tooShort = std::exchange (tooShortToReport, 0);
        return spare;
    }
};

MidiControlDevice::MidiControlDevice() : pendingMidi (std::make_unique<PendingMidi>())
{
    interpretNoteOnVelocity0AsAnOff.setParent (this);
}

MidiControlDevice::~MidiControlDevice() = default;

void MidiControlDevice::handleMidiMessage (const juce::MidiMessage& message)
{
    MidiEventRecord record;
    const auto classification = classifyMidiMessage (message, interpretNoteOnVelocity0AsAnOff.getValue(), record);

    // Missing data bytes are not read as zeros: the message is dropped, and the next frame says so.
    if (classification == MidiClassification::tooShort)
        pendingMidi->addTooShort();

    if (classification != MidiClassification::event)
        return;

    record.time = ControlDevice::getEventTime();
    pendingMidi->add (record);
}

int MidiControlDevice::getNumPendingMidiMessages() const
{
    return pendingMidi->numPending.load (std::memory_order_relaxed);
}

double MidiControlDevice::getEventTime() const
{
    if (currentMidiReplay.device == this)
        return currentMidiReplay.time;

    return ControlDevice::getEventTime();
}

void MidiControlDevice::update (FrameInformation& frame)
{
    juce::int64 dropped = 0, tooShort = 0;
    const auto& records = pendingMidi->take (dropped, tooShort);

    if (dropped > 0)
        zek::getCurrentExecutionContext().warning (getName() + " dropped " + juce::String (dropped)
                                                   + " MIDI messages that waited too long for a frame");

    if (tooShort > 0)
        zek::getCurrentExecutionContext().warning (getName() + " dropped " + juce::String (tooShort)
                                                   + " MIDI messages shorter than their status needs");

    juce::String lastText;

    for (auto& record : records)
    {
        const MidiReplay previous = std::exchange (currentMidiReplay, MidiReplay { this, record.time });

        if (record.firstKind >= 0)
        {
            const MidiControllerIdentifier first (record.firstKind, record.channel, record.controller);

            if (record.firstKind == MidiMessageKind::note)
                pushEvent (first, zek::Boolean (record.noteIsOn));
            else
                pushEvent (first, zek::Trigger());
        }

        const MidiControllerIdentifier main (record.kind, record.channel, record.controller);
        const auto value = createMainValue (record.kind, record.value);
        pushEvent (main, *value);
        currentMidiReplay = previous;

        if (&record == &records.back())
            lastText = main.toString() + " = " + value->toString();
    }

    if (! records.empty())
        setPendingStatus (zek::SuccessStatus (true, lastText));

    ControlDevice::update (frame);
}

PALVO_DEFINE_STATIC_CLASS (MidiControlDevice)

MidiControlDeviceClass::MidiControlDeviceClass()
    : CppClassOf ({ "ControlDevice", true, {},
                    { ZEK_VARIABLE (MidiControlDevice, interpretNoteOnVelocity0AsAnOff, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace palvo
