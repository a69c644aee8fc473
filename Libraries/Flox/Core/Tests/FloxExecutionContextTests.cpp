#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxExecutionContext.h"
#include "Zek/Application/Program.h"
#include "Zek/Network/Service.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace flox::test
{
namespace
{
/** A context whose boxes are recorded instead of shown; its question boxes answer as told. */
class RecordingContext : public FloxExecutionContext
{
public:
    juce::StringArray shown;
    juce::StringArray questions;
    int nextAnswer = 1;

protected:
    void showMessageBox (bool isError, const juce::String& text) override
    {
        shown.add ((isError ? "error: " : "warning: ") + text);
    }

    int showQuestionBox (const juce::String& question, const juce::String& first, const juce::String& second) override
    {
        questions.add (question + " [" + first + "/" + second + "]");
        return nextAnswer;
    }
};

/** Collects what the views of a context are told. */
class CollectingView : public zek::ExecutionContextView
{
public:
    explicit CollectingView (juce::StringArray& l) : lines (l) {}
    void warning (const juce::String& text) override    { lines.add ("warning: " + text); }
    void error (const juce::String& text) override      { lines.add ("error: " + text); }
    void asked (const juce::String& q, const juce::String& a, bool c) override { lines.add (q + " -> " + a + (c ? " (canceled)" : "")); }

private:
    juce::StringArray& lines;
};

TEST (FloxExecutionContext, ShowsErrorsAndWarningsUnlessSuppressedAndTellsItsViewsEitherWay)
{
    RecordingContext context;
    juce::StringArray viewLines;
    context.addView (std::make_unique<CollectingView> (viewLines));

    context.error ("Disk full");
    context.warning ("Slow network");
    context.information ("Started");

    context.setMessageBoxesSuppressed (true);
    context.error ("Hidden");

    EXPECT_EQ (context.shown, juce::StringArray ({ "error: Disk full", "warning: Slow network" }));
    EXPECT_EQ (viewLines, juce::StringArray ({ "error: Disk full", "warning: Slow network", "error: Hidden" }));
}

TEST (FloxExecutionContext, ASuppressionScopeClearsOnlyTheFlagItSet)
{
    RecordingContext context;

    {
        FloxExecutionContext::SuppressionScope outer (context);
        EXPECT_TRUE (context.areMessageBoxesSuppressed());

        {
            FloxExecutionContext::SuppressionScope inner (context);
            EXPECT_TRUE (context.areMessageBoxesSuppressed());
        }

        // The inner scope found the flag set: leaving it must not lift the outer suppression.
        EXPECT_TRUE (context.areMessageBoxesSuppressed());
        context.error ("inside");
    }

    EXPECT_FALSE (context.areMessageBoxesSuppressed());
    context.error ("after");
    EXPECT_EQ (context.shown, juce::StringArray ({ "error: after" }));

    // A flag set by hand outlives a scope.
    context.setMessageBoxesSuppressed (true);
    {
        FloxExecutionContext::SuppressionScope scope (context);
    }
    EXPECT_TRUE (context.areMessageBoxesSuppressed());
}

TEST (FloxExecutionContext, QuestionsGoToTheUserUnlessSuppressed)
{
    RecordingContext context;
    juce::StringArray viewLines;
    context.addView (std::make_unique<CollectingView> (viewLines));

    // The answer offered first is the box's first button, whichever of the two it is.
    context.nextAnswer = 1;
    EXPECT_TRUE (context.askQuestion ("Replace?", "Replace", "Keep", true));
    context.nextAnswer = 1;
    EXPECT_FALSE (context.askQuestion ("Replace?", "Replace", "Keep", false));
    context.nextAnswer = 0;
    EXPECT_TRUE (context.askQuestion ("Replace?", "Replace", "Keep", false));

    bool canceled = true;
    context.nextAnswer = 1;
    EXPECT_TRUE (context.askYesNo ("Delete?", canceled));
    EXPECT_FALSE (canceled);

    // A box that could not be shown leaves the base context's negative answer.
    context.nextAnswer = -1;
    EXPECT_FALSE (context.askYesNo ("Delete?", canceled));
    EXPECT_TRUE (canceled);

    context.setMessageBoxesSuppressed (true);
    context.nextAnswer = 1;
    EXPECT_FALSE (context.askYesNo ("Quietly?", canceled));
    EXPECT_TRUE (canceled);

    EXPECT_EQ (context.questions, juce::StringArray ({ "Replace? [Replace/Keep]", "Replace? [Keep/Replace]",
                                                       "Replace? [Keep/Replace]", "Delete? [Yes/No]", "Delete? [Yes/No]" }));
    EXPECT_EQ (viewLines, juce::StringArray ({ "Replace? -> Replace", "Replace? -> Keep", "Replace? -> Replace",
                                               "Delete? -> Yes" }));
}

//==============================================================================
/** Answers the next alert box once it is shown, after running inspect inside its modal loop. A box
    still up after about five seconds is dismissed all the same, so that a test never hangs. */
class BoxAnswerer : private juce::Timer
{
public:
    explicit BoxAnswerer (std::function<void()> inspectInside) : inspect (std::move (inspectInside))
    {
        startTimer (10);
    }

    ~BoxAnswerer() override     { stopTimer(); }

    bool answered = false;

private:
    std::function<void()> inspect;
    int ticks = 0;

    void timerCallback() override
    {
        auto& modal = *juce::ModalComponentManager::getInstance();

        for (int i = 0; i < modal.getNumModalComponents(); ++i)
        {
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (modal.getModalComponent (i)))
            {
                if (! answered)
                {
                    answered = true;
                    inspect();
                }

                alert->exitModalState (0);
                return;
            }
        }

        if (++ticks > 500)
            stopTimer();
    }
};

using FloxExecutionContextBoxTest = FloxModelTest;

TEST_F (FloxExecutionContextBoxTest, EveryBoxRunsInsideAModalLoopOfTheCallingService)
{
    // A thread's service is found only while a program runs, as in the application.
    zek::Program program { "box tests" };
    zek::Service service ("boxes");
    const zek::Service::ScopedCurrent current (&service);
    FloxExecutionContext context;
    bool canceled = false;

    const std::pair<const char*, std::function<void()>> boxes[] =
    {
        { "error",    [&] { context.error ("Disk full"); } },
        { "warning",  [&] { context.warning ("Slow network"); } },
        { "question", [&] { context.askQuestion ("Replace?", "Replace", "Keep", true); } },
        { "yes/no",   [&] { context.askYesNo ("Delete?", canceled); } },
    };

    for (auto& [what, open] : boxes)
    {
        SCOPED_TRACE (what);
        bool insideWhileShown = false;
        BoxAnswerer answerer ([&] { insideWhileShown = service.insideModalLoop.getValue(); });

        open();

        EXPECT_TRUE (answerer.answered);
        EXPECT_TRUE (insideWhileShown);
        EXPECT_FALSE (service.insideModalLoop.getValue());
    }
}

using FloxExecutionContextClassTest = FloxModelTest;

TEST_F (FloxExecutionContextClassTest, IsCreatedByNameAsAnExecutionContextThatShowsBoxes)
{
    std::unique_ptr<zek::Object> created (zek::findClass ("FloxExecutionContext")->createObject());
    auto* context = dynamic_cast<FloxExecutionContext*> (created.get());
    ASSERT_NE (context, nullptr);
    EXPECT_FALSE (context->areMessageBoxesSuppressed());
    EXPECT_TRUE (created->getClass()->inheritsFrom (zek::findClass ("ExecutionContext")));
}

} // namespace
} // namespace flox::test
