/*
 * Checks the status object that carries a state and a message, the contexts that write or read
 * such a status, and the activation state with its conversions. Most tests run through a table of
 * cases and build fresh objects for each row, so no row depends on the one before. Changes are
 * observed through getNumChanges, which counts one signal for each part of a status that really
 * changed.
 */
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Network/ToSuccessStatusExecutionContext.h"
#include "Zek/Standard/Tests/StandardTestSupport.h"

#include <gtest/gtest.h>

namespace zek
{
namespace
{

using NetworkSuccessStatus = standardtest::StandardModelTest;

TEST_F (NetworkSuccessStatus, ConstructionFromOkAndMessage)
{
    // The message decides only when ok is true: empty gives success, anything else a warning. When
    // ok is false the state is error either way. The text is the state's name, followed by a colon
    // and the message only if there is one, so (true, "odd") reads "warning: odd" and (false, "")
    // just "error".
    struct Case { bool ok; const char* message; juce::int64 state; const char* text; };
    const Case cases[] =
    {
        { true,  "",     SuccessState::success, "success" },
        { true,  "odd",  SuccessState::warning, "warning: odd" },
        { false, "",     SuccessState::error,   "error" },
        { false, "bad",  SuccessState::error,   "error: bad" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.ok ? "ok, " : "not ok, ") + c.message);
        const SuccessStatus status (c.ok, juce::String (c.message));
        EXPECT_EQ (status.getState(), c.state);
        EXPECT_EQ (status.getMessage(), juce::String (c.message));
        EXPECT_EQ (status.toString(), juce::String (c.text));
        EXPECT_EQ (status.isSuccess(), c.state == SuccessState::success);
        EXPECT_EQ (status.isWarning(), c.state == SuccessState::warning);
        EXPECT_EQ (status.isError(), c.state == SuccessState::error);
    }

    const SuccessStatus status;
    EXPECT_TRUE (status.isSuccess());
    EXPECT_TRUE (status.getMessage().isEmpty());
    EXPECT_EQ (status.state.getParent(), &status);
}

TEST_F (NetworkSuccessStatus, SettingTheCurrentValuesSignalsNothingAndEachChangedPartSignalsOnce)
{
    SuccessStatus status;

    // These are the values a new status already has, so the count stays at 0.
    status.set (SuccessState::success, {});
    EXPECT_EQ (status.getNumChanges(), 0);

    status.setWarning ("w");
    EXPECT_EQ (status.getNumChanges(), 2);          // the state, then the message
    EXPECT_TRUE (status.isWarning());

    // The same warning again changes neither part, so the count remains 2. The error after it
    // keeps the message "w" and adds just one, which makes 3.
    status.setWarning ("w");
    EXPECT_EQ (status.getNumChanges(), 2);

    status.setError ("w");                          // only the state differs
    EXPECT_EQ (status.getNumChanges(), 3);
    EXPECT_EQ (status.toString(), "error: w");
}

TEST_F (NetworkSuccessStatus, CopyAndEquality)
{
    const SuccessStatus source (SuccessState::warning, "low disk");
    SuccessStatus target;

    EXPECT_FALSE (source.equals (target));
    ASSERT_TRUE (source.copyTo (target));
    EXPECT_TRUE (source.equals (target));
    EXPECT_EQ (target.getClass(), findClass ("SuccessStatus"));
    EXPECT_EQ (target.toString(), "warning: low disk");

    // Remembered because the first copy has itself caused changes; only the difference made by the
    // second copy matters.
    const auto changes = target.getNumChanges();
    source.copyTo (target);                         // equal already: no change
    EXPECT_EQ (target.getNumChanges(), changes);

    // Equality needs both parts: the first pair differs only in its state, the second only in its
    // message.
    EXPECT_FALSE (SuccessStatus (SuccessState::warning, "a").equals (SuccessStatus (SuccessState::error, "a")));
    EXPECT_FALSE (SuccessStatus (SuccessState::error, "a").equals (SuccessStatus (SuccessState::error, "b")));

    // A target that is not a status is refused with false.
    StringObject notAStatus;
    EXPECT_FALSE (source.copyTo (notAStatus));
}

TEST_F (NetworkSuccessStatus, ReportingAStatusIntoAContext)
{
    // The expected text shows which channel was used: success arrives as information, marked with
    // ">", and the others under their own prefix. An empty message writes nothing at all, so the
    // context alone cannot tell that such a status was an error.
    struct Case { int state; const char* message; const char* expected; };
    const Case cases[] =
    {
        { SuccessState::success, "done", ">done\n" },
        { SuccessState::warning, "odd",  "Warning: odd\n" },
        { SuccessState::error,   "bad",  "Error: bad\n" },
        { SuccessState::error,   "",     "" },          // nothing to say, even for an error
    };

    for (auto& c : cases)
    {
        ToStringExecutionContext context;
        reportStatus (context, SuccessStatus (c.state, c.message));
        EXPECT_EQ (context.getText(), juce::String (c.expected)) << c.message;
    }
}

TEST_F (NetworkSuccessStatus, ToSuccessStatusContextFollowsTheLastReportAndStillTellsItsViews)
{
    // The status and the text are declared before the context, as the context and its view refer
    // to them.
    SuccessStatus status;
    juce::String viewed;

    // Puts a letter for the kind of report before each text, so that a single string shows kind
    // and order. It hides the recorder of the same name used by the service tests.
    class Recorder : public ExecutionContextView
    {
    public:
        explicit Recorder (juce::String& t) : text (t) {}
        void error (const juce::String& t) override         { text << "e:" << t << ";"; }
        void warning (const juce::String& t) override       { text << "w:" << t << ";"; }
        void information (const juce::String& t) override   { text << "i:" << t << ";"; }
    private:
        juce::String& text;
    };

    ToSuccessStatusExecutionContext context (status);
    context.addView (std::make_unique<Recorder> (viewed));

    context.warning ("careful");
    EXPECT_EQ (status.toString(), "warning: careful");
    // Each report replaces both state and message; nothing is accumulated, and the worst state is
    // not kept.
    context.error ("broken");
    EXPECT_EQ (status.toString(), "error: broken");
    context.information ("recovered");              // information after an error: success again
    EXPECT_TRUE (status.isSuccess());
    EXPECT_EQ (status.getMessage(), "recovered");

    // The status holds only the last report, but the view has received all three in order.
    EXPECT_EQ (viewed, "w:careful;e:broken;i:recovered;");

    juce::String viewedWithoutTarget;
    // Without a status to write to, reports still have to reach the views.
    ToSuccessStatusExecutionContext withoutTarget;
    withoutTarget.addView (std::make_unique<Recorder> (viewedWithoutTarget));
    withoutTarget.error ("x");
    EXPECT_EQ (viewedWithoutTarget, "e:x;");
    // The class is registered, but it creates no object through its class description; the answer
    // is null.
    EXPECT_EQ (findClass ("ToSuccessStatusExecutionContext")->createObject (nullptr), nullptr);
}

//==============================================================================
using NetworkActivationState = standardtest::StandardModelTest;

TEST_F (NetworkActivationState, ConvertsToAndFromBooleansAndIntegers)
{
    // Only active counts as true. A requested activation has not happened yet and converts to
    // false, just like inactive.
    struct ToBoolean { juce::int64 state; bool expected; };
    const ToBoolean toBoolean[] =
    {
        { ActivationState::active, true },
        { ActivationState::activationRequested, false },
        { ActivationState::inactive, false },
    };

    for (auto& c : toBoolean)
    {
        ActivationState state (c.state);
        // Starts as the opposite of the expected value, so an assignment that reports success
        // without writing would be noticed.
        Boolean target (! c.expected);
        EXPECT_TRUE (state.isConvertibleTo (target));
        EXPECT_TRUE (state.assignTo (target));
        EXPECT_EQ (target.getValue(), c.expected) << c.state;
    }

    // A factory for each row, because the sources are of different classes. Every number except 0
    // means active, the negative one included.
    struct FromSource { std::function<std::unique_ptr<Object>()> make; juce::int64 expected; };
    const FromSource fromSource[] =
    {
        { [] { return std::make_unique<Boolean> (true); },   ActivationState::active },
        { [] { return std::make_unique<Boolean> (false); },  ActivationState::inactive },
        { [] { return std::make_unique<Integer> (5); },      ActivationState::active },
        { [] { return std::make_unique<Integer> (-1); },     ActivationState::active },
        { [] { return std::make_unique<Integer> (0); },      ActivationState::inactive },
    };

    for (auto& c : fromSource)
    {
        auto source = c.make();
        // Starts in the one state that no row expects, so each assignment has to change it.
        ActivationState state (ActivationState::activationRequested);
        EXPECT_TRUE (state.canAssignFrom (*source)) << source->toString();
        EXPECT_TRUE (state.assignFrom (*source));
        EXPECT_EQ (state.getValue(), c.expected) << source->toString();
    }

    ActivationState state (ActivationState::inactive);
    StringObject text ("active");
    // Text is refused even though it spells the name of a state, and the failed assignment leaves
    // the value as it was.
    EXPECT_FALSE (state.canAssignFrom (text));
    EXPECT_FALSE (state.assignFrom (text));
    EXPECT_EQ (state.getValue(), ActivationState::inactive);

    // Still an enumeration: converts to integers and to its own class.
    Integer number;
    EXPECT_TRUE (state.isConvertibleTo (number));
    ActivationState other;
    EXPECT_TRUE (state.assignTo (other));
    EXPECT_EQ (other.getValue(), ActivationState::inactive);
}

} // namespace
} // namespace zek
