/*
 * Checks how FloxExecutionContext reports and asks: which messages come up as boxes, which reach
 * the views, how boxes are titled and how box results become answers. The first half uses a
 * context that overrides the box methods, so no window opens and each result is set by the test.
 * The second half lets real JUCE alert boxes open and answers them from a timer, which runs inside
 * the box's modal loop because the opening call returns only once the box is closed. An answerer
 * must therefore exist before the call that opens its box.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxExecutionContext.h"
#include "Zek/Application/Program.h"
#include "Zek/Network/Service.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <thread>

namespace flox::test
{
namespace
{
/** A context whose boxes are recorded instead of shown; its question boxes answer as told. */
class BoxRecordingContext : public FloxExecutionContext
{
public:
    juce::StringArray shown, titles, questions;
    // Returned by the question box and by the yes/no/cancel box alike. 1 is the first button; the
    // second is 0 in a question box but 2 in a yes/no/cancel box, where 0 means canceled. -1
    // stands for a box that could not be shown.
    int nextAnswer = 1;

    /** What the next text boxes answer, in turn: the result and the text entered. */
    std::vector<std::pair<int, juce::String>> textAnswers;
    // One entry for each text box, made of the question and the name it proposed. Its size also
    // tells which of textAnswers is next, so a test must not clear it between questions.
    juce::StringArray proposals;

    // The result is 1 for OK, 0 for closed and -1 for not shown. The choice is written out
    // whatever the result, so the tests can see that a closed box's choice is ignored.
    int libraryResult = 1, libraryChoice = 0;
    juce::StringArray offeredLibraries;

protected:
    void showMessageBox (bool isError, const juce::String& title, const juce::String& text) override
    {
        shown.add ((isError ? "error: " : "warning: ") + text);
        titles.add (title);
    }

    int showQuestionBox (const juce::String& title, const juce::String& question,
                         const juce::String& first, const juce::String& second) override
    {
        // The buttons are recorded in the order they are passed, which lets a test see which
        // answer was offered first.
        questions.add (question + " [" + first + "/" + second + "]");
        titles.add (title);
        return nextAnswer;
    }

    int showYesNoCancelBox (const juce::String& title, const juce::String& question, const juce::String& yes,
                            const juce::String& no, const juce::String& cancel) override
    {
        questions.add (question + " [" + yes + "/" + no + "/" + cancel + "]");
        titles.add (title);
        return nextAnswer;
    }

    int showTextBox (const juce::String& title, const juce::String& question, juce::String& name) override
    {
        titles.add (title);
        // Recorded before the count is compared: with one answer given, the first box finds size 1
        // and reads entry 0, while a second box finds size 2 and gives up.
        proposals.add (question + ": " + name);

        if (proposals.size() > (int) textAnswers.size())
            return 0;   // more boxes than the test meant to answer: give up as a user would

        const auto& [result, entered] = textAnswers[(size_t) proposals.size() - 1];

        // The entered text is handed back only with OK. A canceled box leaves name alone, as the
        // tests of canceled questions need.
        if (result == 1)
            name = entered;

        return result;
    }

    int showLibraryBox (const juce::StringArray& names, int& chosen) override
    {
        offeredLibraries = names;
        chosen = libraryChoice;
        return libraryResult;
    }
};

/** Collects what the views of a context are told. */
class CollectingView : public zek::ExecutionContextView
{
public:
    // The context takes ownership of its view, so the lines go to a list that the test holds and
    // can read directly.
    explicit CollectingView (juce::StringArray& l) : lines (l) {}
    void warning (const juce::String& text) override    { lines.add ("warning: " + text); }
    void error (const juce::String& text) override      { lines.add ("error: " + text); }
    // The answer is recorded as the view receives it, with the canceled flag as a suffix: a
    // canceled yes/no question reads "Delete? -> No (canceled)".
    void asked (const juce::String& q, const juce::String& a, bool c) override { lines.add (q + " -> " + a + (c ? " (canceled)" : "")); }

private:
    juce::StringArray& lines;
};

TEST (FloxExecutionContext, ShowsErrorsAndWarningsUnlessSuppressedAndTellsItsViewsEitherWay)
{
    BoxRecordingContext context;
    juce::StringArray viewLines;
    context.addView (std::make_unique<CollectingView> (viewLines));

    context.error ("Disk full");
    context.warning ("Slow network");
    // Information appears in neither list below: it opens no box, and CollectingView records only
    // warnings, errors and questions.
    context.information ("Started");

    context.setMessageBoxesSuppressed (true);
    context.error ("Hidden");

    EXPECT_EQ (context.shown, juce::StringArray ({ "error: Disk full", "warning: Slow network" }));
    EXPECT_EQ (viewLines, juce::StringArray ({ "error: Disk full", "warning: Slow network", "error: Hidden" }));
}

TEST (FloxExecutionContext, ASuppressionScopeClearsOnlyTheFlagItSet)
{
    BoxRecordingContext context;

    {
        FloxExecutionContext::SuppressionScope outer (context);
        EXPECT_TRUE (context.areMessageBoxesSuppressed());

        {
            // Scopes nest, so a scope has to remember whether it was the one that set the flag. If
            // the inner one simply cleared it, the error reported after it would open a box
            // although the outer scope is still active.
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

TEST (FloxExecutionContext, QuestionsGoToTheUserEvenWhileReportsAreSuppressed)
{
    for (const bool suppressed : { false, true })
    {
        // Both rounds expect the same answers, questions and view lines, so the suppression flag
        // must have no influence on anything that asks.
        SCOPED_TRACE (suppressed ? "suppressed" : "not suppressed");
        BoxRecordingContext context;
        juce::StringArray viewLines;
        context.addView (std::make_unique<CollectingView> (viewLines));
        context.setMessageBoxesSuppressed (suppressed);

        // The answer offered first is the box's first button, whichever of the two it is.
        context.nextAnswer = 1;
        EXPECT_TRUE (context.askQuestion ("Replace?", "Replace", "Keep", true));
        context.nextAnswer = 1;
        // The last argument decides which answer is the first button. With false the box reads
        // Keep/Replace, so result 1 picks Keep and gives false, and result 0 in the next step
        // picks Replace and gives true.
        EXPECT_FALSE (context.askQuestion ("Replace?", "Replace", "Keep", false));
        context.nextAnswer = 0;
        EXPECT_TRUE (context.askQuestion ("Replace?", "Replace", "Keep", false));

        bool canceled = false;
        context.nextAnswer = 1;
        // The details go into the box on a line of their own but not to the views, whose line
        // holds the bare question.
        EXPECT_TRUE (context.askYesNo ("Delete?", canceled, { "3 files" }));
        EXPECT_FALSE (canceled);

        juce::String text ("Untitled.preset");
        context.textAnswers = { { 1, "Mine" } };
        EXPECT_TRUE (context.askText ("Name?", text));
        EXPECT_EQ (text, "Mine.preset");

        context.libraryChoice = 1;
        // No line for this choice is among the expected view lines: picking a library is not
        // reported as a question.
        EXPECT_EQ (context.choosePresetLibrary ({ "Factory", "Mine" }), 1);

        juce::StringArray expectedQuestions ({ "Replace? [Replace/Keep]", "Replace? [Keep/Replace]", "Replace? [Keep/Replace]" });
        expectedQuestions.add ("Delete?" + juce::String (juce::newLine) + "3 files [Yes/No/Cancel]");
        EXPECT_EQ (context.questions, expectedQuestions);
        EXPECT_EQ (viewLines, juce::StringArray ({ "Replace? -> Replace", "Replace? -> Keep", "Replace? -> Replace",
                                                   "Delete? -> Yes", "Name? -> Mine.preset" }));
    }
}

TEST (FloxExecutionContext, AskYesNoTellsYesNoAndCancelApartWhateverItsButtonsSay)
{
    struct Case
    {
        const char* name;
        int boxResult;
        bool expectedResult, expectedCanceled;
        juce::StringArray expectedViewLines;
    };

    const Case cases[] =
    {
        { "yes",       1,  true,  false, { "Delete? -> Yes" } },
        { "no",        2,  false, false, { "Delete? -> No" } },
        { "cancel",    0,  false, true,  { "Delete? -> No (canceled)" } },
        // A box that could not be shown leaves the base context's negative answer, and tells nobody.
        { "not shown", -1, false, true,  {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BoxRecordingContext context;
        juce::StringArray viewLines;
        context.addView (std::make_unique<CollectingView> (viewLines));
        context.nextAnswer = c.boxResult;

        // Starts as the opposite of what is expected, so the check passes only if the call really
        // writes the flag, also when it has to write false.
        bool canceled = ! c.expectedCanceled;
        EXPECT_EQ (context.askYesNo ("Delete?", canceled), c.expectedResult);
        EXPECT_EQ (canceled, c.expectedCanceled);
        EXPECT_EQ (viewLines, c.expectedViewLines);

        // The same box with the caller's own buttons, asked through the base context.
        viewLines.clear();
        canceled = ! c.expectedCanceled;
        zek::ExecutionContext& asked = context;
        // The buttons now read Delete, Keep and Back, yet the same view lines are expected: the
        // views are told Yes or No by the result, not by the button's text. Calling through a base
        // reference checks that the virtual method is the one that opens the box.
        EXPECT_EQ (asked.ask ("Delete?", canceled, "Delete", "Keep", "Back"), c.expectedResult);
        EXPECT_EQ (canceled, c.expectedCanceled);
        EXPECT_EQ (viewLines, c.expectedViewLines);
        EXPECT_EQ (context.questions, juce::StringArray ({ "Delete? [Yes/No/Cancel]", "Delete? [Delete/Keep/Back]" }));
    }
}

TEST (FloxExecutionContext, AnErrorAboutAnObjectNotFoundByItsUidReachesOnlyTheViews)
{
    BoxRecordingContext context;
    juce::StringArray viewLines;
    context.addView (std::make_unique<CollectingView> (viewLines));

    // An error that begins with this phrase opens no box, even when no uid follows. The phrase
    // further inside the text, or at the start of a warning, does not count, so the last two
    // messages are shown. The views get all four.
    context.error ("Could not find object with uid 0x7f3a in layer Main");
    context.error ("Could not find object with uid");
    context.error ("Loading: Could not find object with uid 12");
    context.warning ("Could not find object with uid 13");

    EXPECT_EQ (context.shown, juce::StringArray ({ "error: Loading: Could not find object with uid 12",
                                                   "warning: Could not find object with uid 13" }));
    EXPECT_EQ (viewLines.size(), 4);
}

TEST (FloxExecutionContext, WhatIsOnlyLoggedReachesTheViewsAndShowsNoBox)
{
    // A datagram from the network is logged, never put in front of the operator.
    BoxRecordingContext context;
    juce::StringArray viewLines;
    context.addView (std::make_unique<CollectingView> (viewLines));

    // The log calls pass by the boxes even though nothing is suppressed here. The ordinary warning
    // after them shows that boxes are still enabled.
    context.logWarning ("Ignored datagrams from 10.1.2.3");
    context.logError ("Unreadable datagram");
    context.warning ("Slow network");

    EXPECT_EQ (context.shown, juce::StringArray ({ "warning: Slow network" }));
    EXPECT_EQ (viewLines, juce::StringArray ({ "warning: Ignored datagrams from 10.1.2.3", "error: Unreadable datagram",
                                               "warning: Slow network" }));
}

using FloxExecutionContextTitleTest = FloxModelTest;

TEST_F (FloxExecutionContextTitleTest, BoxesAreTitledByTheNewestSectionElseByTheProgram)
{
    // Supplies the title used whenever no section gives one.
    zek::Program program { "Show Console" };
    BoxRecordingContext context;
    juce::StringArray viewLines;
    context.addView (std::make_unique<CollectingView> (viewLines));

    context.error ("outside");
    {
        const zek::ScopedExecutionSection loading (context, "Loading show");
        context.error ("loading");
        {
            const zek::ScopedExecutionSection inner (context, "Reading layers");
            // Asked with two sections open: the newest gives the title. Once it is left, the next
            // warning is titled "Loading show" again.
            context.askQuestion ("Replace?", "Replace", "Keep", true);
        }
        context.warning ("back in loading");
        {
            // A section named in square brackets gives no title. The box takes the program's name,
            // not that of the enclosing "Loading show", which is why the fifth expected title is
            // "Show Console".
            const zek::ScopedExecutionSection ui (context, "[userinterface]");
            context.error ("in the interface section");
        }
    }
    context.warning ("after");

    // More leaves than enters pop nothing that is not there.
    context.leaveSection();
    juce::String text ("Untitled");
    context.textAnswers = { { 1, "Mine" } };
    context.askText ("Name?", text);

    // One title for each box in the order of the calls, seven in all; the text box after the
    // surplus leave is the last.
    EXPECT_EQ (context.titles, juce::StringArray ({ "Show Console", "Loading show", "Reading layers", "Loading show",
                                                    "Show Console", "Show Console", "Show Console" }));
    EXPECT_EQ (context.getDialogTitle(), "Show Console");
}

// The name is split at its last dot, the box proposes only the part before it, and the rest is put
// back after the entered text: "archive.tar.gz" proposes "archive.tar", and entering "backup"
// gives "backup.gz". Without a dot the entry is taken whole, so "Mine.v2" stays as typed. The text
// changes only when the question is answered.
TEST (FloxExecutionContext, AskTextKeepsTheExtensionOutOfTheUsersReach)
{
    struct Case
    {
        const char* name;
        const char* text;
        std::vector<std::pair<int, juce::String>> answers;
        bool expectedResult;
        const char* expectedText;
        juce::StringArray expectedProposals;
        juce::StringArray expectedViewLines;
    };

    // An empty entry is not accepted: the box comes up again, this time proposing the empty entry
    // instead of the original name, so two proposals are expected. Canceling then still leaves the
    // original text. A canceled question reaches the views with an empty answer, one that could
    // not be shown does not reach them.
    const Case cases[] =
    {
        { "extension kept", "Untitled.preset", { { 1, "Mine" } }, true, "Mine.preset",
          { "Name?: Untitled" }, { "Name? -> Mine.preset" } },
        { "no extension", "Show", { { 1, "Mine.v2" } }, true, "Mine.v2",
          { "Name?: Show" }, { "Name? -> Mine.v2" } },
        { "only the last dot", "archive.tar.gz", { { 1, "backup" } }, true, "backup.gz",
          { "Name?: archive.tar" }, { "Name? -> backup.gz" } },
        { "nothing before the dot", ".preset", { { 1, "Mine" } }, true, "Mine.preset",
          { "Name?: " }, { "Name? -> Mine.preset" } },
        { "empty asks again", "Untitled.preset", { { 1, "" }, { 1, "Mine" } }, true, "Mine.preset",
          { "Name?: Untitled", "Name?: " }, { "Name? -> Mine.preset" } },
        { "canceled", "Untitled.preset", { { 0, "Mine" } }, false, "Untitled.preset",
          { "Name?: Untitled" }, { "Name? ->  (canceled)" } },
        { "canceled after an empty answer", "Untitled.preset", { { 1, "" }, { 0, "" } }, false, "Untitled.preset",
          { "Name?: Untitled", "Name?: " }, { "Name? ->  (canceled)" } },
        { "not shown", "Untitled.preset", { { -1, "" } }, false, "Untitled.preset",
          { "Name?: Untitled" }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BoxRecordingContext context;
        juce::StringArray viewLines;
        context.addView (std::make_unique<CollectingView> (viewLines));
        context.textAnswers = c.answers;

        juce::String text (c.text);
        EXPECT_EQ (context.askText ("Name?", text), c.expectedResult);
        // Checked for failing cases too: the caller's text must come through a canceled or unshown
        // box unchanged, extension included.
        EXPECT_EQ (text, juce::String (c.expectedText));
        EXPECT_EQ (context.proposals, c.expectedProposals);
        EXPECT_EQ (viewLines, c.expectedViewLines);
    }

}

TEST (FloxExecutionContext, ChoosePresetLibraryAnswersAnIndexOfTheNamesOrMinusOne)
{
    const juce::StringArray names { "Factory", "Mine", "Shared" };

    struct Case
    {
        const char* name;
        juce::StringArray names;
        int boxResult, boxChoice;
        bool suppressed;
        int expected;
    };

    // A closed box gives -1 although its choice says 2. A box that could not be shown falls back
    // to the first library, index 0, or to -1 when there is none. Suppression changes nothing,
    // since this is a question and not a report.
    const Case cases[] =
    {
        { "chosen",              names, 1, 2,  false, 2 },
        { "first",               names, 1, 0,  false, 0 },
        { "closed",              names, 0, 2,  false, -1 },
        { "no names, OK",        {},    1, -1, false, -1 },
        { "no names, closed",    {},    0, -1, false, -1 },
        { "not shown",           names, -1, 2, false, 0 },   // the base context's answer: the first library
        { "not shown, no names", {},    -1, 0, false, -1 },
        { "suppressed",          names, 1, 2,  true,  2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BoxRecordingContext context;
        juce::StringArray viewLines;
        context.addView (std::make_unique<CollectingView> (viewLines));
        context.libraryResult = c.boxResult;
        context.libraryChoice = c.boxChoice;
        context.setMessageBoxesSuppressed (c.suppressed);

        // Asked through the base context, as preset code asks whatever context it was given.
        zek::ExecutionContext& asked = context;
        EXPECT_EQ (asked.choosePresetLibrary (c.names), c.expected);
        // Holds for the empty list as well: the box is opened even when there is nothing to choose
        // from.
        EXPECT_EQ (context.offeredLibraries, c.names);
        EXPECT_TRUE (viewLines.isEmpty());
    }
}

//==============================================================================
/** Answers the next alert box once it is shown: runs answer inside its modal loop, which may fill in
    the box and returns the result the box ends with. A box still up after about five seconds is
    dismissed all the same (result 0), so that a test never hangs. */
class BoxAnswerer : private juce::Timer
{
public:
    // For tests that only look around while the box is up: the function is wrapped in one that
    // returns 0, so the box ends as closed or canceled. Which constructor a lambda picks depends
    // on whether it takes the alert box as its parameter.
    explicit BoxAnswerer (std::function<void()> inspectInside)
        : BoxAnswerer ([inspectInside] (juce::AlertWindow&) { inspectInside(); return 0; }) {}

    explicit BoxAnswerer (std::function<int (juce::AlertWindow&)> answerInside) : answer (std::move (answerInside))
    {
        // Timer callbacks arrive on the message thread every 10 ms, so they also run while a box's
        // modal loop is going, when the test itself is waiting for the opening call to return.
        startTimer (10);
    }

    ~BoxAnswerer() override     { stopTimer(); }

    bool answered = false;

private:
    std::function<int (juce::AlertWindow&)> answer;
    int ticks = 0;

    void timerCallback() override
    {
        auto& modal = *juce::ModalComponentManager::getInstance();

        for (int i = 0; i < modal.getNumModalComponents(); ++i)
        {
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (modal.getModalComponent (i)))
            {
                // The given function runs for one box only. If a further callback still finds a
                // box, that one is ended with 0, so a question asked again cannot keep the test
                // waiting.
                const int result = answered ? 0 : answer (*alert);
                answered = true;
                // Ends the modal loop with this result, and the call that opened the box continues
                // with it, just as if a button had been clicked.
                alert->exitModalState (result);
                return;
            }
        }

        // Counts only the callbacks that found no alert box: 500 of them at 10 ms each are the
        // five seconds.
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
    // Makes the service current for this thread; the boxes mark their modal loop on it through
    // insideModalLoop.
    const zek::Service::ScopedCurrent current (&service);
    FloxExecutionContext context;
    bool canceled = false;

    // One entry for each way to open a box. They run one after the other on the same context and
    // service, so a flag left set by one would show at once.
    const std::pair<const char*, std::function<void()>> boxes[] =
    {
        { "error",    [&] { context.error ("Disk full"); } },
        { "warning",  [&] { context.warning ("Slow network"); } },
        { "question", [&] { context.askQuestion ("Replace?", "Replace", "Keep", true); } },
        { "yes/no",   [&] { context.askYesNo ("Delete?", canceled); } },
        { "text",     [&] { juce::String text ("Untitled.preset"); context.askText ("Name?", text); } },
        { "library",  [&] { context.choosePresetLibrary ({ "Factory", "Mine" }); } },
    };

    for (auto& [what, open] : boxes)
    {
        SCOPED_TRACE (what);
        bool insideWhileShown = false;
        // Reads the flag from inside the modal loop, the only time it is expected to be set. The
        // check after open() sees that it is cleared again once the box has closed.
        BoxAnswerer answerer ([&] { insideWhileShown = service.insideModalLoop.getValue(); });

        open();

        EXPECT_TRUE (answerer.answered);
        EXPECT_TRUE (insideWhileShown);
        EXPECT_FALSE (service.insideModalLoop.getValue());
    }
}

TEST_F (FloxExecutionContextBoxTest, TheRealBoxesCarryTheirTitlesAndReadWhatTheUserEntered)
{
    zek::Program program { "Show Console" };
    FloxExecutionContext context;
    // Open for the whole test: the warning and the text box take their title from it, while the
    // library box is expected to keep a fixed title of its own.
    const zek::ScopedExecutionSection section (context, "Saving preset");

    {
        juce::String title;
        BoxAnswerer answerer ([&] (juce::AlertWindow& box) { title = box.getName(); return 0; });
        context.warning ("Slow network");
        EXPECT_TRUE (answerer.answered);
        EXPECT_EQ (title, "Saving preset");
    }

    {
        juce::String title, proposed;
        BoxAnswerer answerer ([&] (juce::AlertWindow& box)
        {
            title = box.getName();
            // Read before the new text is set, so this is what the user would see first: the name
            // without ".preset", which comes back only in the final text.
            proposed = box.getTextEditorContents ("name");
            box.getTextEditor ("name")->setText ("Mine");
            return 1;
        });

        juce::String text ("Untitled.preset");
        EXPECT_TRUE (context.askText ("Name of the preset?", text));
        EXPECT_EQ (text, "Mine.preset");
        EXPECT_EQ (title, "Saving preset");
        EXPECT_EQ (proposed, "Untitled");
    }

    {
        juce::String title;
        juce::StringArray offered;
        BoxAnswerer answerer ([&] (juce::AlertWindow& box)
        {
            title = box.getName();
            // The loop and the selection below both check for null, so a box without this list
            // fails the comparison of the offered names instead of crashing inside the timer
            // callback.
            auto* combo = box.getComboBoxComponent ("Library");

            for (int i = 0; combo != nullptr && i < combo->getNumItems(); ++i)
                offered.add (combo->getItemText (i));

            if (combo != nullptr)
                combo->setSelectedItemIndex (2);

            return 1;
        });

        // The third item was selected, and the answer is its index in the names, counted from 0.
        EXPECT_EQ (context.choosePresetLibrary ({ "Factory", "Mine", "Shared" }), 2);
        EXPECT_EQ (title, "Choose a preset library");
        EXPECT_EQ (offered, juce::StringArray ({ "Factory", "Mine", "Shared" }));
    }

    // Without names, neither OK nor closing chooses anything.
    for (const int result : { 1, 0 })
    {
        BoxAnswerer answerer ([result] (juce::AlertWindow&) { return result; });
        // With an empty list even OK has nothing selected, so both results must give -1 and not
        // the index 0.
        EXPECT_EQ (context.choosePresetLibrary ({}), -1);
        EXPECT_TRUE (answerer.answered);
    }

    {
        BoxAnswerer answerer ([] (juce::AlertWindow&) { return 0; });
        EXPECT_EQ (context.choosePresetLibrary ({ "Factory", "Mine" }), -1);
    }
}

// Gives the button texts in the order of the box's child components, which the tests compare with
// the order of the answers. Other children, such as labels and editors, are passed over.
juce::StringArray buttonTextsOf (juce::AlertWindow& box)
{
    juce::StringArray texts;

    for (auto* child : box.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            texts.add (button->getButtonText());

    return texts;
}

TEST_F (FloxExecutionContextBoxTest, AskYesNoShowsAYesNoCancelBox)
{
    zek::Program program { "Show Console" };
    FloxExecutionContext context;
    juce::StringArray viewLines;
    context.addView (std::make_unique<CollectingView> (viewLines));

    struct Case { int boxResult; bool expectedResult, expectedCanceled; };
    // The three ways such a box can end: 1 is yes, 2 is no, and 0 is cancel. No and cancel both
    // return false, so only the canceled flag tells them apart.
    const Case cases[] = { { 1, true, false }, { 2, false, false }, { 0, false, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.boxResult);
        juce::StringArray buttons;
        BoxAnswerer answerer ([&] (juce::AlertWindow& box)
        {
            buttons = buttonTextsOf (box);
            return c.boxResult;
        });

        bool canceled = ! c.expectedCanceled;
        EXPECT_EQ (context.askYesNo ("Delete the cue?", canceled, { "It has 3 parts." }), c.expectedResult);
        EXPECT_EQ (canceled, c.expectedCanceled);
        EXPECT_EQ (buttons, juce::StringArray ({ "Yes", "No", "Cancel" }));
    }

    // The details shown in the box are left out of the lines, and the cancel is told as No with
    // its mark.
    EXPECT_EQ (viewLines, juce::StringArray ({ "Delete the cue? -> Yes", "Delete the cue? -> No",
                                               "Delete the cue? -> No (canceled)" }));
}

TEST_F (FloxExecutionContextBoxTest, AskShowsTheCallersAnswersAsItsButtons)
{
    zek::Program program { "Show Console" };
    FloxExecutionContext context;
    juce::StringArray viewLines;
    context.addView (std::make_unique<CollectingView> (viewLines));

    struct Case
    {
        juce::StringArray answers;      // first, second, third; an empty one offers no button
        int boxResult;
        bool expectedResult, expectedCanceled;
        juce::StringArray expectedButtons;
    };

    // An empty third answer leaves a box of two buttons. It can still be closed with result 0,
    // which then counts as canceled although no button offers it.
    const Case cases[] =
    {
        { { "Keep both", "Replace", "Cancel" }, 2, false, false, { "Keep both", "Replace", "Cancel" } },
        { { "Keep both", "Replace", "Cancel" }, 1, true,  false, { "Keep both", "Replace", "Cancel" } },
        { { "Yes", "No", "" },                  2, false, false, { "Yes", "No" } },
        { { "Yes", "No", "" },                  0, false, true,  { "Yes", "No" } },     // closed
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.answers.joinIntoString ("/") + " " + juce::String (c.boxResult));
        // The context and its view serve all cases, so the lines of the case before have to go
        // first.
        viewLines.clear();
        juce::StringArray buttons;
        BoxAnswerer answerer ([&] (juce::AlertWindow& box)
        {
            buttons = buttonTextsOf (box);
            return c.boxResult;
        });

        bool canceled = ! c.expectedCanceled;
        EXPECT_EQ (context.ask ("Replace the file?", canceled, c.answers[0], c.answers[1], c.answers[2]), c.expectedResult);
        EXPECT_TRUE (answerer.answered);
        EXPECT_EQ (canceled, c.expectedCanceled);
        EXPECT_EQ (buttons, c.expectedButtons);
        // The view lines say Yes or No even where the buttons read "Keep both" and "Replace":
        // result 1 gives Yes whatever the first button is called.
        EXPECT_EQ (viewLines, juce::StringArray (juce::String ("Replace the file? -> ") + (c.expectedResult ? "Yes" : "No")
                                                 + (c.expectedCanceled ? " (canceled)" : "")));
    }
}

TEST_F (FloxExecutionContextBoxTest, AWarningFromAnotherThreadRunsItsBoxModallyOnTheMessageThread)
{
    zek::Program program { "Show Console" };
    zek::Service service ("boxes");
    const zek::Service::ScopedCurrent current (&service);
    FloxExecutionContext context;

    bool insideWhileShown = false, messageThreadWhileShown = false;
    juce::String message;
    // The function runs in the timer callback on the message thread, so it sees the service's flag
    // and the thread while the box is open. Its answer 0 closes the warning.
    BoxAnswerer answerer ([&] (juce::AlertWindow& box)
    {
        insideWhileShown = service.insideModalLoop.getValue();
        messageThreadWhileShown = juce::MessageManager::getInstance()->isThisTheMessageThread();
        message = box.getDescription();
        return 0;
    });

    std::thread reporter ([&] { context.warning ("Lost the connection"); });
    // This thread waits here without dispatching messages, so the warning must return without
    // waiting for its box. If it waited for the user, the join would never end.
    reporter.join();

    // Now the messages are dispatched, which brings up the box and runs the timer. At most 500
    // rounds of 10 ms, about five seconds, so a box that never comes fails the test instead of
    // blocking it.
    for (int i = 0; i < 500 && ! answerer.answered; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_TRUE (answerer.answered);
    EXPECT_TRUE (insideWhileShown) << "the box runs in a modal loop of the message thread's service";
    EXPECT_TRUE (messageThreadWhileShown);
    EXPECT_EQ (message, "Show Console. Lost the connection") << "the program's name as title, the warning as text";
    EXPECT_FALSE (service.insideModalLoop.getValue());
    // Nothing modal may stay behind, or it would be found by the answerer of a later test.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F (FloxExecutionContextBoxTest, WhileSuppressedReportsShowNoBoxButQuestionsStillDo)
{
    zek::Program program { "Show Console" };
    FloxExecutionContext context;
    const FloxExecutionContext::SuppressionScope quiet (context);

    {
        // Nothing comes up for a report: the answerer finds no box before it gives up.
        bool boxShown = false;
        BoxAnswerer answerer ([&] { boxShown = true; });
        context.error ("Disk full");
        context.warning ("Slow network");
        // Read directly after the calls, which is enough: a box on this thread would have run its
        // modal loop inside the call, and the answerer would have set the flag there.
        EXPECT_FALSE (boxShown);
    }

    {
        BoxAnswerer answerer ([] (juce::AlertWindow&) { return 1; });
        EXPECT_TRUE (context.askQuestion ("Replace?", "Replace", "Keep", true));
        EXPECT_TRUE (answerer.answered);
    }

    {
        BoxAnswerer answerer ([] (juce::AlertWindow& box) { box.getTextEditor ("name")->setText ("Mine"); return 1; });
        juce::String text ("Untitled.preset");
        EXPECT_TRUE (context.askText ("Name?", text));
        EXPECT_EQ (text, "Mine.preset");
    }

    // Asking questions in between must not have lifted the suppression.
    EXPECT_TRUE (context.areMessageBoxesSuppressed());
}

TEST_F (FloxExecutionContextBoxTest, QuestionsFromAnotherThreadGetTheBaseAnswerWithoutABox)
{
    FloxExecutionContext context;
    juce::String text ("Untitled.preset");
    // Each variable starts with a value that the base answers do not give, and -2 is neither an
    // index nor the -1 for no choice, so the checks show that every call has answered.
    bool answeredText = true, canceled = false;
    int library = -2;

    std::thread asker ([&]
    {
        // Away from the message thread no question waits for a box: the text counts as canceled
        // and stays as it was, the yes/no question reports a cancel, and the library falls back to
        // index 0. That is why the join below can return although this thread dispatches nothing
        // meanwhile.
        answeredText = context.askText ("Name?", text);
        context.askYesNo ("Delete?", canceled);
        library = context.choosePresetLibrary ({ "Factory", "Mine" });
    });
    asker.join();

    EXPECT_FALSE (answeredText);
    EXPECT_EQ (text, "Untitled.preset");
    EXPECT_TRUE (canceled);
    EXPECT_EQ (library, 0) << "the base context's choice: the first library";
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

using FloxExecutionContextClassTest = FloxModelTest;

TEST_F (FloxExecutionContextClassTest, IsCreatedByNameAsAnExecutionContextThatShowsBoxes)
{
    // Created through the registered class name instead of the constructor, so the test covers the
    // registration, the concrete type behind it and its place under "ExecutionContext". The
    // pointer to the base class owns the object, and the cast one only looks at it.
    std::unique_ptr<zek::Object> created (zek::findClass ("FloxExecutionContext")->createObject());
    auto* context = dynamic_cast<FloxExecutionContext*> (created.get());
    ASSERT_NE (context, nullptr);
    EXPECT_FALSE (context->areMessageBoxesSuppressed());
    EXPECT_TRUE (created->getClass()->inheritsFrom (zek::findClass ("ExecutionContext")));
}

} // namespace
} // namespace flox::test
