// MIDI control devices: each kind of MIDI message becomes its controller events with their texts, a
// note-on of velocity 0 follows the device's setting, the MIDI files port hands its messages to its
// listeners (who may leave while they are called), note names and ranges, and the whole road of a
// MIDI file played into the secret MIDI files device from another thread.

#include "Flox/Application/FloxLibrary.h"
#include "Flox/Command/SecretCommand.h"
#include "Flox/Core/ObjectCommand.h"
#include "Flox/Application/Tests/XServerAtoms.h"
#include "Flox/Core/Tests/AlertBoxTestSupport.h"
#include "Flox/Menu/CreateFromPresetsObjectMenu.h"
#include "PalvoSDK/Engine/Device/ControlEventMessage.h"
#include "PalvoSDK/Engine/Device/MidiControllerIdentifier.h"
#include "PalvoSDK/Engine/Device/MidiFilesControlDevice.h"
#include "PalvoSDK/Engine/Device/MidiNote.h"
#include "PalvoSDK/Engine/Device/MidiNoteRange.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Tests/ErrorsView.h"
#include "Zek/Application/Program.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/StateTextParser.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <thread>

namespace palvo::enginetest
{
namespace
{

/** Keeps "identifier=value" of every control event it receives, and the thread of each. */
class MidiControlTestView : public ControlDeviceView
{
public:
    // Adds one entry to each of the three lists per event, so the same index in events,
    // valueClasses and threads speaks of the same event. A missing identifier or value is written
    // as "none" instead of ending the test, and a missing value has an empty class name.
    void controlEventReceived (ControlEventMessage& message) override
    {
        auto* identifier = message.controllerIdentifier.get();
        auto* value = message.value.get();
        events.add ((identifier != nullptr ? identifier->toString() : juce::String ("none")) + "="
                    + (value != nullptr ? value->toString() : juce::String ("none")));
        valueClasses.add (value != nullptr ? value->getClassName() : juce::String());
        // The thread is noted inside the callback, since that is the only place where the
        // delivering thread can be seen.
        threads.push_back (std::this_thread::get_id());
    }

    juce::StringArray events, valueClasses;
    std::vector<std::thread::id> threads;
};

/** A MIDI listener that keeps the messages it hears; it may remove itself or another from its
    callback. */
class MidiControlTestListener : public MidiListener
{
public:
    // Holds the list by reference, so several listeners can write into one list and the test sees
    // their order among each other. The list must outlive the listener.
    explicit MidiControlTestListener (juce::StringArray& heardBy, juce::String listenerName)
        : heard (heardBy), name (std::move (listenerName)) {}

    // Writes the name and the raw bytes in hex, such as "a:b0 07 01" for controller 7 with value 1
    // on channel 1. A message with a source gets a suffix, so an expected text without it also
    // checks that the source was null.
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override
    {
        heard.add (name + ":" + juce::String::toHexString (message.getRawData(), message.getRawDataSize())
                   + (source == nullptr ? "" : " (with source)"));

        // Runs after the message is written down, so a listener that removes itself is still heard
        // for this message. The removals happen while the device is in the middle of calling its
        // listeners.
        for (auto* leaving : toRemove)
            device->removeMidiListener (leaving);
    }

    juce::StringArray& heard;
    juce::String name;
    // Must be set before toRemove gets an entry, since the callback goes through this pointer for
    // each one.
    MidiFilesControlDevice* device = nullptr;
    std::vector<MidiListener*> toRemove;
};

/** A caller-driven rendering service; the test's thread is the rendering thread. */
class PalvoSDKMidiControlDeviceTest : public EngineModelTest
{
protected:
    PalvoSDKMidiControlDeviceTest()
    {
        program.addService (service);
        service.engineSpace.setRootObject (engine, true);
    }

    ~PalvoSDKMidiControlDeviceTest() override
    {
        // Undoes the constructor in reverse: the space is emptied while the service still belongs
        // to the program.
        service.engineSpace.clear();
        program.removeService (service);
    }

    // Gives the device its identifier before it joins the engine, and opens it, because a closed
    // device leaves its messages pending when a frame runs.
    MidiFilesControlDevice& addMidiDevice()
    {
        auto* device = new MidiFilesControlDevice();
        device->identifier.set (new StringDeviceIdentifier ("Midi Files Control", "Midi Files"), false);
        engine->devices.append (device, true);
        device->openIfClosed();
        return *device;
    }

    /** One frame: every device's step, then the service runs its queue. */
    void runMidiFrame()
    {
        // Moves time on by 0.02 s and the number by 1, so that no two frames of a test share
        // either.
        frame.time.setValue (frame.time.getValue() + 0.02);
        frame.number.setValue (frame.number.getValue() + 1);

        // Steps the devices before the queue is run, so that whatever their steps post is
        // dispatched within the same frame. When this returns, the tests can look at views, status
        // and warnings at once.
        for (int i = 0; i < engine->devices.getNumElements(); ++i)
            engine->devices.getTypedElement (i)->processFrame (frame);

        service.dispatchMessages (service.getExecutionContext());
    }

    // The order of these members matters. The service is made after the program and destroyed
    // before it, and the engine is created while onRendering has already made the service the
    // current one.
    zek::Program program { "Midi Control Device Tests" };
    RenderingService service { "rendering", { true, {} } };
    const zek::Service::ScopedCurrent onRendering { &service };
    Engine* engine = new Engine();
    FrameInformation frame;
};

/** A MIDI message of those bytes. */
juce::MidiMessage midiControlBytes (std::initializer_list<int> bytes)
{
    juce::MemoryBlock block;

    for (auto b : bytes)
        block.append (&b, 1);       // little-endian: the low byte

    // The message copies the bytes, so the block may go when the function returns. No length is
    // checked here, which lets the tests build messages that lack data bytes.
    return juce::MidiMessage (block.getData(), (int) block.getSize());
}

//==============================================================================
TEST_F (PalvoSDKMidiControlDeviceTest, EachMidiMessageBecomesItsControllerEventsAndTheStatusTellsTheLast)
{
    // Asked of a Trigger itself, so the table can say TRIGGER and need not know how a trigger
    // prints.
    const auto trigger = zek::Trigger().toString();
    // Each row gives the bytes, the setting for velocity 0 and the expected events joined by "|".
    // In 0x9f the high half, 9, is a note-on and the low half, 15, is channel 16; a note gives two
    // events, the Boolean one first. A pitch bend joins two 7-bit halves, low one first: 0x00,
    // 0x40 is 0x40 * 128 = 8192, and 0x7f, 0x7f is 16383. The two 0x82 rows show that a real
    // note-off ignores the setting.
    const struct { std::vector<int> bytes; bool velocity0IsOff; const char* events; } cases[] =
    {
        { { 0x90, 60, 0 },   true,  "Channel 1 - Note 60=false|Channel 1 - Note Off 60=0" },
        { { 0x90, 60, 0 },   false, "Channel 1 - Note 60=true|Channel 1 - Note On 60=0" },
        { { 0x9f, 61, 100 }, true,  "Channel 16 - Note 61=true|Channel 16 - Note On 61=100" },
        { { 0x82, 64, 33 },  true,  "Channel 3 - Note 64=false|Channel 3 - Note Off 64=33" },
        { { 0x82, 64, 33 },  false, "Channel 3 - Note 64=false|Channel 3 - Note Off 64=33" },
        { { 0xb0, 7, 99 },   true,  "Channel 1 - Control Change 7=99" },
        { { 0xa1, 60, 50 },  true,  "Channel 2 - Aftertouch 60=50" },
        { { 0xe0, 0x00, 0x40 }, true, "Channel 1 - Pitch Bend 0=8192" },
        { { 0xe5, 0x7f, 0x7f }, true, "Channel 6 - Pitch Bend 0=16383" },
        { { 0xc4, 12 },      true,  "Channel 5 - Program Change=12" },
        { { 0xd0, 70 },      true,  "Channel 1 - Channel Pressure 0=70" },
        { { 0xfe },          true,  "Real Time=activeSense" },
        { { 0xfa },          true,  "Real Time Start=TRIGGER|Real Time=start" },
        { { 0xfb },          true,  "Real Time Continue=TRIGGER|Real Time=continue" },
        { { 0xfc },          true,  "Real Time Stop=TRIGGER|Real Time=stop" },
        { { 0xf8 },          true,  "Real Time=clock" },
        { { 0xf0, 0x7f, 0x7f, 0x06, 0x01, 0xf7 }, true, "Machine Control Command=stop" },
        { { 0xf0, 0x7f, 0x10, 0x06, 0x02, 0xf7 }, true, "Machine Control Command=play" },
        { { 0xf0, 0x7f, 0x7f, 0x06, 0x03, 0xf7 }, true, "Machine Control Command=deferredPlay" },
        { { 0xf0, 0x7f, 0x7f, 0x06, 0x05, 0xf7 }, true, "Machine Control Command=rewind" },
        { { 0xf0, 0x7f, 0x7f, 0x06, 0x08, 0xf7 }, true, "Machine Control Command=play" },
        { { 0xf0, 0x7f, 0x7f, 0x06, 0x09, 0xf7 }, true, "Machine Control Command=pause" },
        // Nothing: song position, tune request, other system exclusive, a machine control too short.
        { { 0xf2, 0x00, 0x10 }, true, "" },
        { { 0xf6 },          true,  "" },
        { { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 }, true, "" },
        { { 0xf0, 0x7f, 0x7f, 0x07, 0x01, 0xf7 }, true, "" },
        { { 0xf0, 0x7f, 0x7f, 0x06, 0x01 }, true, "" },
        // Nothing either: channel messages without all their data bytes.
        { { 0x90 },          false, "" },
        { { 0x90, 60 },      false, "" },
        { { 0xbf, 0x80 },    true,  "" },
        { { 0xa1, 60 },      true,  "" },
        { { 0xe0, 0x10 },    true,  "" },
        { { 0xc4 },          true,  "" },
        { { 0xd0 },          true,  "" },
    };

    auto& device = addMidiDevice();
    MidiControlTestView view;
    view.attach (device);

    for (auto& c : cases)
    {
        // Names the row by its bytes in every failure, since all rows share one test body.
        const auto hex = juce::String::toHexString (c.bytes.data(), (int) c.bytes.size());
        SCOPED_TRACE (hex);
        juce::MemoryBlock bytes;

        for (auto b : c.bytes)
            bytes.append (&b, 1);

        // Set before the message is handed over and left alone until the frame is done, so it
        // holds at whichever of the two steps the device reads it.
        device.interpretNoteOnVelocity0AsAnOff.setValue (c.velocity0IsOff);
        // A marker for rows without events: they must leave the status untouched, so "before" is
        // still there after the frame. This covers messages that are dropped for being too short
        // as well.
        device.setStatus (zek::SuccessStatus (true, "before"));
        // One view serves all rows, so the events of the previous row must go. The threads are
        // kept, as the loop at the end checks them for all rows together.
        view.events.clear();
        device.handleMidiMessage (juce::MidiMessage (bytes.getData(), (int) bytes.getSize()));
        runMidiFrame();

        const auto expected = juce::String (c.events).replace ("TRIGGER", trigger);
        EXPECT_EQ (view.events.joinIntoString ("|"), expected);

        // The status shows only the last event of a message, with spaces around its equals sign.
        // "Channel 1 - Note 60=false|Channel 1 - Note Off 60=0" must leave "Channel 1 - Note Off
        // 60 = 0".
        const auto events = juce::StringArray::fromTokens (expected, "|", "");
        const auto last = events.isEmpty() ? juce::String() : events[events.size() - 1];
        EXPECT_EQ (device.status.message.get(), last.isEmpty() ? juce::String ("before")
                                                               : last.replaceFirstOccurrenceOf ("=", " = "));
    }

    // The test's thread ran the frames, so the events must have been delivered on it.
    for (auto thread : view.threads)
        EXPECT_EQ (thread, std::this_thread::get_id());
}

TEST_F (PalvoSDKMidiControlDeviceTest, MessagesShorterThanTheirStatusNeedsAreDroppedAndTheFrameSaysHowMany)
{
    auto& device = addMidiDevice();
    MidiControlTestView view;
    view.attach (device);
    juce::StringArray reported;
    // Collects the warnings reported through the service's own context, the one that runMidiFrame
    // dispatches with.
    service.getExecutionContext().addView (std::make_unique<test::ErrorsView> (reported, test::ErrorsView::Kept::warnings));

    // The warnings of dropped messages (the status the device reports is a warning as well).
    const auto dropped = [&reported]
    {
        juce::StringArray lines;

        for (const auto& line : reported)
            if (line.contains (" dropped "))
                lines.add (line);

        // Empties the list with each call, so a call sees only the warnings since the one before.
        // That is what lets the later checks tell a new warning from an old one.
        reported.clear();
        return lines.joinIntoString ("|");
    };

    // Four of the five are too short: 0x90, 0xbf and 0xe0 need two data bytes and have none, one
    // and one, and 0xc4 needs one and has none. Only the control change is complete.
    for (auto bytes : { midiControlBytes ({ 0x90 }), midiControlBytes ({ 0xbf, 0x80 }), midiControlBytes ({ 0xc4 }),
                        midiControlBytes ({ 0xb0, 7, 9 }), midiControlBytes ({ 0xe0, 0x10 }) })
        device.handleMidiMessage (bytes);

    // Counted before any frame, so the short messages are turned away on arrival and never take a
    // place among the pending ones.
    EXPECT_EQ (device.getNumPendingMidiMessages(), 1);
    runMidiFrame();
    EXPECT_EQ (view.events.joinIntoString ("|"), "Channel 1 - Control Change 7=9");
    // The four drops make one warning with a count, not four warnings.
    EXPECT_EQ (dropped(), device.getName() + " dropped 4 MIDI messages shorter than their status needs");

    // Once per frame, for the messages since the last one.
    runMidiFrame();
    // A frame without new drops says nothing, so the count starts again from zero after it was
    // reported.
    EXPECT_EQ (dropped(), "");
    device.handleMidiMessage (midiControlBytes ({ 0xd3 }));
    runMidiFrame();
    EXPECT_EQ (dropped(), device.getName() + " dropped 1 MIDI messages shorter than their status needs");
    // Still the one control change from the first frame: the short 0xd3 message gave a warning but
    // no event.
    EXPECT_EQ (view.events.size(), 1);
}

TEST_F (PalvoSDKMidiControlDeviceTest, MessagesWaitForTheFrameWithTheirArrivalTimesAndTheirValuesAreOfTheirControllersClass)
{
    auto& device = addMidiDevice();
    MidiControlTestView view;
    view.attach (device);

    // Several messages before a frame: all of them, in order, none merged.
    for (int v : { 1, 2, 3 })
        device.handleMidiMessage (juce::MidiMessage::controllerEvent (1, 7, v));

    device.handleMidiMessage (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 90));
    device.handleMidiMessage (juce::MidiMessage::pitchWheel (1, 300));
    device.handleMidiMessage (juce::MidiMessage::midiStart());
    device.handleMidiMessage (midiControlBytes ({ 0xf0, 0x7f, 0x7f, 0x06, 0x07, 0xf7 }));
    // Counts messages, not events: three control changes, a note, a pitch bend, a start and a
    // machine control command make 7, although the note and the start will become two events each.
    EXPECT_EQ (device.getNumPendingMidiMessages(), 7);
    EXPECT_TRUE (view.events.isEmpty());

    runMidiFrame();
    EXPECT_EQ (device.getNumPendingMidiMessages(), 0);
    EXPECT_EQ (view.events.joinIntoString ("|"),
               "Channel 1 - Control Change 7=1|Channel 1 - Control Change 7=2|Channel 1 - Control Change 7=3"
               "|Channel 2 - Note 60=true|Channel 2 - Note On 60=90|Channel 1 - Pitch Bend 0=300"
               "|Real Time Start=" + zek::Trigger().toString() + "|Real Time=start|Machine Control Command=recordStop");
    // 3 control changes + 2 for the note + 1 pitch bend + 2 for the start + 1 command = 9.
    EXPECT_EQ (device.messageCountAndRate.count.getValue(), 9) << "each push is a message: a note and a start push twice";
    EXPECT_EQ (device.lastReceivedMessage.get(), "Machine Control Command = recordStop");

    // Each value is of the class its identifier names.
    const int kinds[] = { MidiMessageKind::controlChange, MidiMessageKind::controlChange, MidiMessageKind::controlChange,
                          MidiMessageKind::note, MidiMessageKind::noteOn, MidiMessageKind::pitchBend,
                          MidiMessageKind::realTimeStart, MidiMessageKind::realTime, MidiMessageKind::machineControlCommand };
    // Must stop the test on a mismatch, because the loop below uses the index of valueClasses to
    // read kinds.
    ASSERT_EQ (view.valueClasses.size(), (int) std::size (kinds));

    for (int i = 0; i < view.valueClasses.size(); ++i)
    {
        // Channel 1 and number 0 stand in for each event's own, since only the class that belongs
        // to the kind is compared here.
        const MidiControllerIdentifier identifier (kinds[i], 1, 0);
        ASSERT_NE (identifier.getValueClass(), nullptr);
        EXPECT_EQ (view.valueClasses[i], identifier.getValueClass()->getClassExpressionText()) << kinds[i];
    }

    // A closed device keeps what arrives for its next open.
    device.closeIfOpen();
    device.handleMidiMessage (juce::MidiMessage::controllerEvent (3, 1, 5));
    runMidiFrame();
    // The frame also steps the closed device, which neither delivers the message nor throws it
    // away.
    EXPECT_EQ (device.getNumPendingMidiMessages(), 1);
    device.openIfClosed();
    runMidiFrame();
    EXPECT_EQ (view.events[view.events.size() - 1], "Channel 3 - Control Change 1=5");
}

TEST_F (PalvoSDKMidiControlDeviceTest, ControllersPrintTheirKindChannelAndNumberAndNameTheirValueClass)
{
    // Each row gives a kind, channel and number with the text and value class they must lead to.
    // Some kinds print no number, such as "Channel 6 - Program Change", and the real time and
    // machine control kinds print no channel either.
    const struct { int kind; int channel; int controller; const char* text; const char* valueClass; } cases[] =
    {
        { MidiMessageKind::controlChange, 1, 7, "Channel 1 - Control Change 7", "PositiveInteger7Bits" },
        { MidiMessageKind::noteOn, 10, 60, "Channel 10 - Note On 60", "PositiveInteger7Bits" },
        { MidiMessageKind::noteOff, 2, 61, "Channel 2 - Note Off 61", "PositiveInteger7Bits" },
        { MidiMessageKind::note, 3, 62, "Channel 3 - Note 62", "Boolean" },
        { MidiMessageKind::aftertouch, 4, 63, "Channel 4 - Aftertouch 63", "PositiveInteger7Bits" },
        { MidiMessageKind::pitchBend, 5, 0, "Channel 5 - Pitch Bend 0", "PositiveInteger14Bits" },
        { MidiMessageKind::programChange, 6, 0, "Channel 6 - Program Change", "PositiveInteger7Bits" },
        { MidiMessageKind::channelPressure, 7, 0, "Channel 7 - Channel Pressure 0", "PositiveInteger7Bits" },
        { MidiMessageKind::realTime, 0, 0, "Real Time", "MidiRealTimeMessageKind" },
        { MidiMessageKind::realTimeStart, 0, 0, "Real Time Start", "Trigger" },
        { MidiMessageKind::realTimeStop, 0, 0, "Real Time Stop", "Trigger" },
        { MidiMessageKind::realTimeContinue, 0, 0, "Real Time Continue", "Trigger" },
        { MidiMessageKind::machineControlCommand, 0, 0, "Machine Control Command", "MidiMachineControlCommand" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const MidiControllerIdentifier identifier (c.kind, c.channel, c.controller);
        EXPECT_EQ (identifier.toString(), c.text);
        ASSERT_NE (identifier.getValueClass(), nullptr);
        EXPECT_EQ (identifier.getValueClass()->getClassExpressionText(), c.valueClass);

        // Equal identifiers share their merge key; another controller has another.
        juce::uint64 a = 0, b = 0;
        // The key comes back through the argument and the result says whether there is one. Both
        // start at 0, so the equality alone would also hold if nothing were written; the results
        // and the last check, which needs a different key, rule that out.
        EXPECT_TRUE (identifier.getMergeKey (a));
        EXPECT_TRUE (MidiControllerIdentifier (c.kind, c.channel, c.controller).getMergeKey (b));
        EXPECT_EQ (a, b);
        // Overwrites b with the key of the next number. It must differ even for kinds whose text
        // shows no number.
        EXPECT_TRUE (MidiControllerIdentifier (c.kind, c.channel, c.controller + 1).getMergeKey (b));
        EXPECT_NE (a, b);
    }
}

//==============================================================================
TEST_F (PalvoSDKMidiControlDeviceTest, TheMidiFilesPortHandsEachMessageToItsListenersWhoMayLeaveMeanwhile)
{
    auto& device = addMidiDevice();
    juce::StringArray heard;
    MidiControlTestListener a (heard, "a"), b (heard, "b"), c (heard, "c");
    a.device = b.device = c.device = &device;

    device.addMidiListener (&a);
    device.addMidiListener (&b);
    device.addMidiListener (&a);
    device.addMidiListener (nullptr);
    // Four calls leave two listeners: the second adding of a and the null pointer are both
    // ignored.
    EXPECT_EQ (device.getNumMidiListeners(), 2) << "each listener once";

    device.injectMidiMessage (juce::MidiMessage::controllerEvent (1, 7, 1));
    // The listeners are called in the order they were added and, as no suffix appears, with a null
    // source.
    EXPECT_EQ (heard.joinIntoString (" "), "a:b0 07 01 b:b0 07 01");
    EXPECT_EQ (device.getNumPendingMidiMessages(), 1) << "the device handles it after its listeners";

    // a removes itself and c (not yet called) while it is called; b is still called, c is not.
    device.addMidiListener (&c);
    // The list is a, b, c when the call begins and only b when a returns. A plain walk by index
    // would go on to position 1 and miss b, while a walk over an old copy would still call c; the
    // device must do neither.
    a.toRemove = { &a, &c };
    heard.clear();
    device.injectMidiMessage (juce::MidiMessage::controllerEvent (1, 7, 2));
    EXPECT_EQ (heard.joinIntoString (" "), "a:b0 07 02 b:b0 07 02");
    EXPECT_EQ (device.getNumMidiListeners(), 1);

    heard.clear();
    device.injectMidiMessage (juce::MidiMessage::controllerEvent (1, 7, 3));
    EXPECT_EQ (heard.joinIntoString (" "), "b:b0 07 03");
    device.removeMidiListener (&b);
    // Removing a listener that has already left does nothing.
    device.removeMidiListener (&b);
    EXPECT_EQ (device.getNumMidiListeners(), 0);
    // Each of the three injected messages is waiting, since no frame has run. Listeners that come
    // and go do not change what the device itself takes in.
    EXPECT_EQ (device.getNumPendingMidiMessages(), 3);

    // The engine finds its first MIDI files device from any of its objects.
    EXPECT_EQ (MidiFilesControlDevice::findInEngine (device), &device);
    EXPECT_EQ (MidiFilesControlDevice::findInEngine (engine->configuration), &device);
    // Takes the device out of the engine, so nothing after this uses the reference to it.
    engine->devices.clear (true);
    EXPECT_EQ (MidiFilesControlDevice::findInEngine (*engine), nullptr) << "no such device";
}

TEST_F (PalvoSDKMidiControlDeviceTest, NotesHaveNumbersAndARangeKeepsItsEndsOfferingConsistentNotes)
{
    MidiNote note;
    EXPECT_EQ (note.getNoteNumber(), -1) << "a new note names none";

    // Octaves begin at -2, so a number is (octave + 2) * 12 plus the step within the octave: C3 is
    // 5 * 12 = 60, A-1 is 12 + 9 = 21, and G8 is 120 + 7 = 127, the highest MIDI note.
    for (auto [number, name] : { std::pair { 0, "C-2" }, { 21, "A-1" }, { 60, "C3" }, { 127, "G8" } })
    {
        note.setValue (name);
        EXPECT_EQ (note.getNoteNumber(), number) << name;
    }

    auto range = createAs<MidiNoteRange> ("MidiNoteRange");
    ASSERT_NE (range, nullptr);
    EXPECT_EQ (range->getNotes(), std::make_pair (21, 108));
    // Both ends count: 108 - 21 + 1 = 88.
    EXPECT_EQ (range->getNumNotes(), 88);

    // Setting one end narrows the choices of the other: with from at 60, to may only be 60 to 127,
    // so a user cannot pick a range that runs backwards.
    range->from.setValue ("C3");
    EXPECT_EQ (range->to.getChoiceList(), MidiNote::getNoteNames (60, 127));
    EXPECT_EQ (range->to.getChoiceList()[0], "C3");
    EXPECT_EQ (range->from.getChoiceList(), MidiNote::getNoteNames (0, 108)) << "from's own choices stay";

    range->to.setValue ("C5");
    // C5 is (5 + 2) * 12 = 84, and 84 - 60 + 1 = 25 notes.
    EXPECT_EQ (range->getNotes(), std::make_pair (60, 84));
    EXPECT_EQ (range->getNumNotes(), 25);
    EXPECT_EQ (range->from.getChoiceList(), MidiNote::getNoteNames (0, 84));
    EXPECT_EQ (range->to.getChoiceList(), MidiNote::getNoteNames (60, 127));

    // A text that is none of the choices leaves the other end's choices alone.
    range->from.setValue ("H9");
    EXPECT_EQ (range->to.getChoiceList(), MidiNote::getNoteNames (60, 127));

    // Loading sets both ends without touching the choices.
    zek::ExecutionContext context;
    // The two ends are deliberately the wrong way round, 127 and 21. If loading narrowed the
    // choices as setting a value does, to would offer only 127 and from only 0 to 21; instead both
    // lists must still be those of the default range, 21 to 108.
    auto state = zek::StateTextParser (context, "{from = \"G8\", to = \"A-1\"}", "test").parseDocument();
    ASSERT_NE (state, nullptr);
    auto fresh = createAs<MidiNoteRange> ("MidiNoteRange");
    ASSERT_NE (fresh, nullptr);
    zek::ObjectImporter importer (context, state, false, nullptr);
    importer.importObject (*fresh);
    EXPECT_EQ (fresh->from.getChoiceList(), MidiNote::getNoteNames (0, 108));
    EXPECT_EQ (fresh->to.getChoiceList(), MidiNote::getNoteNames (21, 127));
}

//==============================================================================
/** The MIDI files device created through the user interface's secret confirmation, then fed the
    events of a standard MIDI file from a player thread. */
class PalvoSDKMidiFilesRoadTest : public PalvoSDKMidiControlDeviceTest
{
protected:
    PalvoSDKMidiFilesRoadTest()
    {
        // Runs once the members below exist, and the destructor's body runs before they go, so the
        // library is registered only while JUCE is initialised.
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<flox::FloxLibrary>());
    }

    ~PalvoSDKMidiFilesRoadTest() override
    {
        zek::TopLevelLibrary::getInstance()->removeLibrary ("Flox");
    }

    /** The window-manager atoms a bare virtual X server lacks, which the modal box needs. */
    struct MidiFilesRoadAtoms
    {
        MidiFilesRoadAtoms() : connection (flox::test::createWindowManagerAtoms()) {}
        ~MidiFilesRoadAtoms()   { flox::test::closeWindowManagerAtoms (connection); }
        void* connection;
    };

    // Declared before the JUCE initialiser, so the atoms are there before JUCE starts and are
    // released only after it has shut down.
    MidiFilesRoadAtoms atoms;
    juce::ScopedJuceInitialiser_GUI juce;
};

TEST_F (PalvoSDKMidiFilesRoadTest, AMidiFilePlayedIntoTheSecretDeviceReachesItsViewsFrameByFrame)
{
    // Created as a user does: the preset's command asks whether to use a secret command.
    zek::ExecutionContext context;
    auto menu = std::make_unique<flox::CreateFromPresetsObjectMenu> (&engine->devices, nullptr, "Devices", juce::String(), zek::StatePtr());
    auto preset = zek::StateTextParser (context, "'MidiFilesControlDevice {}", "test").parseDocument();
    ASSERT_NE (preset, nullptr);
    auto* command = menu->createPresetCommand ("Midi Files", preset);
    ASSERT_NE (command, nullptr);
    // The test's own reference, given back by releaseReference after the last use of the command
    // and before the menu goes.
    command->addReference();
    ASSERT_NE (dynamic_cast<flox::SecretCommand*> (command), nullptr);

    {
        // Declared before the answerer, whose callback writes into it by reference, so it also
        // outlives the answerer.
        juce::StringArray boxTexts;
        flox::test::AlertBoxAnswerer answerer ({ [&boxTexts] (juce::AlertWindow& box)
        {
            // The texts are read before the button is pressed, while the box still has its
            // children.
            for (auto* child : box.getChildren())
                if (auto* text = dynamic_cast<juce::TextEditor*> (child))
                    boxTexts.add (text->getText());

            box.triggerButtonClick ("Use Secret command");
        } });
        // Returns only once the box has been answered, so the callback above has run by the next
        // line.
        command->run (context);
        ASSERT_EQ (answerer.boxes.size(), 1u);
        EXPECT_EQ (answerer.boxes[0].description, "Secret command. ");
        // A StringArray gives an empty string for an index it lacks, so a box without a text fails
        // this comparison and does not crash.
        EXPECT_EQ (boxTexts[0], "This command is marked as secret.") << boxTexts.joinIntoString ("\n");
    }

    command->releaseReference();
    menu.reset();
    // The device is there only because the confirmed command put it there; the test never appends
    // one itself.
    ASSERT_EQ (engine->devices.getNumElements(), 1);
    auto* device = dynamic_cast<MidiFilesControlDevice*> (engine->devices.getTypedElement (0));
    ASSERT_NE (device, nullptr);
    device->openIfClosed();
    MidiControlTestView view;
    view.attach (*device);

    // A standard MIDI file written by JUCE and read back.
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 0.0);
    track.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10.0);
    track.addEvent (juce::MidiMessage::pitchWheel (2, 8192), 20.0);
    track.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 0), 30.0);
    track.addEvent (juce::MidiMessage::programChange (3, 5), 40.0);
    // Links the note-on with its end, for which JUCE also accepts a note-on of velocity 0.
    track.updateMatchedPairs();

    juce::MidiFile written;
    written.setTicksPerQuarterNote (96);
    written.addTrack (track);
    juce::MemoryOutputStream out;
    ASSERT_TRUE (written.writeTo (out));

    // Reads straight from the memory of out without a copy, so out must stay alive and unchanged
    // until the file is read.
    juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
    juce::MidiFile read;
    ASSERT_TRUE (read.readFrom (in));
    ASSERT_EQ (read.getNumTracks(), 1);

    // The player thread injects the file's channel events, in order, as a MIDI-files player does.
    juce::StringArray heard;
    MidiControlTestListener listener (heard, "player");
    device->addMidiListener (&listener);

    std::thread player ([&]
    {
        auto& events = *read.getTrack (0);

        // Meta events, such as the end of a track, belong to the file and are not sent to a
        // device. The times of the events are not used: they are injected one after another
        // without waiting.
        for (int i = 0; i < events.getNumEvents(); ++i)
            if (! events.getEventPointer (i)->message.isMetaEvent())
                device->injectMidiMessage (events.getEventPointer (i)->message);
    });
    // Must come before heard is read. The listener fills that list on the player thread without a
    // lock, and the join is what makes it readable here.
    player.join();

    EXPECT_EQ (heard.size(), 5) << heard.joinIntoString (" ");
    EXPECT_TRUE (view.events.isEmpty()) << "nothing before the frame";
    runMidiFrame();
    // Five messages become seven events, as both notes push twice. The last note was written as a
    // note-on of velocity 0 and arrives as a note-off, which shows the device's default setting,
    // since this test never sets it.
    EXPECT_EQ (view.events.joinIntoString ("|"),
               "Channel 1 - Control Change 7=100|Channel 1 - Note 60=true|Channel 1 - Note On 60=100"
               "|Channel 2 - Pitch Bend 0=8192|Channel 1 - Note 60=false|Channel 1 - Note Off 60=0"
               "|Channel 3 - Program Change=5");

    for (auto thread : view.threads)
        EXPECT_EQ (thread, std::this_thread::get_id()) << "events reach views on the rendering thread only";

    EXPECT_EQ (device->status.message.get(), "Channel 3 - Program Change = 5");
    // The listener and the view are locals, while the device lives on in the fixture's engine, so
    // both must leave before the test body ends.
    device->removeMidiListener (&listener);
    view.detachFromAll();
}

} // namespace
} // namespace palvo::enginetest
