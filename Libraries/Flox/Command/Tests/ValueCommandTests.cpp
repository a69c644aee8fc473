/*
 * Checks the commands that change a single value, such as stepping an integer, flipping a boolean
 * or clearing a container, against the fields of one record. The library at the top registers the
 * record and its helper classes by name; the fixture then supplies the record, its history and a
 * list that keeps the commands alive. A typical test points a command at a field, reads enabled,
 * ticked or the caption, runs the command, and compares both the field and the step names left in
 * the history. Commands react to notifications from their target, so writes that an existing
 * command must notice are made with notification on.
 */
#include "Flox/Command/ClearContainerCommand.h"
#include "Flox/Command/OffsetIntegerCommand.h"
#include "Flox/Command/ResetWeakPointerCommand.h"
#include "Flox/Command/SetColorLabelCommand.h"
#include "Flox/Command/SetEnumerationCommand.h"
#include "Flox/Command/SetRationalCommand.h"
#include "Flox/Command/SetWeakPointerCommand.h"
#include "Flox/Command/ToggleBooleanCommand.h"
#include "Flox/Command/TrigCommand.h"
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Menu/MenuCustomWidget.h"
#include "Flox/ValueWidget/ColorLabelSelectorWidget.h"
#include "Zek/Atomic/EnumerationClass.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectOwnedVector.h"

#include <limits>

namespace flox::test
{
namespace
{

//==============================================================================
/** Three modes whose stored values are not their positions. */
class ValMode : public zek::Enumeration
{
public:
    // Only declared here: the body needs ValModeClass, which itself takes ValMode as a template
    // argument and so has to come later.
    ValMode();
};

class ValModeClass : public zek::EnumerationClassOf<ValMode, ValModeClass>
{
public:
    ValModeClass()
    {
        reserveElements (3);
        // Each element has an internal name, a stored value and a display text, and the tests see
        // both texts: a caption for 7 reads "Automatic", while the history step for 6 says
        // "follow". Changing either text changes a different set of expectations.
        addElement ("manual", {}, 5, { { "us-en", "Manual" } });
        addElement ("follow", {}, 6, { { "us-en", "Follow" } });
        addElement ("autoRun", {}, 7, { { "us-en", "Automatic" } });
    }
};

// Starts at the stored value 5, which is "manual"; a position such as 0 would match no element.
// The enumeration test relies on this start, as it expects the command for 5 to be ticked before
// anything has run.
ValMode::ValMode() : Enumeration (ValModeClass::getInstance(), 5) {}

/** A named element of the record's list. */
class ValItem : public zek::Object
{
public:
    // Shows up in the confirmation text when a link to the item is reset, as in "disconnect b?".
    zek::StringObject name;
};

class ValItemClass : public zek::CppClassOf<ValItem, ValItemClass>
{
public:
    ValItemClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (ValItem, name, "String", false) } }) {}
};

/** One value of each kind the value commands change. level is declared from 0 to 3. */
class ValRecord : public zek::Object
{
public:
    // Two plain integers that differ only in their declaration: level has a minimum and a maximum,
    // count has neither, so count is limited by the 32-bit type alone.
    zek::Integer level, count;
    // Carries its own bound next to its value. Steps cycle through 0 to bound - 1 instead of
    // stopping at an end.
    zek::BoundedPositiveInteger cue;
    zek::Boolean power;
    zek::Trigger go;
    ValMode mode;
    zek::Rational rate;
    // Does not own what it points to; the tests aim it at elements that items owns.
    zek::ObjectWeakPointer link;
    zek::ObjectOwnedVector items;
    zek::Color tag;
};

class ValRecordClass : public zek::CppClassOf<ValRecord, ValRecordClass>
{
public:
    // The names given here reach the expected texts: level appears as "Level" in "Increment
    // Level". The minimum and maximum on level decide when a step command is enabled, so changing
    // them changes the cases of the integer test. Type names such as "ValMode" and
    // "OwnedVector(ValItem)" have to agree with the names in the library's rows.
    ValRecordClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (ValRecord, level, "Integer", false, { { "minimum", "0" }, { "maximum", "3" } }),
        ZEK_VARIABLE (ValRecord, count, "Integer", false),
        ZEK_VARIABLE (ValRecord, cue, "BoundedPositiveInteger", false),
        ZEK_VARIABLE (ValRecord, power, "Boolean", false),
        ZEK_VARIABLE (ValRecord, go, "Trigger", false),
        ZEK_VARIABLE (ValRecord, mode, "ValMode", false),
        ZEK_VARIABLE (ValRecord, rate, "Rational", false),
        ZEK_VARIABLE (ValRecord, link, "ObjectWeakPointer", false),
        ZEK_VARIABLE (ValRecord, items, "OwnedVector(ValItem)", false),
        ZEK_VARIABLE (ValRecord, tag, "Color", false) } }) {}
};

// Gives the record's space the history that steps() reads and that the reset test clears between
// its cases.
class ValService : public SpaceHistoryService
{
public:
    ValService() : SpaceHistoryService ("valueCommands") {}
};

using ValServiceClass = SpaceHistoryServiceClassOf<ValService>;

class ValueCommandTestLibrary : public zek::Library
{
public:
    ValueCommandTestLibrary()               { addRegistrations (rows); }
    // Calls undeclare while the registrations are still in place, then withdraws the same rows the
    // constructor added. Both ends use one table, so a new row needs no further code.
    ~ValueCommandTestLibrary() override     { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "ValueCommandTests"; }

private:
    // The strings are the lookup keys for findClass and for the variable declarations above.
    // Renaming "ValItem", for example, also means changing appendItem and the type of items.
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<ValModeClass>        ("ValMode"),
        zek::registerClass<ValItemClass>        ("ValItem"),
        zek::registerClass<ValRecordClass>      ("ValRecord"),
        zek::registerClass<ValServiceClass>     ("ValService"),
    };
};

/** Answers the yes/no questions with answer, or cannot ask at all; keeps the questions. */
class ValAnsweringContext : public zek::ExecutionContext
{
public:
    // cannotAsk is kept apart from no because it takes another path, through the base class,
    // although the reset test expects both to leave the link alone.
    enum class Answer { yes, no, cannotAsk };

    explicit ValAnsweringContext (Answer a) : answer (a) {}

    bool askQuestion (const juce::String& question, const juce::String& first, const juce::String& other,
                      bool firstIsDefault) override
    {
        // Recorded before the answer is worked out, so a question counts even in a context that
        // cannot ask. The text ends in "]" when the first choice is the default and in "]*" when
        // it is not; "clear Items? [Yes/No]" therefore also proves that Yes is the default.
        questions.add (question + " [" + first + "/" + other + (firstIsDefault ? "]" : "]*"));

        // Hands over to the base implementation instead of making up a result, so the command
        // meets the real behaviour of a context without a user.
        if (answer == Answer::cannotAsk)
            return zek::ExecutionContext::askQuestion (question, first, other, firstIsDefault);

        return answer == Answer::yes;
    }

    Answer answer;
    juce::StringArray questions;
};

//==============================================================================
/** The record as the root of a recording space; commands made by the test live until its end. */
class ValueCommandTest : public RecordWidgetTest<FloxModelTest, ValService, ValRecord>
{
protected:
    ValueCommandTest() : RecordWidgetTest (std::make_unique<ValueCommandTestLibrary>(), "ValRecord") {}

    ~ValueCommandTest() override
    {
        // Runs before the base class destructor, so the commands are let go while the inherited
        // record they point at still exists. The last command held goes first.
        for (auto it = commands.rbegin(); it != commands.rend(); ++it)
            (*it)->releaseReference (true);
    }

    /** Takes a reference on command until the end of the test. */
    template <class CommandType>
    CommandType* hold (CommandType* command)
    {
        // Returns the pointer with its own type, so a test can create and hold a command in one
        // expression and still reach members such as color or value. The matching release is in
        // the fixture's destructor.
        command->addReference();
        commands.push_back (command);
        return command;
    }

    /** A command of the registered class made by name and pointed at target, held until the end. */
    ObjectCommand* makeByName (const char* className, zek::Object* target)
    {
        // The checks here are EXPECT, not ASSERT, because a fatal GoogleTest assertion can only be
        // used in a function returning void. A failure therefore comes back as nullptr, and
        // callers have to stop on it themselves.
        auto* cls = zek::findClass (className);
        EXPECT_NE (cls, nullptr) << className;
        auto* command = cls != nullptr ? dynamic_cast<ObjectCommand*> (cls->createObject()) : nullptr;
        EXPECT_NE (command, nullptr) << className;

        if (command == nullptr)
            return nullptr;

        // Held before the target is set, so the command already has an owner when setTarget runs.
        // The target may be null, which is how tests obtain a detached command.
        hold (command);
        command->setTarget (target, true);
        return command;
    }

    void appendItem (const juce::String& text)
    {
        // The name is set silently, as nothing watches the item yet. Joining the list is the
        // change that a ClearContainerCommand on items reacts to.
        auto* item = dynamic_cast<ValItem*> (zek::findClass ("ValItem")->createObject());
        item->name.setValue (text, zek::Notify::no);
        record->items.append (item, true);
    }

    /** The texts of the history after its base, joined by " | ". */
    juce::String stepsText() const      { return steps().joinIntoString (" | "); }

    /** Runs command in context (the default context when none is given). */
    static void runIn (ObjectCommand& command, zek::ExecutionContext* context = nullptr)
    {
        // Calls run directly without looking at enabled, which lets the integer test run disabled
        // commands too.
        command.run (context != nullptr ? *context : zek::getCurrentExecutionContext());
    }

    // Holds one counted reference per entry, added by hold; the pointers themselves are raw, so
    // nothing is released unless the destructor does it.
    std::vector<ObjectCommand*> commands;
};

//==============================================================================
TEST_F (ValueCommandTest, IntegerStepsStayInTheDeclaredRangeAndBoundedIntegersCycle)
{
    // 2147483647, the last value an int32 can hold; one more is not representable.
    constexpr auto highest = std::numeric_limits<juce::int32>::max();

    enum class Target { level, count, cue };
    // The declared range governs enabled, not the run: level at 3 reports disabled, yet a run
    // gives 4. The 32-bit limit does hold in the run, so count at 2147483647 stays there. A cue
    // with bound 5 goes from 4 to 0 and from 0 back to 4. With a bound of 2^40 the next value,
    // 2^31, would still be below the bound but does not fit the type, so the cue returns to 0.
    const struct Case
    {
        const char* what;
        Target target;
        const char* className;
        juce::int32 start;
        juce::uint64 bound;     // the cue's bound
        bool enabled;
        juce::int32 after;      // after a run (also run when disabled)
    } cases[] =
    {
        { "up inside the range",            Target::level, "IncrementIntegerCommand", 1, 0, true,  2 },
        { "down inside the range",          Target::level, "DecrementIntegerCommand", 3, 0, true,  2 },
        { "up at the maximum",              Target::level, "IncrementIntegerCommand", 3, 0, false, 4 },
        { "down at the minimum",            Target::level, "DecrementIntegerCommand", 0, 0, false, -1 },
        { "down from 0 of 5 wraps",         Target::cue,   "DecrementIntegerCommand", 0, 5, true,  4 },
        { "up from 4 of 5 wraps",           Target::cue,   "IncrementIntegerCommand", 4, 5, true,  0 },
        { "up from 2 of 5",                 Target::cue,   "IncrementIntegerCommand", 2, 5, true,  3 },
        { "bound 0 cannot step",            Target::cue,   "IncrementIntegerCommand", 0, 0, false, 0 },
        { "a huge bound wraps at 2^31",     Target::cue,   "IncrementIntegerCommand", highest, (juce::uint64) 1 << 40, true, 0 },
        { "up past the 32-bit limit",       Target::count, "IncrementIntegerCommand", highest, 0, false, highest },
        { "down without a declared range",  Target::count, "DecrementIntegerCommand", -7, 0, true, -8 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        zek::Integer* integer = &record->level;

        if (c.target == Target::count)
            integer = &record->count;

        if (c.target == Target::cue)
        {
            // Value and bound are set in one call because each case brings its own bound and the
            // previous one must not apply to the new start.
            record->cue.setValueAndBound (c.start, c.bound);
            // From here the cue is handled as a plain Integer, so one command class and one set of
            // checks serve all three fields.
            integer = &record->cue;
        }
        else
        {
            integer->setValue (c.start, zek::Notify::yes);
        }

        // Makes sure the start was stored as given; if a field had adjusted it, the expected
        // result would mean nothing.
        ASSERT_EQ (integer->getValue(), c.start);
        auto* command = makeByName (c.className, integer);
        ASSERT_NE (command, nullptr);
        // The target was assigned after construction, so the state is brought up to date
        // explicitly before enabled is read.
        command->updateState();
        EXPECT_EQ (command->enabled.getValue(), c.enabled);

        runIn (*command);
        EXPECT_EQ (integer->getValue(), c.after);
    }

    // Eleven runs leave the history empty, in contrast to the toggle, trig and set commands, which
    // each write a named step.
    EXPECT_TRUE (steps().isEmpty()) << "steps open no transaction: " << steps().joinIntoString (", ");
}

TEST_F (ValueCommandTest, StepEnablementFollowsTheTargetAndNeedsOne)
{
    // Placed at the maximum before the command exists, so the first check shows that the
    // constructor alone works out enabled.
    record->level.setValue (3, zek::Notify::yes);
    auto* up = hold (new IncrementIntegerCommand (&record->level));
    EXPECT_FALSE (up->enabled.getValue());

    // A change of the target reaches the command without anyone asking it.
    record->level.setValue (2, zek::Notify::yes);
    EXPECT_TRUE (up->enabled.getValue());
    record->level.setValue (3, zek::Notify::yes);
    EXPECT_FALSE (up->enabled.getValue());

    // With no target there is nothing to step, and the command must accept null and report
    // disabled.
    auto* detached = hold (new DecrementIntegerCommand (nullptr));
    EXPECT_FALSE (detached->enabled.getValue());

    // The abstract base is not made by name.
    auto* base = zek::findClass ("OffsetIntegerCommand");
    ASSERT_NE (base, nullptr);
    EXPECT_TRUE (base->isAbstract());
    EXPECT_EQ (base->getBaseClass(), zek::findClass ("Command(Integer)"));
}

TEST_F (ValueCommandTest, CaptionsNameTheTargetOrTheValue)
{
    record->rate.p.setValue (30000, zek::Notify::no);
    auto* increment = hold (new IncrementIntegerCommand (&record->level));
    // Without a target there is no field name to use, so the caption falls back to the friendly
    // name of the class. The expected text is read from the command itself rather than written
    // out.
    auto* detachedIncrement = hold (new IncrementIntegerCommand (nullptr));

    // A given caption wins, except in ClearContainerCommand, which still says "Clear Items" when
    // passed "Empty". With none given, toggle and trig use the field's name, while the enumeration
    // and rational commands use the value they would set. The table keeps bare pointers, so each
    // command is held to outlive the initialiser.
    const struct { const char* what; ObjectCommand* command; juce::String caption; } cases[] =
    {
        { "increment",              increment,                                                         "Increment Level" },
        { "decrement",              hold (new DecrementIntegerCommand (&record->cue)),                 "Decrement Cue" },
        { "increment, no target",   detachedIncrement,                                                 detachedIncrement->getClassFriendlyName() },
        { "toggle, named",          hold (new ToggleBooleanCommand (&record->power, "Main power", true)), "Main power" },
        { "toggle",                 hold (new ToggleBooleanCommand (&record->power, {}, true)),        "Power" },
        { "trig",                   hold (new TrigCommand (&record->go, {})),                          "Go" },
        { "trig, named",            hold (new TrigCommand (&record->go, "Fire")),                      "Fire" },
        { "enumeration",            hold (new SetEnumerationCommand (&record->mode, 7, {})),           "Automatic" },
        { "enumeration, named",     hold (new SetEnumerationCommand (&record->mode, 7, "Auto")),       "Auto" },
        { "rational",               hold (new SetRationalCommand (&record->rate, 30000, 1001, {})),    "30000/1001" },
        { "reset",                  hold (new ResetWeakPointerCommand (&record->link, {}, false)),     "Reset" },
        { "reset, named",           hold (new ResetWeakPointerCommand (&record->link, "Unlink", false)), "Unlink" },
        { "clear, even named",      hold (new ClearContainerCommand (&record->items, "Empty")),        "Clear Items" },
        { "colour label",           hold (new SetColorLabelCommand (&record->tag)),                  "Set Color Label" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.command->getCaption(), c.caption) << c.what;
}

TEST_F (ValueCommandTest, ToggleFlipsInANamedStepAndTicksOnlyWhenTickable)
{
    // Two commands share one target, so a run of either shows whether the other follows the
    // change.
    auto* toggle = hold (new ToggleBooleanCommand (&record->power, {}, true));
    auto* plain = hold (new ToggleBooleanCommand (&record->power, {}, false));
    EXPECT_TRUE (toggle->isTickable());
    EXPECT_FALSE (plain->isTickable());
    EXPECT_FALSE (toggle->ticked.getValue());

    runIn (*toggle);
    EXPECT_TRUE (record->power.getValue());
    EXPECT_TRUE (toggle->ticked.getValue());
    EXPECT_FALSE (plain->ticked.getValue()) << "not tickable: never ticked";

    runIn (*plain);
    EXPECT_FALSE (record->power.getValue());
    EXPECT_FALSE (toggle->ticked.getValue()) << "the target's change reached the other command";
    // The step is named after the state reached, not after the command: the first run turned power
    // on, the second turned it off.
    EXPECT_EQ (stepsText(), "Enable Power | Disable Power");

    // Made by class, a toggle is tickable.
    auto* byName = makeByName ("ToggleBooleanCommand", &record->power);
    ASSERT_NE (byName, nullptr);
    EXPECT_TRUE (byName->isTickable());
    // Written straight to the field, so the tick can only come from the target's notification.
    record->power.setValue (true, zek::Notify::yes);
    EXPECT_TRUE (byName->ticked.getValue());
}

TEST_F (ValueCommandTest, TrigFiresTheTriggerInANamedStep)
{
    // The count is compared with its starting value, so the test does not depend on where a new
    // trigger begins. Two runs must give two firings and two separate steps, even though the steps
    // have the same name.
    const auto before = record->go.getCount();
    auto* trig = hold (new TrigCommand (&record->go, "Fire"));
    runIn (*trig);
    runIn (*trig);

    EXPECT_EQ (record->go.getCount(), before + 2);
    EXPECT_EQ (stepsText(), "Trig Fire | Trig Fire");
}

TEST_F (ValueCommandTest, SetEnumerationTicksOnItsValueAndSetsIt)
{
    // 6 and 5 are stored values, "follow" and "manual", not positions in the enumeration.
    auto* follow = hold (new SetEnumerationCommand (&record->mode, 6, {}));
    auto* manual = hold (new SetEnumerationCommand (&record->mode, 5, {}));
    EXPECT_TRUE (follow->isTickable());
    // The command works for any enumeration, so it has to take over the target's class to turn 6
    // into the name "follow" for its step.
    EXPECT_EQ (follow->value.getClass(), zek::findClass ("ValMode")) << "the value takes the target's class";
    EXPECT_FALSE (follow->ticked.getValue());
    EXPECT_TRUE (manual->ticked.getValue()) << "the value equals the current one";

    runIn (*follow);
    EXPECT_EQ (record->mode.getValue(), 6);
    EXPECT_TRUE (follow->ticked.getValue());
    EXPECT_FALSE (manual->ticked.getValue());
    // Uses the internal name "follow", not the display text "Follow". The record's name is read at
    // run time, so the test does not fix it.
    EXPECT_EQ (stepsText(), "Set " + record->getName() + " Mode to follow");
}

TEST_F (ValueCommandTest, SetRationalCopiesItsValueAndTicksOnEqualQuotients)
{
    // Set silently, since no command exists yet; the commands made next read 1/2 when they are
    // constructed.
    record->rate.p.setValue (1, zek::Notify::no);
    record->rate.q.setValue (2, zek::Notify::no);

    auto* half = hold (new SetRationalCommand (&record->rate, 2, 4, {}));
    auto* ntsc = hold (new SetRationalCommand (&record->rate, 30000, 1001, {}));
    // A zero denominator is accepted and compared as the quotient 0. It is therefore not ticked
    // against 1/2.
    auto* undefined = hold (new SetRationalCommand (&record->rate, 5, 0, {}));
    EXPECT_TRUE (half->ticked.getValue()) << "2/4 equals 1/2";
    EXPECT_FALSE (ntsc->ticked.getValue());
    EXPECT_FALSE (undefined->ticked.getValue());

    runIn (*ntsc);
    EXPECT_EQ (record->rate.p.getValue(), 30000);
    EXPECT_EQ (record->rate.q.getValue(), 1001);
    EXPECT_TRUE (ntsc->ticked.getValue());
    EXPECT_FALSE (half->ticked.getValue());
    EXPECT_EQ (stepsText(), "Set " + record->getName() + " Rate to 30000/1001");

    // Copied as it stands, not reduced; a zero denominator counts as the quotient 0.
    runIn (*half);
    EXPECT_EQ (record->rate.toString(), "2/4");
    // After the run of half the rate is 2/4, so this makes it 0/4. Its quotient 0 equals that of
    // 5/0, and the tick appears. Changing the numerator alone is enough to reach the command.
    record->rate.p.setValue (0, zek::Notify::yes);
    EXPECT_TRUE (undefined->ticked.getValue());
}

TEST_F (ValueCommandTest, SetWeakPointerPointsAtItsObjectAndTicksOnlyWhenSet)
{
    appendItem ("a");
    appendItem ("b");
    // Plain pointers to elements owned by items, valid as long as the list keeps them.
    auto* a = record->items.getElement (0);
    auto* b = record->items.getElement (1);

    auto* toA = hold (new SetWeakPointerCommand (&record->link, a, "Link"));
    auto* toNothing = hold (new SetWeakPointerCommand (&record->link, nullptr, "Unlinked"));
    EXPECT_TRUE (toA->isTickable());
    EXPECT_FALSE (toA->ticked.getValue());
    EXPECT_FALSE (toNothing->ticked.getValue()) << "an unset target is not ticked, even against an unset value";

    runIn (*toA);
    EXPECT_EQ (record->link.get(), a);
    EXPECT_TRUE (toA->ticked.getValue());

    // Moves the link without a command: the tick goes, but no step is added, so the history still
    // has only the one from the run.
    record->link.set (b, true);
    EXPECT_FALSE (toA->ticked.getValue());
    EXPECT_EQ (stepsText(), "Link " + record->getName());
}

TEST_F (ValueCommandTest, ResetWeakPointerAsksWhenToldAndStopsUnlessTheAnswerIsYes)
{
    appendItem ("b");
    auto* b = record->items.getElement (0);

    using Answer = ValAnsweringContext::Answer;
    // cleared says whether the run itself resets the link. It is false for a link that starts out
    // empty, where the command neither asks nor writes a step even though the link is null
    // afterwards.
    const struct { const char* what; bool ask; Answer answer; bool pointsToNothingFirst; bool cleared; int questions; } cases[] =
    {
        { "confirmed",                      true,  Answer::yes,       false, true,  1 },
        { "refused",                        true,  Answer::no,        false, false, 1 },
        { "a context that cannot ask",      true,  Answer::cannotAsk, false, false, 1 },
        { "without confirmation",           false, Answer::no,        false, true,  0 },
        { "pointing to nothing",            true,  Answer::yes,       true,  false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case begins with an empty history and a freshly set link, because an earlier case
        // may have reset the link and left a step behind.
        service->history.clear ("Open");
        record->link.set (c.pointsToNothingFirst ? nullptr : b, true);

        ValAnsweringContext context (c.answer);
        auto* reset = hold (new ResetWeakPointerCommand (&record->link, {}, c.ask));
        runIn (*reset, &context);

        EXPECT_EQ (context.questions.size(), c.questions);

        if (c.questions > 0)
        {
            EXPECT_EQ (context.questions[0], "Are you sure you want to disconnect b? [Yes/No]");
        }

        // The condition is the whole "or" expression, as || binds tighter than ?:. Null is
        // expected both after a reset and where the link was null to begin with.
        EXPECT_EQ (record->link.get(), c.cleared || c.pointsToNothingFirst ? nullptr : b);
        EXPECT_EQ (stepsText(), c.cleared ? "Reset " + record->getName() : juce::String());
    }
}

TEST_F (ValueCommandTest, ClearContainerIsEnabledWhileNotEmptyAndClearsOnlyOnYes)
{
    auto* clear = hold (new ClearContainerCommand (&record->items, {}));
    EXPECT_FALSE (clear->enabled.getValue()) << "an empty container";

    // The appends add no steps of their own, which is why the history can be checked as empty
    // after the refused run.
    appendItem ("a");
    appendItem ("b");
    EXPECT_TRUE (clear->enabled.getValue()) << "the container's change reached the command";

    ValAnsweringContext refusing (ValAnsweringContext::Answer::no);
    runIn (*clear, &refusing);
    EXPECT_EQ (refusing.questions.joinIntoString (" | "), "Are you sure you want to clear Items? [Yes/No]");
    EXPECT_EQ (record->items.size(), 2u);
    EXPECT_TRUE (steps().isEmpty());

    ValAnsweringContext accepting (ValAnsweringContext::Answer::yes);
    runIn (*clear, &accepting);
    EXPECT_EQ (record->items.size(), 0u);
    EXPECT_FALSE (clear->enabled.getValue());
    // Removing both items makes a single step, and the earlier refusal has left no trace.
    EXPECT_EQ (stepsText(), "Clear Items");

    auto* detached = makeByName ("ClearContainerCommand", nullptr);
    ASSERT_NE (detached, nullptr);
    detached->updateState();
    EXPECT_FALSE (detached->enabled.getValue());
}

TEST_F (ValueCommandTest, SetColorLabelCopiesItsColourInANamedStep)
{
    auto* command = hold (new SetColorLabelCommand (&record->tag));
    // color belongs to the command and is separate from the record's tag; only a run copies it
    // across.
    command->color.setColour (juce::Colour (0xffff0000));
    runIn (*command);

    EXPECT_EQ (record->tag.getColour(), juce::Colour (0xffff0000));
    EXPECT_EQ (stepsText(), "Change color label " + record->getName());
}

TEST_F (ValueCommandTest, TheColourLabelEntryStartsFromTheLabelAndAClickChoosesTheColourRun)
{
    // Set before the command is made, because the command takes its first colour from the label.
    // Blue must therefore be the button shown toggled.
    record->tag.setColour (juce::Colour (0xff0000ff));
    auto* command = hold (new SetColorLabelCommand (&record->tag));

    const auto release = [] (MenuCustomWidget* made) { made->releaseReference (true); };
    // The widget is reference counted, so the deleter releases it instead of deleting it. The
    // reference it gives back is taken after the null check; for a null pointer unique_ptr never
    // calls the deleter.
    std::unique_ptr<MenuCustomWidget, decltype (release)> entry (command->createMenuItemWidget(), release);
    ASSERT_NE (entry, nullptr);
    entry->addReference();
    auto* selector = dynamic_cast<ColorLabelSelectorWidget*> (entry->content.get());
    ASSERT_NE (selector, nullptr);
    // The selector edits the command's colour, not the record's, which is what keeps a click from
    // changing the label at once.
    EXPECT_EQ (selector->getTarget(), &command->color);

    int width = 0, height = 0;
    entry->getIdealSize (width, height);
    entry->setSize (width, height);

    const auto& palette = ColorLabelSelectorWidget::getPalette();
    const auto& buttons = selector->getButtons();
    // Buttons and palette run in parallel, and the index of a palette colour is used below to find
    // its button. The sizes have to agree before either is indexed.
    ASSERT_EQ (buttons.size(), palette.size());

    // The present label shows toggled.
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ (buttons[i]->getToggleState(), palette[i].colour == juce::Colour (0xff0000ff)) << palette[i].name;

    // Choosing orange changes the command's colour, not yet the label.
    size_t orange = 0;

    while (orange < palette.size() && juce::String (palette[orange].name) != "orange")
        ++orange;

    // The search stops at the palette's size when the name is absent, so this also protects the
    // index used next.
    ASSERT_LT (orange, palette.size());
    selector->buttonClicked (buttons[orange].get());
    EXPECT_EQ (command->color.getColour(), juce::Colour (0xffffa500));
    EXPECT_EQ (record->tag.getColour(), juce::Colour (0xff0000ff));

    runIn (*command);
    EXPECT_EQ (record->tag.getColour(), juce::Colour (0xffffa500));
    EXPECT_EQ (stepsText(), "Change color label " + record->getName());

}

TEST_F (ValueCommandTest, InAMenuTheColourEntryRunsTheCommandWithTheColourChosenInIt)
{
    record->tag.setColour (juce::Colour (0xff008000));
    auto builder = std::make_unique<ObjectMenuBuilder>();
    // This command is not held by the fixture; the builder keeps it. The test has no pointer to
    // its colour and judges it by the record's tag.
    builder->addCommand (new SetColorLabelCommand (&record->tag));

    // One live entry, enabled, in place of a plain item.
    juce::PopupMenu::MenuItemIterator it (builder->getRootPopup());
    ASSERT_TRUE (it.next());
    // A reference into the popup, not a copy, so clearing customComponent at the end really lets
    // the popup's component go.
    auto& item = it.getItem();
    EXPECT_TRUE (item.isEnabled);
    ASSERT_NE (item.customComponent, nullptr);
    // The popup's component is a wrapper, and the command's own widget is its first child.
    auto* entry = dynamic_cast<MenuCustomWidget*> (item.customComponent->getChildComponent (0));
    ASSERT_NE (entry, nullptr);
    auto* selector = dynamic_cast<ColorLabelSelectorWidget*> (entry->content.get());
    ASSERT_NE (selector, nullptr);
    EXPECT_FALSE (it.next());

    // The user picks white in the entry; the popup then answers with the entry's item.
    const auto& buttons = selector->getButtons();
    ASSERT_FALSE (buttons.empty());
    // The last button has to be the white one, as the check after the run expects 0xffffffff.
    // Reordering the palette would break this test.
    selector->buttonClicked (buttons.back().get());
    EXPECT_EQ (record->tag.getColour(), juce::Colour (0xff008000)) << "nothing changes before the entry is chosen";

    // The item's ID leads the builder back to the command, which then runs with the colour picked
    // above. True means the result was handled.
    EXPECT_TRUE (builder->handleResult (item.itemID));
    EXPECT_EQ (record->tag.getColour(), juce::Colour (0xffffffff));
    EXPECT_EQ (stepsText(), "Change color label " + record->getName());

    // The popup lets its entries go before the builder and its commands.
    item.customComponent = nullptr;
    builder.reset();
}

TEST_F (ValueCommandTest, TheCommandsAreMadeByNameOverTheirValueClasses)
{
    // The two integer commands share an abstract base of their own; the others sit directly on the
    // Command class for their value. targetClass is compared with the class attribute "target",
    // which names the kind of value a command accepts.
    const struct { const char* className; const char* baseName; const char* targetClass; } cases[] =
    {
        { "IncrementIntegerCommand",  "OffsetIntegerCommand",       "Integer" },
        { "DecrementIntegerCommand",  "OffsetIntegerCommand",       "Integer" },
        { "ToggleBooleanCommand",     "Command(Boolean)",           "Boolean" },
        { "TrigCommand",              "Command(Trigger)",           "Trigger" },
        { "SetEnumerationCommand",    "Command(Enumeration)",       "Enumeration" },
        { "SetRationalCommand",       "Command(Rational)",          "Rational" },
        { "SetWeakPointerCommand",    "Command(ObjectWeakPointer)", "ObjectWeakPointer" },
        { "ResetWeakPointerCommand",  "Command(ObjectWeakPointer)", "ObjectWeakPointer" },
        { "ClearContainerCommand",    "Command(Container)",         "Container" },
        { "SetColorLabelCommand",     "Command(Color)",             "Color" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.className);
        auto* cls = zek::findClass (c.className);
        ASSERT_NE (cls, nullptr);
        EXPECT_FALSE (cls->isAbstract());
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (c.baseName));
        EXPECT_EQ (cls->getClassAttribute ("target", nullptr), zek::findClass (c.targetClass));

        // Each class must also be constructible with no target, and then report itself as not
        // ticked.
        auto* command = makeByName (c.className, nullptr);
        ASSERT_NE (command, nullptr);
        EXPECT_FALSE (command->ticked.getValue());
    }
}

} // namespace
} // namespace flox::test
