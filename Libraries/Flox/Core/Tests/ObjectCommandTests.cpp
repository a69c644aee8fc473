/*
 * Checks when commands run, what they report and where their texts and icons come from, using
 * small reflected classes made for the purpose. Two libraries register these classes, and the
 * fixture adds both before each test and takes them out afterwards, so that look-ups by name find
 * them. The commands flip a Boolean, normally one held in a Switches object, and leave counts
 * behind for the tests to read. Tests that replace the shared hooks or the current modifier keys
 * keep the earlier value and put it back at the end.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/ObjectMenu.h"

namespace flox::test
{
namespace
{
//==============================================================================
/** Two Boolean switches, one of them declared read-only; the live ones are counted. */
struct Switches : zek::Object
{
    Switches()
    {
        free.setParent (this);
        fixed.setParent (this);
        ++alive;
    }

    ~Switches() override    { --alive; }

    // Both members have the same C++ type; what makes fixed read-only is its declaration in
    // SwitchesClass, not anything in the member itself.
    zek::Boolean free, fixed;
    // Goes up in the constructor and down in the destructor, so an unchanged value across a call
    // shows that whatever the call created has been destroyed again.
    static inline int alive = 0;
};

class SwitchesClass : public zek::CppClassOf<Switches, SwitchesClass>
{
public:
    // The last argument of each ZEK_VARIABLE is the read-only flag: false for free, true for
    // fixed. The rows of the first test rely on this difference.
    SwitchesClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (Switches, free, "Boolean", false),
                                                           ZEK_VARIABLE (Switches, fixed, "Boolean", true) } }) {}
};

class SwitchesLibrary : public zek::Library
{
public:
    SwitchesLibrary()               { addRegistrations (rows); }
    ~SwitchesLibrary() override     { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "SwitchesTest"; }

private:
    // Static, so the destructor hands back the very same rows that the constructor registered.
    static constexpr zek::LibraryRegistration rows[] = { zek::registerClass<SwitchesClass> ("Switches") };
};

/** Flips its Boolean target and counts its runs; throws when told to. */
struct FlipCommand : Command<zek::Boolean>
{
    using Command::Command;

    // Lets one class play both kinds of command: with showsOnly set, a read-only or null target no
    // longer stops executeIfPossible(), though a disabled command still stays put.
    bool worksOnReadOnlyTarget() override       { return showsOnly; }
    void updateState() override                 { ++updates; }

    // The order matters to the tests: the run is counted and the line reported before the throw,
    // so a failing run still shows in runs, while the target keeps its value.
    void execute (zek::ExecutionContext& context) override
    {
        ++runs;
        context.information ("flipping");

        if (throws)
            throw std::runtime_error ("flip failed");

        // The target is null when a command that needs no editable target runs without one; such a
        // run is counted and flips nothing.
        if (auto* target = getTypedTarget())
            target->setValue (! target->getValue());
    }

    bool showsOnly = false, throws = false;
    int runs = 0, updates = 0;
};

/** A reflected command over a Boolean, for the look-ups by name and the attribute texts. */
struct NamedFlipCommand : FlipCommand
{
    // Static because runCommandByClassName() creates and releases the command itself, leaving the
    // test no instance to ask. The counts carry over from test to test, so a test either resets
    // them or compares with a value taken just before.
    static inline int made = 0, gone = 0, ranTotal = 0;
    // Kept for comparing addresses while the test's own target and parent still exist; neither
    // pointer owns its object, and both are left dangling once those locals are gone.
    static inline zek::Object* lastTarget = nullptr;
    static inline zek::Object* lastParent = nullptr;
    static inline juce::String lastName;

    NamedFlipCommand()              { ++made; }
    ~NamedFlipCommand() override    { ++gone; }

    void execute (zek::ExecutionContext& context) override
    {
        // Everything is recorded before the base class runs, since FlipCommand::execute() may
        // throw and would skip whatever came after it.
        ++ranTotal;
        lastTarget = getTarget();
        lastParent = getParent();
        lastName = name.getValue();
        FlipCommand::execute (context);
    }
};

class NamedFlipCommandClass : public zek::CppClassOf<NamedFlipCommand, NamedFlipCommandClass>
{
public:
    // Attribute values are State text, hence the inner quotes: "\"Flip it\"" is a string literal
    // whose value is Flip it, which is the caption the tests expect.
    NamedFlipCommandClass() : CppClassOf ({ "Command(Boolean)", false,
                                            { { "shortDescription", "\"Flip it\"" }, { "summary", "\"Flip the switch\"" } } }) {}
};

/** A reflected command whose every run throws. */
struct ThrowingFlipCommand : NamedFlipCommand
{
    // Set in the constructor because a command made from its class name gives the test no chance
    // to set the flag before it runs. Deriving from NamedFlipCommand keeps its destruction counted
    // in gone.
    ThrowingFlipCommand()   { throws = true; }
};

class ThrowingFlipCommandClass : public zek::CppClassOf<ThrowingFlipCommand, ThrowingFlipCommandClass>
{
public:
    // The reflected base is given by name and is Command(Boolean), even though the C++ struct
    // derives from NamedFlipCommand.
    ThrowingFlipCommandClass() : CppClassOf ({ "Command(Boolean)" }) {}
};

/** A command class without attributes: its texts come from its friendly name. */
struct PlainFlipCommand : FlipCommand {};

class PlainFlipCommandClass : public zek::CppClassOf<PlainFlipCommand, PlainFlipCommandClass>
{
public:
    PlainFlipCommandClass() : CppClassOf ({ "Command(Boolean)" }) {}
};

/** Holds a command in a declared variable whose attributes give its texts. */
struct CommandHolder : zek::Object
{
    // The parent link leads from the command to the object whose class declares it, where the
    // texts of the declaration are found.
    CommandHolder()     { held.setParent (this); }
    PlainFlipCommand held;
};

class CommandHolderClass : public zek::CppClassOf<CommandHolder, CommandHolderClass>
{
public:
    // PlainFlipCommand has no attributes of its own, so when the texts Toggle, Toggle the switch
    // and Switches turn up, they can have come from this declaration alone.
    CommandHolderClass() : CppClassOf ({ "Object", false, {},
                                         { ZEK_VARIABLE (CommandHolder, held, "PlainFlipCommand", false,
                                                         { { "shortDescription", "\"Toggle\"" },
                                                           { "summary", "\"Toggle the switch\"" },
                                                           { "category", "\"Switches\"" } }) } }) {}
};

class CommandsLibrary : public zek::Library
{
public:
    CommandsLibrary()               { addRegistrations (rows); }
    ~CommandsLibrary() override     { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "CommandsTest"; }

private:
    static constexpr zek::LibraryRegistration rows[] = { zek::registerClass<NamedFlipCommandClass> ("NamedFlipCommand"),
                                                         zek::registerClass<PlainFlipCommandClass> ("PlainFlipCommand"),
                                                         zek::registerClass<ThrowingFlipCommandClass> ("ThrowingFlipCommand"),
                                                         zek::registerClass<CommandHolderClass> ("CommandHolder") };
};

/** Records the sections and lines reported to it, and the section depth at each line. */
struct SectionDepthContext : zek::ExecutionContext
{
    void enterSection (const juce::String& section) override    { sections.add (section); ++depth; }
    void leaveSection() override                                { --depth; }
    // Puts the current depth before the text: a line reported inside one section reads "1
    // flipping", and the same line outside any section would read "0 flipping".
    void information (const juce::String& text) override        { lines.add (juce::String (depth) + " " + text); }

    juce::StringArray sections, lines;
    int depth = 0;
};

class ObjectCommandTest : public FloxModelTest
{
protected:
    ObjectCommandTest()
    {
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->addLibrary (std::make_unique<SwitchesLibrary>());
        topLevel->addLibrary (std::make_unique<CommandsLibrary>());
    }

    ~ObjectCommandTest() override
    {
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        // Default instances belong to classes of these libraries, so they are dropped while the
        // classes are still registered; the libraries then go in the reverse order of their
        // adding.
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("CommandsTest");
        topLevel->removeLibrary ("SwitchesTest");
    }
};

TEST_F (ObjectCommandTest, RunsOnlyWhenEnabledAndItsTargetIsEditableUnlessItNeedsNoEditableTarget)
{
    Switches switches;
    zek::Object* none = nullptr;

    // The field runs is the expected outcome, used for canExecute(), for the result of
    // executeIfPossible() and for the number of runs.
    struct Row { const char* name; zek::Object* target; bool enabled; bool showsOnly; bool runs; };

    const Row rows[] =
    {
        { "editable",                 &switches.free,  true,  false, true },
        { "disabled",                 &switches.free,  false, false, false },
        { "read-only",                &switches.fixed, true,  false, false },
        { "no target",                none,            true,  false, false },
        { "read-only, shows only",    &switches.fixed, true,  true,  true },
        { "no target, shows only",    none,            true,  true,  true },
        { "disabled, shows only",     &switches.fixed, false, true,  false },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // A dynamic_cast of a null pointer gives null, so the rows without a target build a
        // command whose target is null.
        FlipCommand command (dynamic_cast<zek::Boolean*> (row.target));
        command.enabled.setValue (row.enabled);
        command.showsOnly = row.showsOnly;

        EXPECT_EQ (command.getTarget(), row.target);
        // Asked before executing: the count of exactly 1 or 0 below also shows that asking does
        // not run the command.
        EXPECT_EQ (command.canExecute(), row.runs);
        EXPECT_EQ (command.executeIfPossible(), row.runs);
        EXPECT_EQ (command.runs, row.runs ? 1 : 0);
    }

    // The run went to the typed target.
    FlipCommand flip (&switches.free);
    // The "editable" row has already flipped this switch, so the check compares with the value
    // read here instead of assuming a starting value.
    const bool before = switches.free.getValue();
    EXPECT_EQ (flip.getTypedTarget(), &switches.free);
    EXPECT_TRUE (flip.executeIfPossible());
    EXPECT_NE (switches.free.getValue(), before);
}

TEST_F (ObjectCommandTest, TextsComeFromTheNameThenTheHoldingDeclarationThenTheClass)
{
    NamedFlipCommand attributed;
    PlainFlipCommand plain;
    CommandHolder holder;
    NamedFlipCommand named;
    named.name.setValue ("My flip");

    // No name, no attribute: the class's friendly name, for the summary too.
    const auto friendly = plain.getClassFriendlyName();
    EXPECT_TRUE (friendly.isNotEmpty());
    EXPECT_NE (friendly, "PlainFlipCommand");

    // Holds the command by reference, so the commands above must outlive the rows.
    struct Row { const char* what; ObjectCommand& command; juce::String caption, summary, category; };

    const Row rows[] =
    {
        { "plain",             plain,         friendly,             friendly,             "General" },
        { "class attributes",  attributed,    "Flip it",            "Flip the switch",    "General" },
        // A name wins over the short description, never over the summary.
        { "named",             named,         "My flip",            "Flip the switch",    "General" },
        { "held by a variable", holder.held,  "Toggle",             "Toggle the switch",  "Switches" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        EXPECT_EQ (row.command.getCaption(), row.caption);
        EXPECT_EQ (row.command.getName(), row.caption);
        EXPECT_EQ (row.command.getMenuItemText(), row.caption);
        EXPECT_EQ (row.command.getSummary(), row.summary);
        EXPECT_EQ (row.command.getCategory(), row.category);
    }

    // The declared variables: the name first, then the target, enabled and ticked.
    auto* cls = zek::findClass ("ObjectCommand");
    ASSERT_NE (cls, nullptr);
    const char* names[] = { "name", "target", "enabled", "ticked" };
    // Fatal on purpose: the loop below dereferences four declarations by index and must not start
    // if there are fewer.
    ASSERT_EQ (cls->getNumVariables(), 4);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (cls->getVariableDeclarationAt (i)->getName(), names[i]);

    EXPECT_TRUE (plain.enabled.getValue());
    EXPECT_FALSE (plain.ticked.getValue());
}

TEST_F (ObjectCommandTest, RunReportsInsideASectionNamedByTheSummaryThenUpdatesStates)
{
    // A captureless lambda is needed to convert to a plain function pointer, and it can reach a
    // static local without capturing it. The reset below matters when the test runs more than once
    // in a process.
    static int refreshes = 0;
    refreshes = 0;
    const auto previous = refreshApplicationCommandStates.get();
    refreshApplicationCommandStates.install (+[] { ++refreshes; return true; });

    Switches switches;
    NamedFlipCommand command;
    command.setTarget (&switches.free, true);
    // A disabled command runs all the same: only its callers test enabled.
    command.enabled.setValue (false);
    SectionDepthContext context;

    command.run (context);

    EXPECT_EQ (command.runs, 1);
    EXPECT_TRUE (switches.free.getValue());
    EXPECT_EQ (context.sections, juce::StringArray ({ "Flip the switch" }));
    // The leading 1 shows that both lines were reported inside the section, with the command's
    // class named before execute() adds its own line.
    EXPECT_EQ (context.lines, juce::StringArray ({ "1 Command class: NamedFlipCommand", "1 flipping" }));
    EXPECT_EQ (context.depth, 0);
    EXPECT_EQ (command.updates, 1);
    EXPECT_EQ (refreshes, 1);

    // A throwing command leaves its section and the exception reaches the caller, states not updated.
    command.throws = true;
    // The same context is used again, so a depth of 0 afterwards means the section was left while
    // the exception passed through. The updates and refreshes stay at 1, the value from the first
    // run.
    EXPECT_THROW (command.run (context), std::runtime_error);
    EXPECT_EQ (context.depth, 0);
    EXPECT_EQ (command.updates, 1);
    EXPECT_EQ (refreshes, 1);

    refreshApplicationCommandStates.install (previous);
}

TEST_F (ObjectCommandTest, TheIconComesFromMenuItemsOnlyWhenAMenuHoldsTheCommand)
{
    const auto previousMenuItem = menuItemIconPathOfClass.get();
    const auto previousClass = classIconPathOfClass.get();
    // The two hooks return different prefixes, so each path checked below tells which of them was
    // asked.
    menuItemIconPathOfClass.install (+[] (zek::Class* cls) { return "MenuItems/" + cls->getClassExpressionText() + ".png"; });
    classIconPathOfClass.install (+[] (zek::Class* cls) { return "Class/" + cls->getClassExpressionText() + ".png"; });

    ObjectMenu menu;
    zek::Object between;
    NamedFlipCommand command;

    EXPECT_EQ (command.getIconPath(), "Class/NamedFlipCommand.png");
    command.setParent (&menu);
    EXPECT_EQ (command.getIconPath(), "MenuItems/NamedFlipCommand.png");
    between.setParent (&menu);
    // The menu is now a grandparent, so the search for it has to climb past the direct parent.
    command.setParent (&between);
    EXPECT_EQ (command.getIconPath(), "MenuItems/NamedFlipCommand.png");
    // The command keeps its parent here; cutting the link higher up is enough to put the menu out
    // of reach and bring back the class icon.
    between.setParent (nullptr);
    EXPECT_EQ (command.getIconPath(), "Class/NamedFlipCommand.png");
    command.setParent (nullptr);

    menuItemIconPathOfClass.install (previousMenuItem);
    classIconPathOfClass.install (previousClass);
}

// Covers a name that is not found, command classes that cannot be run as such, a proper command, a
// class that is no command, and a command that throws. In each case the call must leave nothing
// behind that it created.
TEST_F (ObjectCommandTest, RunByClassNameRunsOnlyConcreteCommandsOnceAndReleasesThem)
{
    Switches switches;
    CommandHolder parent;
    SectionDepthContext context;

    struct Row { const char* className; bool runs; };

    const Row rows[] =
    {
        { "NoSuchCommand",      false },
        { "ObjectCommand",      false },
        { "Command(Widget)",    false },
        { "Command(Boolean)",   false },
        { "NamedFlipCommand",   true },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.className);
        NamedFlipCommand::ranTotal = 0;
        // Taken for each row because gone keeps growing; one more afterwards means that the single
        // command made by the call was destroyed before it returned.
        const int goneBefore = NamedFlipCommand::gone;

        EXPECT_EQ (runCommandByClassName (context, row.className, &switches.free, &parent, "Named run"), row.runs);
        EXPECT_EQ (NamedFlipCommand::ranTotal, row.runs ? 1 : 0);

        if (row.runs)
        {
            EXPECT_EQ (NamedFlipCommand::lastTarget, &switches.free);
            EXPECT_EQ (NamedFlipCommand::lastParent, &parent);
            EXPECT_EQ (NamedFlipCommand::lastName, "Named run");
            EXPECT_EQ (NamedFlipCommand::gone, goneBefore + 1);
            // Holds because exactly one row runs: the switch starts false and is flipped once. A
            // second running row would turn it back to false and fail here.
            EXPECT_TRUE (switches.free.getValue());
        }
    }

    // A concrete class that makes no command: what it made does not outlive the call (its class's
    // default instance, made on first need, is made first).
    ASSERT_NE (zek::findClass ("Switches")->getDefaultObject(), nullptr);
    // Counted after the default instance exists. Had the call below been the first to need that
    // instance, the count would have risen by one and looked like an object left behind.
    const int switchesAlive = Switches::alive;
    EXPECT_FALSE (runCommandByClassName (context, "Switches", &switches.free, &parent, {}));
    EXPECT_EQ (Switches::alive, switchesAlive);

    // A command that throws: the exception reaches the caller, and the command is released.
    const int goneBefore = NamedFlipCommand::gone;
    EXPECT_THROW (runCommandByClassName (context, "ThrowingFlipCommand", &switches.free, &parent, {}), std::runtime_error);
    EXPECT_EQ (NamedFlipCommand::gone, goneBefore + 1);
}

// Both modifiers must be down together, and further keys or mouse buttons change nothing: control
// with shift gives false, control with alt and shift gives true.
TEST_F (ObjectCommandTest, SecretModifiersAreControlAndAltWhateverElseIsHeld)
{
    const auto saved = juce::ModifierKeys::currentModifiers;
    using M = juce::ModifierKeys;

    const std::pair<int, bool> rows[] =
    {
        { 0,                                                 false },
        { M::ctrlModifier,                                   false },
        { M::altModifier,                                    false },
        { M::ctrlModifier | M::shiftModifier,                false },
        { M::ctrlModifier | M::altModifier,                  true },
        { M::ctrlModifier | M::altModifier | M::shiftModifier, true },
        { M::ctrlModifier | M::altModifier | M::leftButtonModifier, true },
    };

    for (auto& [flags, secret] : rows)
    {
        SCOPED_TRACE (flags);
        // Sets JUCE's shared modifier state directly, so no real key press is needed; the saved
        // value goes back after the loop so that later tests do not see these flags.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (flags);
        EXPECT_EQ (areSecretModifiersDown(), secret);
    }

    juce::ModifierKeys::currentModifiers = saved;
}

} // namespace
} // namespace flox::test
