// The declared classes of the control devices: MIDI, universes and the ADSR envelope. Their tables
// (bases, abstractness, variables in order with their types, flags and attributes), the values a
// class makes, the note names, the enumerations and the secret MIDI files device.

#include "Flox/Application/FloxLibrary.h"
#include "Flox/Command/CreateCommand.h"
#include "Flox/Command/SecretCommand.h"
#include "Flox/Core/ObjectCommand.h"
#include "Flox/Menu/CreateFromPresetsObjectMenu.h"
#include "PalvoSDK/Engine/Device/ADSREnvelope.h"
#include "PalvoSDK/Engine/Device/ADSRState.h"
#include "PalvoSDK/Engine/Device/ControlEventMessage.h"
#include "PalvoSDK/Engine/Device/MidiControllerIdentifier.h"
#include "PalvoSDK/Engine/Device/MidiFilesControlDevice.h"
#include "PalvoSDK/Engine/Device/MidiNote.h"
#include "PalvoSDK/Engine/Device/MidiNoteRange.h"
#include "PalvoSDK/Engine/Device/UniverseControlDevice.h"
#include "PalvoSDK/Engine/Device/UniverseControllerIdentifier.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Tests/ClassTableTestSupport.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/StateTextParser.h"

namespace palvo
{
namespace
{

/** One declared variable: its name, type expression, read-only flag and all its attributes as
    "name=State text" joined with "; ". */
struct ControlDeclarationVariable
{
    // Passed with the type to test::expectOwnVariables, so it has to match the declared spelling.
    const char* name;
    // Written as the class system's expression text, with the target in brackets for a pointer, as
    // in "WeakPointer(ControlDevice)".
    const char* type;
    bool readOnly;
    // Checked with exact set to true, so an empty string is a claim too: the variable must carry
    // no attribute at all.
    const char* attributes;
};

/** One class: name, base expression, abstract, class attributes (as for variables), own variables,
    static class. */
struct ControlDeclarationRow
{
    // Used as the key for zek::findClass, so a class that is not registered under this very name
    // fails its row.
    const char* name;
    // Compared with the expression text of the direct base only. MidiFilesControlDevice therefore
    // lists MidiControlDevice, not ControlDevice.
    const char* base;
    // Also decides what createObject must give: null for an abstract class, an object for the
    // others.
    bool abstract;
    // Checked with exact set to false, so a class may hold further attributes without failing.
    // "secret" is the exception: the test checks it both ways.
    const char* classAttributes;
    // Inherited variables are left out. The order counts, because the position in this list is
    // added to the number of inherited variables to find the declaration.
    std::vector<ControlDeclarationVariable> ownVariables;
    // A plain function pointer, which a lambda without captures converts to. The getStaticClass
    // call inside it runs when the test calls it, not while this table is being initialised.
    zek::Class* (*staticClass)();
};

// A new variable goes into its row at the position where the class declares it, and its attributes
// must be complete. Text values keep their own double quotes inside the string, because each value
// is parsed as State text.
const ControlDeclarationRow controlDeclarationRows[] =
{
    { "ControlDevice", "Device", true, "",
      { { "messageHistorySize", "PositiveInteger", false, "default=256" },
        { "messageCountAndRate", "CountAndRate", true, "" },
        { "lastReceivedMessage", "String", true, "" },
        { "inputMessageRateCurveHistorySize", "PositiveInteger", false, "default=256" },
        { "inputMessageRateCurve", "SampledRealFunction", true, "" },
        { "logMessages", "Boolean", false, "" } },
      [] { return ControlDevice::getStaticClass(); } },
    { "ControlEventMessage", "Message", false, "",
      { { "device", "WeakPointer(ControlDevice)", false, "" },
        { "controllerIdentifier", "OwnedPointer(ControllerIdentifier)", false, "" },
        { "value", "ObjectOwnedPointer", false, "" },
        { "timestamp", "Seconds", false, "" } },
      [] { return ControlEventMessage::getStaticClass(); } },
    { "ControllerIdentifier", "Object", true, "", {}, [] { return ControllerIdentifier::getStaticClass(); } },
    { "MidiControlDevice", "ControlDevice", true, "",
      { { "interpretNoteOnVelocity0AsAnOff", "Boolean", false, "default=true" } },
      [] { return MidiControlDevice::getStaticClass(); } },
    { "MidiFilesControlDevice", "MidiControlDevice", false, "secret=true", {},
      [] { return MidiFilesControlDevice::getStaticClass(); } },
    { "MidiFilesControlDeviceFactory", "SingleDeviceFactory", false,
      "deviceIdentifierClass=StringDeviceIdentifier; deviceClass=MidiFilesControlDevice; deviceIdentifier=\"Midi Files\"; secret=true", {},
      [] { return MidiFilesControlDeviceFactory::getStaticClass(); } },
    { "MidiControllerIdentifier", "ControllerIdentifier", false, "",
      { { "kind", "MidiMessageKind", false, "" },
        { "channel", "PositiveInteger", false, "maximum=16" },
        { "controller", "PositiveInteger", false, "" } },
      [] { return MidiControllerIdentifier::getStaticClass(); } },
    { "MidiNote", "StringWithChoices", false, "", {}, [] { return MidiNote::getStaticClass(); } },
    { "MidiNoteRange", "Object", false, "",
      { { "from", "StringWithChoices", false, "default=\"A-1\"" },
        { "to", "StringWithChoices", false, "default=\"C7\"" } },
      [] { return MidiNoteRange::getStaticClass(); } },
    { "UniverseControlDevice", "ControlDevice", true, "", {}, [] { return UniverseControlDevice::getStaticClass(); } },
    { "UniverseSelector", "PositiveInteger", false,
      "maximum=65535; allowedCharacters=\"()+-*/0123456789[Network] \"; numAllowedCharacters=17", {},
      [] { return UniverseSelector::getStaticClass(); } },
    { "UniverseComponentSelector", "Object", false, "",
      { { "channel", "PositiveInteger9Bits", false, "oneBased=true" },
        { "universe", "UniverseSelector", false, "" } },
      [] { return UniverseComponentSelector::getStaticClass(); } },
    { "UniverseControllerIdentifier", "ControllerIdentifier", false, "",
      { { "universe", "UniverseSelector", false, "" } },
      [] { return UniverseControllerIdentifier::getStaticClass(); } },
    { "UniverseComponentControllerIdentifier", "ControllerIdentifier", false, "",
      { { "universeComponent", "UniverseComponentSelector", false, "" } },
      [] { return UniverseComponentControllerIdentifier::getStaticClass(); } },
    { "ADSREnvelope", "Object", false, "",
      { { "attack", "Seconds", false, "default=0.05" },
        { "decay", "Seconds", false, "default=0.2" },
        { "sustainLevel", "PositiveReal", false, "default=0.6; maximum=1.0" },
        { "release", "Seconds", false, "default=0.3" } },
      [] { return ADSREnvelope::getStaticClass(); } },
};

/** Checks that host has each attribute of expected ("name=State text" joined with "; "), compared as
    parsed States; with exact, that it has no other. */
void expectControlDeclarationAttributes (const zek::AttributesHost& host, const char* expected, bool exact)
{
    zek::ExecutionContext context;
    // Semicolons inside double quotes do not split, and the quotes stay in the token. The value of
    // deviceIdentifier thus reaches the parser as a quoted text.
    const auto rows = juce::StringArray::fromTokens (expected, ";", "\"");
    int count = 0;

    for (auto& row : rows)
    {
        // Skips a blank piece, such as one after a trailing semicolon, before it is counted, so
        // that it cannot upset the exact comparison below.
        if (row.trim().isEmpty())
            continue;

        ++count;
        // Only the first "=" separates name and value, so a value may itself contain one.
        const auto name = row.upToFirstOccurrenceOf ("=", false, false).trim();
        auto wanted = zek::State::readFromText (context, row.fromFirstOccurrenceOf ("=", false, false).trim(), "test");
        auto declared = host.getAttribute (name);
        // A failed ASSERT leaves this helper only. The caller carries on with its next check, and
        // the remaining attributes of this host stay unchecked.
        ASSERT_NE (wanted, nullptr) << row;
        ASSERT_NE (declared, nullptr) << name;
        // Both sides go through State's toString, so the way a number or text is spelled in the
        // table does not matter as long as it parses to the same State.
        EXPECT_EQ (declared->toString(), wanted->toString()) << name;
    }

    // Each expected name was found above, so an equal count leaves no room for an undeclared
    // extra. This holds only while the names in one expected text are distinct.
    if (exact)
        EXPECT_EQ (host.getNumAttributes(), count) << expected;
}

/** The values of a typed object, as its text. */
juce::String controlDeclarationText (zek::Object* object)
{
    // A missing object gives the text "null", so a comparison fails with a readable message
    // instead of dereferencing a null pointer.
    return object != nullptr ? object->toString() : "null";
}

// Adds nothing to the engine fixture; it gives these tests a suite name of their own.
class PalvoSDKControlDeclarationsTest : public enginetest::EngineModelTest {};

//==============================================================================
TEST_F (PalvoSDKControlDeclarationsTest, EachClassDeclaresItsBaseAttributesAndVariablesInOrder)
{
    for (auto& row : controlDeclarationRows)
    {
        // Names the row in each failure message below. An ASSERT failing directly in this loop
        // ends the whole test, so later rows are then not checked.
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);
        // Compares pointers: the class found by name and the one from C++ must be the same object,
        // not two classes with equal names.
        EXPECT_EQ (cls, row.staticClass());
        ASSERT_NE (cls->getBaseClass(), nullptr);
        EXPECT_EQ (cls->getBaseClass()->getClassExpressionText(), row.base);
        EXPECT_EQ (cls->isAbstract(), row.abstract);

        expectControlDeclarationAttributes (*cls, row.classAttributes, false);
        // Closes the gap left by the non-exact check above. A class that is marked secret while
        // its row does not say so fails here, as does the reverse.
        EXPECT_EQ (cls->getBooleanAttribute ("secret", false), juce::String (row.classAttributes).contains ("secret=true"));

        std::unique_ptr<zek::Object> created (cls->createObject());
        // Both directions are tested: an abstract class must give null, and a concrete class must
        // give an object.
        EXPECT_EQ (created == nullptr, row.abstract) << "abstract classes make nothing by name";

        std::vector<test::DeclaredVariable> variables;
        for (auto& v : row.ownVariables)
            variables.emplace_back (v.name, v.type);

        // For an abstract class created is null, so the helper then has only the class to check.
        test::expectOwnVariables (*cls, created.get(), variables);

        for (size_t v = 0; v < row.ownVariables.size(); ++v)
        {
            // Own variables follow the inherited ones. MidiControlDevice's single variable
            // therefore sits at index getNumInheritedVariables() + 0, after everything that
            // ControlDevice and its bases declare.
            auto* declaration = cls->getVariableDeclarationAt (cls->getNumInheritedVariables() + (int) v);
            ASSERT_NE (declaration, nullptr);
            EXPECT_EQ (declaration->isReadOnly(), row.ownVariables[v].readOnly) << row.ownVariables[v].name;
            SCOPED_TRACE (row.ownVariables[v].name);
            // Exact, unlike the class check: an attribute added to a variable must be added to the
            // table as well.
            expectControlDeclarationAttributes (*declaration, row.ownVariables[v].attributes, true);
        }
    }
}

TEST_F (PalvoSDKControlDeclarationsTest, TheMidiAndADSREnumerationsListTheirElementsInValueOrderWithoutLabels)
{
    // The position in each list is the expected value: in MidiMessageKind noteOn is 1 and noteOff
    // is 2, and in ADSRState release is 4. Inserting an element in the middle shifts the values of
    // those after it.
    const struct { const char* name; std::vector<const char*> elements; } enumerations[] =
    {
        { "MidiMessageKind", { "controlChange", "noteOn", "noteOff", "note", "aftertouch", "pitchBend", "programChange",
                               "channelPressure", "realTime", "realTimeStart", "realTimeStop", "realTimeContinue",
                               "machineControlCommand" } },
        { "MidiMachineControlCommand", { "stop", "play", "deferredPlay", "fastforward", "rewind", "recordStart", "recordStop", "pause" } },
        { "MidiRealTimeMessageKind", { "clock", "start", "continue", "stop", "activeSense" } },
        { "ADSRState", { "noteOff", "attack", "decay", "sustain", "release" } },
    };

    for (auto& e : enumerations)
    {
        SCOPED_TRACE (e.name);
        // The cast gives null both for an unknown name and for a class that is not an enumeration,
        // so one check covers both.
        auto* cls = dynamic_cast<zek::EnumerationClass*> (zek::findClass (e.name));
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls->getBaseClass(), zek::findClass ("Enumeration"));
        // Must be an ASSERT, because the loop below runs to the class's own count and indexes the
        // expected list with it. A longer enumeration would read past the end of that list.
        ASSERT_EQ (cls->getNumElements(), (int) e.elements.size());

        for (int i = 0; i < cls->getNumElements(); ++i)
        {
            auto& element = cls->getElement (i);
            EXPECT_EQ (element.name, e.elements[(size_t) i]);
            // The values run from 0 without gaps, so an index and a value are interchangeable for
            // these enumerations.
            EXPECT_EQ (element.value, i);
            EXPECT_TRUE (element.labels.empty()) << element.name;
        }

        std::unique_ptr<zek::Object> created (cls->createObject());
        ASSERT_NE (created, nullptr);
        EXPECT_EQ (created->toString(), e.elements.front()) << "a new value holds element 0";
    }
}

//==============================================================================
TEST_F (PalvoSDKControlDeclarationsTest, AControlDeviceMadeByItsClassKeeps256MessagesAndSamplesAndLogsNothing)
{
    // ControlDevice and MidiControlDevice are abstract, so their inherited defaults are checked on
    // a concrete class derived from both.
    auto device = createAs<MidiFilesControlDevice> ("MidiFilesControlDevice");
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->messageHistorySize.getValue(), 256);
    EXPECT_EQ (device->inputMessageRateCurveHistorySize.getValue(), 256);
    EXPECT_FALSE (device->logMessages.getValue());
    EXPECT_TRUE (device->interpretNoteOnVelocity0AsAnOff.getValue());
    EXPECT_EQ (device->lastReceivedMessage.get(), "");
    EXPECT_EQ (device->messageCountAndRate.count.getValue(), 0);

    // Through State text: the settings are kept, the reports (read-only) left at their defaults.
    zek::ExecutionContext context;
    // inputMessageRateCurveHistorySize is left out on purpose of the text, so that the checks
    // below can tell a stored value from a default. Each value given here differs from its
    // default: 12 against 256, true against false and false against true.
    auto state = zek::StateTextParser (context, "'MidiFilesControlDevice {messageHistorySize = 12, logMessages = true, "
                                                "interpretNoteOnVelocity0AsAnOff = false}", "test").parseDocument();
    ASSERT_NE (state, nullptr);
    // loaded owns the object; typed is only a view of it and is valid as long as loaded is.
    std::unique_ptr<zek::Object> loaded (zek::findClass ("MidiFilesControlDevice")->createObjectFromState (context, state, nullptr));
    auto* typed = dynamic_cast<MidiFilesControlDevice*> (loaded.get());
    ASSERT_NE (typed, nullptr);
    EXPECT_EQ (typed->messageHistorySize.getValue(), 12);
    // Not in the text, so the declared default of 256 must fill it.
    EXPECT_EQ (typed->inputMessageRateCurveHistorySize.getValue(), 256);
    EXPECT_TRUE (typed->logMessages.getValue());
    EXPECT_FALSE (typed->interpretNoteOnVelocity0AsAnOff.getValue());
}

TEST_F (PalvoSDKControlDeclarationsTest, AControlEventNamesItsDeviceWeaklyAndOwnsItsIdentifierAndValue)
{
    auto event = createAs<ControlEventMessage> ("ControlEventMessage");
    ASSERT_NE (event, nullptr);
    EXPECT_TRUE (ControlDeviceView::isControlEvent (*event));
    // All three pointers start out empty, so code that reads a fresh event has to expect null.
    EXPECT_EQ (event->device.get(), nullptr);
    EXPECT_EQ (event->controllerIdentifier.get(), nullptr);
    EXPECT_EQ (event->value.get(), nullptr);

    // Owned by the test and not by the event, which makes it possible to destroy the device on its
    // own further down.
    auto device = std::make_unique<MidiFilesControlDevice>();
    event->device.set (device.get(), true);
    // Created with a plain new because the event's owned pointer takes it over in the set call
    // below. The raw pointer is kept only for the comparison and must not be deleted here.
    auto* identifier = new MidiControllerIdentifier();
    identifier->controller.setValue (7);
    event->controllerIdentifier.set (identifier, true);
    event->value.set (new zek::PositiveInteger (99), true);
    event->timestamp.setValue (1.5);

    EXPECT_EQ (event->device.get(), device.get());
    EXPECT_EQ (event->controllerIdentifier.get(), identifier);
    EXPECT_EQ (controlDeclarationText (event->value.get()), "99");

    // The event is still alive here, so its weak pointer has to turn null by itself instead of
    // pointing to the destroyed device.
    device.reset();
    EXPECT_EQ (event->device.get(), nullptr) << "the device may go before its events";
}

TEST_F (PalvoSDKControlDeclarationsTest, ANewMidiControllerIsAControlChangeOnChannel0Controller0AndChannelsStopAt16)
{
    auto identifier = createAs<MidiControllerIdentifier> ("MidiControllerIdentifier");
    ASSERT_NE (identifier, nullptr);
    // controlChange is element 0 of MidiMessageKind, which is what a new value of an enumeration
    // holds.
    EXPECT_EQ (identifier->kind.getValue(), MidiMessageKind::controlChange);
    EXPECT_EQ (identifier->kind.toString(), "controlChange");
    EXPECT_EQ (identifier->channel.getValue(), 0);
    EXPECT_EQ (identifier->controller.getValue(), 0);

    EXPECT_EQ (identifier->channel.getMaximum(), 16.0);
    EXPECT_EQ (identifier->channel.constrain (17.0), 16.0) << "channel 17 is outside the declared maximum";
    // The maximum is inclusive: 16 stays 16, while 17 above is brought down to it.
    EXPECT_EQ (identifier->channel.constrain (16.0), 16.0);
    // Shows that "maximum=16" belongs to the channel variable and does not change PositiveInteger
    // itself, the type that both variables share.
    EXPECT_GT (identifier->controller.getMaximum(), 16.0) << "the maximum is the channel's alone";
}

//==============================================================================
TEST_F (PalvoSDKControlDeclarationsTest, NotesAreNamedWithSharpsAndMiddleCInOctave3)
{
    // The octave is the number divided by 12, less 2, and the remainder picks the name. 60 is 5 *
    // 12 + 0, which gives C3; 21 is 1 * 12 + 9, which gives A-1; 127 is 10 * 12 + 7, which gives
    // G8. Numbers outside 0 to 127 give an empty name.
    const struct { int number; const char* name; } notes[] =
    {
        { 0, "C-2" }, { 1, "C#-2" }, { 21, "A-1" }, { 59, "B2" }, { 60, "C3" }, { 61, "C#3" }, { 108, "C7" }, { 127, "G8" },
        { -1, "" }, { 128, "" },
    };

    auto note = createAs<MidiNote> ("MidiNote");
    ASSERT_NE (note, nullptr);
    EXPECT_EQ (note->getValue(), "") << "no note chosen yet";
    const auto& choices = note->getChoiceList();
    // One choice for each note from 0 to 127, so an index into the list is the note number.
    ASSERT_EQ (choices.size(), 128);

    for (auto& n : notes)
    {
        SCOPED_TRACE (n.number);
        EXPECT_EQ (MidiNote::getNoteName (n.number), n.name);

        // -1 and 128 have no entry in the list, so for them only getNoteName is checked.
        if (juce::isPositiveAndBelow (n.number, 128))
            EXPECT_EQ (choices[n.number], n.name);
    }

    // Both ends count: 126 is F#8 and the upper end of 200 is cut to 127, G8, which leaves two
    // names.
    EXPECT_EQ (MidiNote::getNoteNames (126, 200), juce::StringArray ({ "F#8", "G8" })) << "limited to the 128 notes";
}

TEST_F (PalvoSDKControlDeclarationsTest, ANewNoteRangeSpansThePianoAndEachEndOffersItsOwnNotes)
{
    auto range = createAs<MidiNoteRange> ("MidiNoteRange");
    ASSERT_NE (range, nullptr);
    EXPECT_EQ (range->from.getValue(), "A-1");
    EXPECT_EQ (range->to.getValue(), "C7");
    // The two indices come from different lists. C7 is entry 108 - 21 = 87 in the list of "to",
    // which starts at A-1, and C-2 is entry 0 in the list of "from". The difference is 87 steps,
    // hence 88 notes.
    EXPECT_EQ (range->to.getValueIndex() - range->from.getChoiceList().indexOf ("C-2"), 87) << "21 to 108: 88 notes";

    // Each list stops at the other end's default: "from" offers 0 to 108, up to C7, and "to"
    // offers 21 to 127, from A-1 on. An index is thus a note number for "from" only; for "to", 21
    // has to be added.
    EXPECT_EQ (range->from.getChoiceList(), MidiNote::getNoteNames (0, 108));
    EXPECT_EQ (range->to.getChoiceList(), MidiNote::getNoteNames (21, 127));
    EXPECT_EQ (range->from.getValueIndex(), 21);
    EXPECT_EQ (range->to.getValueIndex(), 108 - 21);
    EXPECT_EQ (range->from.getParent(), range.get());
    EXPECT_EQ (range->to.getParent(), range.get());

    // A stored range keeps its texts only; the notes offered come from the class.
    zek::ExecutionContext context;
    auto state = zek::StateTextParser (context, "'MidiNoteRange {from = \"C3\", to = \"G8\"}", "test").parseDocument();
    std::unique_ptr<zek::Object> loaded (zek::findClass ("MidiNoteRange")->createObjectFromState (context, state, nullptr));
    auto* typed = dynamic_cast<MidiNoteRange*> (loaded.get());
    ASSERT_NE (typed, nullptr);
    // C3 is note 60, and the list of "from" starts at note 0, so index and number agree. This
    // fails if loading leaves the list empty or shifted.
    EXPECT_EQ (typed->from.getValueIndex(), 60);
    EXPECT_EQ (typed->to.getValue(), "G8");
    // 127 - 21 + 1 = 107 notes, the same list as in a new range.
    EXPECT_EQ (typed->to.getChoiceList().size(), 107);
}

//==============================================================================
TEST_F (PalvoSDKControlDeclarationsTest, TheMidiFilesDeviceAndItsFactoryAreCreatedOnlyThroughTheSecretConfirmation)
{
    // Added for this test only, for the create commands and the menu used below, and removed again
    // at the end by its name.
    zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<flox::FloxLibrary>());
    // currentModifiers is a static of JUCE that the whole process shares. Its value is kept here
    // because the test overwrites it twice.
    const auto heldModifiers = juce::ModifierKeys::currentModifiers;

    // The container the commands are made for. None of the commands is carried out here, so the
    // test adds no device to it.
    zek::OwnedVector<Device> devices;
    auto* deviceClass = zek::findClass ("MidiFilesControlDevice");
    auto* factoryClass = zek::findClass ("MidiFilesControlDeviceFactory");

    // Plain modifiers: the create commands of the object menus leave both classes out.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    // A precondition of the null checks below: with the secret modifiers down, the commands would
    // be offered and the checks would say nothing about plain use.
    ASSERT_FALSE (flox::areSecretModifiersDown());
    EXPECT_EQ (flox::createCreateCommand (deviceClass, &devices, nullptr), nullptr);
    EXPECT_EQ (flox::createCreateCommand (factoryClass, &devices, nullptr), nullptr);
    // The counter-check: the same call with a class that is not secret gives a command, so the
    // nulls above come from the class and not from the arguments.
    auto* storage = flox::createCreateCommand (zek::findClass ("StorageDevice"), &devices, nullptr);
    ASSERT_NE (storage, nullptr) << "a device that is not secret is offered as it is";
    // Commands are reference counted, so the test takes a reference and gives it back instead of
    // deleting the command. The same pairing is used for each command below.
    storage->addReference();
    storage->releaseReference();

    // With the secret modifiers they are offered, marked as secret.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
    for (auto* cls : { deviceClass, factoryClass })
    {
        SCOPED_TRACE (cls->getClassExpressionText());
        auto* command = flox::createCreateCommand (cls, &devices, nullptr);
        ASSERT_NE (command, nullptr);
        command->addReference();
        // The caption is the class name with a suffix, for example "MidiFilesControlDevice
        // (secret)".
        EXPECT_EQ (command->getCaption(), cls->getName() + " (secret)");
        command->releaseReference();
    }

    // A preset of the device class comes wrapped in the command that asks for the confirmation.
    zek::ExecutionContext context;
    auto menu = std::make_unique<flox::CreateFromPresetsObjectMenu> (&devices, nullptr, "Devices", juce::String(), zek::StatePtr());
    const struct { const char* preset; bool secret; } presets[] =
    {
        { "'MidiFilesControlDevice {}", true },
        { "'MidiFilesControlDeviceFactory {}", true },
        { "'StorageDevice {}", false },
    };

    // The secret modifiers are still set here. That StorageDevice comes unwrapped even so shows
    // that the wrapping depends on the class of the preset and not on the keys alone.
    for (auto& p : presets)
    {
        SCOPED_TRACE (p.preset);
        auto preset = zek::StateTextParser (context, p.preset, "test").parseDocument();
        ASSERT_NE (preset, nullptr);
        auto* command = menu->createPresetCommand ("preset", preset);
        ASSERT_NE (command, nullptr);
        command->addReference();
        // Gives null for an ordinary create command, so the result tells whether the preset was
        // wrapped.
        auto* secret = dynamic_cast<flox::SecretCommand*> (command);
        EXPECT_EQ (secret != nullptr, p.secret);

        if (secret != nullptr)
            EXPECT_NE (secret->command.get(), nullptr) << "the create command waits inside the confirmation";

        command->releaseReference();
    }

    juce::ModifierKeys::currentModifiers = heldModifiers;
    // The menu is a Flox object, so it is destroyed before the Flox library is removed.
    menu.reset();
    zek::TopLevelLibrary::getInstance()->removeLibrary ("Flox");
}

TEST_F (PalvoSDKControlDeclarationsTest, TheMidiFilesFactoryOffersTheOneMidiFilesDevice)
{
    auto factory = createAs<MidiFilesControlDeviceFactory> ("MidiFilesControlDeviceFactory");
    ASSERT_NE (factory, nullptr);
    EXPECT_EQ (factory->getDeviceTypeName(), "Midi Files Control");

    // Has to come before defaultIdentifier is read, as the next lines rely on the identifier it
    // provides.
    factory->ensureDefaultIdentifier();
    auto* identifier = factory->defaultIdentifier.get();
    // The factory declares StringDeviceIdentifier as its deviceIdentifierClass, so the identifier
    // must be of that type.
    auto* text = dynamic_cast<StringDeviceIdentifier*> (identifier);
    ASSERT_NE (text, nullptr);
    // The value is the class attribute deviceIdentifier, while the factory text below is the
    // device type name. The two differ by the word "Control" and are easily mixed up.
    EXPECT_EQ (text->value.get(), "Midi Files");
    EXPECT_EQ (text->factory.get(), "Midi Files Control");

    std::unique_ptr<Device> device (factory->createDevice (*identifier, nullptr));
    ASSERT_NE (device, nullptr);
    // Compares the class itself, so a device of a derived class would fail here.
    EXPECT_EQ (device->getClass(), zek::findClass ("MidiFilesControlDevice"));
    // Compared with equals and not by address: what counts is that the device identifies itself as
    // the factory was asked to, not that it holds the same object.
    EXPECT_TRUE (device->identifier->equals (*identifier));
}

//==============================================================================
TEST_F (PalvoSDKControlDeclarationsTest, AUniverseSelectorStartsAt0AndGoesUpTo65535)
{
    auto selector = createAs<UniverseSelector> ("UniverseSelector");
    ASSERT_NE (selector, nullptr);
    EXPECT_EQ (selector->getValue(), 0);
    EXPECT_EQ (selector->getMaximum(), 65535.0);
    // 65535 is the highest 16-bit number, so 65536 is the first value to be cut.
    EXPECT_EQ (selector->constrain (65536.0), 65535.0);
    EXPECT_EQ (selector->getMinimum(), 0.0);

    auto* cls = zek::findClass ("UniverseSelector");
    // The fallback is 0, so a missing attribute fails as clearly as a wrong one.
    EXPECT_EQ (cls->getIntegerAttribute ("numAllowedCharacters", 0), 17);
    const auto allowed = cls->getStringAttribute ("allowedCharacters", {});
    // The space at the end belongs to the attribute. It survives the trimming in the table check
    // because it stands inside the quotes.
    EXPECT_TRUE (allowed.endsWithChar (' '));
    // containsOnly looks at single characters, so the letters of "Network" pass because the word
    // itself is part of the allowed text.
    EXPECT_TRUE (juce::String ("[Network 3] 12+1").containsOnly (allowed)) << "a network and a universe can be typed";
}

TEST_F (PalvoSDKControlDeclarationsTest, AComponentSelectorShowsItsChannelFrom1AndPassesThroughTheIdentifiers)
{
    auto selector = createAs<UniverseComponentSelector> ("UniverseComponentSelector");
    ASSERT_NE (selector, nullptr);
    // The stored channel counts from 0; oneBased changes only its text. Code that calculates with
    // getValue must not subtract 1 again.
    EXPECT_EQ (selector->channel.getValue(), 0);
    EXPECT_EQ (selector->channel.toString(), "1") << "shown counted from 1";
    EXPECT_EQ (selector->universe.getValue(), 0);
    // Nine bits hold 0 to 511, that is 512 channels, shown as 1 to 512.
    EXPECT_EQ (selector->channel.getMaximum(), 511.0);

    juce::String message;
    // 512 is above the stored maximum of 511 but valid as text, because parsing takes off the 1
    // that toString adds.
    ASSERT_TRUE (selector->channel.parseText ("512", message)) << message;
    EXPECT_EQ (selector->channel.getValue(), 511) << "typed from 1 too";

    // The constructors take the channel and the universe (16 bits) and parent both.
    UniverseComponentControllerIdentifier component (5, 65535);
    // The constructor takes the stored form: 5 stays 5 and would be shown as 6.
    EXPECT_EQ (component.universeComponent.channel.getValue(), 5);
    EXPECT_EQ (component.universeComponent.universe.getValue(), 65535);
    // The parents form a chain from channel and universe to the selector and from there to the
    // identifier.
    EXPECT_EQ (component.universeComponent.getParent(), &component);
    EXPECT_EQ (component.universeComponent.channel.getParent(), &component.universeComponent);
    EXPECT_EQ (component.universeComponent.universe.getParent(), &component.universeComponent);

    auto made = createAs<UniverseComponentControllerIdentifier> ("UniverseComponentControllerIdentifier");
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->universeComponent.channel.getValue(), 0);
    EXPECT_EQ (made->universeComponent.universe.getValue(), 0);

    auto whole = createAs<UniverseControllerIdentifier> ("UniverseControllerIdentifier");
    ASSERT_NE (whole, nullptr);
    EXPECT_EQ (whole->universe.getValue(), 0);
    EXPECT_EQ (whole->universe.getParent(), whole.get());
}

TEST_F (PalvoSDKControlDeclarationsTest, AnEnvelopeMadeByItsClassHoldsTheDeclaredDefaultsAndSustainStopsAt1)
{
    auto envelope = createAs<ADSREnvelope> ("ADSREnvelope");
    ASSERT_NE (envelope, nullptr);
    // These come from the declared "default" attributes, which apply when the class makes the
    // object.
    EXPECT_DOUBLE_EQ (envelope->attack.getValue(), 0.05);
    EXPECT_DOUBLE_EQ (envelope->decay.getValue(), 0.2);
    EXPECT_DOUBLE_EQ (envelope->sustainLevel.getValue(), 0.6);
    EXPECT_DOUBLE_EQ (envelope->release.getValue(), 0.3);

    // Constructed directly, it holds the constructor's values, which the declared defaults replace.
    ADSREnvelope constructed;
    // Attack is 0.1 here against the declared 0.05, and sustain is 0.8 against 0.6; decay and
    // release agree in both. Which values an envelope starts with therefore depends on how it was
    // made.
    EXPECT_DOUBLE_EQ (constructed.attack.getValue(), 0.1);
    EXPECT_DOUBLE_EQ (constructed.decay.getValue(), 0.2);
    EXPECT_DOUBLE_EQ (constructed.sustainLevel.getValue(), 0.8);
    EXPECT_DOUBLE_EQ (constructed.release.getValue(), 0.3);

    // The four members are of two types, Seconds and PositiveReal, so the list names their common
    // base explicitly; the element type could not be deduced from mixed pointers.
    for (auto* value : std::initializer_list<zek::Object*> { &constructed.attack, &constructed.decay, &constructed.sustainLevel, &constructed.release })
        EXPECT_EQ (value->getParent(), &constructed);

    EXPECT_DOUBLE_EQ (envelope->sustainLevel.getMaximum(), 1.0);
    EXPECT_DOUBLE_EQ (envelope->sustainLevel.constrain (1.2), 1.0) << "a sustain of 1.2 is outside the declared maximum";
    // Attack is a time in seconds and may well be longer than 1, so it must not pick up the limit
    // of the sustain level.
    EXPECT_GT (envelope->attack.getMaximum(), 1.0) << "the maximum is the sustain level's alone";
}

} // namespace
} // namespace palvo
