/*
 * Tests how reports made on an ExecutionContext reach its views and the debug output, and what
 * contexts answer when there is nobody to ask. Test views, driven by a clock with known steps,
 * turn sections, messages and questions into text that is compared in full, flushes included.
 * Other tests capture or copy the debug output, or redirect the process's real standard streams,
 * to check which lines arrive, where and how often. Scopes matter throughout: views hold
 * references to clocks and strings, and some text is sent only when a view is destroyed, so
 * contexts usually end before the results are read.
 */
#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/DebugOutputExecutionContextView.h"
#include "Zek/Core/StandardOutputExecutionContextView.h"
#include "Zek/Core/TextExecutionContextView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace zek::test
{
namespace
{

/** A clock that advances by a fixed step each time it is read, so that section times are known. */
struct SteppingClock
{
    double now = 1000.0;
    double step = 2.5;
    // Returns the time before the step, so the first two reads give 1000.0 and 1002.5. A section
    // with nothing timed inside it therefore lasts 2.5 ms.
    double read()   { const auto t = now; now += step; return t; }
};

/** Collects what a text view writes, with a "|" wherever it flushed. */
class StringTextView : public TextExecutionContextView
{
public:
    // Keeps references to both arguments, so the string and the clock must outlive the view.
    explicit StringTextView (juce::String& out, SteppingClock& c) : text (out), clock (c) {}
    void write (const juce::String& t) override     { text << t; }
    void flush() override                           { text << "|"; }

protected:
    // Can advance the clock although it is const, because the member is a reference and constness
    // does not extend to what it refers to.
    double getMillisecondCounter() const override  { return clock.read(); }

private:
    juce::String& text;
    SteppingClock& clock;
};

/** The debug-output view with the stepping clock. */
class TimedDebugOutputView : public DebugOutputExecutionContextView
{
public:
    explicit TimedDebugOutputView (SteppingClock& c) : clock (c) {}
protected:
    double getMillisecondCounter() const override  { return clock.read(); }
private:
    SteppingClock& clock;
};

//==============================================================================
struct TextCase
{
    const char* name;
    std::function<void (ExecutionContext&)> report;
    // Flushes are part of the comparison, so an extra or missing one fails the case even when the
    // text is right.
    const char* expected;       // "|" marks a flush
};

// The cases show that a line break is written before the next entry, not after the last one. A
// section name is flushed with its line still open, which lets the time of an empty section follow
// it there, while content starts a new line and makes a "Done" line necessary.
TEST (CoreTextExecutionContextView, LinesSectionsTimesAndIndentation)
{
    // Only entering and leaving a section read the clock. With B inside A the reads are 1000,
    // 1002.5, 1005 and 1007.5, so B takes 2.5 ms and A takes 7.5 ms.
    const TextCase cases[] =
    {
        { "reports at the outer level",
          [] (ExecutionContext& c) { c.error ("e"); c.warning ("w"); c.information ("i"); },
          "Error: e|\r\nWarning: w|\r\nInformation: i|" },

        { "an empty section gets its time on its own line",
          [] (ExecutionContext& c) { c.enterSection ("Load"); c.leaveSection(); c.information ("next"); },
          "Load| (2.5 ms)|\r\nInformation: next|" },

        { "a section with content: indented content, then Done at the outer indentation",
          [] (ExecutionContext& c) { c.enterSection ("Load"); c.warning ("w"); c.leaveSection(); },
          "Load|\r\n  Warning: w|\r\nDone Load (2.5 ms)|" },

        { "an empty name gives Done without a name",
          [] (ExecutionContext& c) { c.enterSection (""); c.error ("e"); c.leaveSection(); },
          "|\r\n  Error: e|\r\nDone (2.5 ms)|" },

        { "an enclosing section whose only content is an inner section ends with Done",
          [] (ExecutionContext& c) { c.enterSection ("A"); c.enterSection ("B"); c.leaveSection(); c.leaveSection(); },
          "A|\r\n  B| (2.5 ms)|\r\nDone A (7.5 ms)|" },

        { "nested content is indented two spaces per open section",
          [] (ExecutionContext& c) { c.enterSection ("A"); c.enterSection ("B"); c.information ("i");
                                     c.leaveSection(); c.leaveSection(); },
          "A|\r\n  B|\r\n    Information: i|\r\n  Done B (2.5 ms)|\r\nDone A (7.5 ms)|" },

        { "line feeds become CR LF and continuation lines are not indented",
          [] (ExecutionContext& c) { c.enterSection ("S"); c.error ("one\ntwo"); c.leaveSection(); },
          "S|\r\n  Error: one\r\ntwo|\r\nDone S (2.5 ms)|" },

        { "questions are written with their answer, or Canceled",
          [] (ExecutionContext& c) { c.notifyAsked ("Save?", "Yes", false); c.notifyAsked ("Quit?", "No", true); },
          "Asked: Save? => Yes|\r\nAsked: Quit? => Canceled|" },

        { "a leave without an enter changes nothing",
          [] (ExecutionContext& c) { c.leaveSection(); c.information ("still at the top"); },
          "Information: still at the top|" },
    };

    for (auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        juce::String text;
        // A fresh clock, string and context for each case keep times and indentation from carrying
        // over. The string and clock are declared before the context, so they are destroyed after
        // the view that refers to them.
        SteppingClock clock;
        ExecutionContext context;
        auto view = std::make_unique<StringTextView> (text, clock);
        // Taken before the move below, which leaves the unique_ptr empty; the context owns the
        // view from then on.
        auto* textView = view.get();
        context.addView (std::move (view));
        testCase.report (context);
        EXPECT_EQ (text, juce::String (testCase.expected));
        // Holds for the unmatched leave as well: the depth must not drop below zero, or later
        // content would be indented wrongly.
        EXPECT_EQ (textView->getDepth(), 0);
    }
}

TEST (CoreTextExecutionContextView, DebugOutputViewSendsWholeLinesAndCarriesALateTimeToTheNextLine)
{
    // Declared outside the inner block so that it is still capturing when the context, and with it
    // the view, is destroyed.
    const ScopedDebugOutputCapture debugOutput;
    SteppingClock clock;

    {
        ExecutionContext context;
        context.addView (std::make_unique<TimedDebugOutputView> (clock));

        context.enterSection ("Load");
        context.warning ("w");
        // The clock reads are 1000 for Load, 1002.5 and 1005 for Empty, and 1007.5 when Load is
        // left. That gives 2.5 ms and 7.5 ms in the expected lines.
        context.enterSection ("Empty");
        context.leaveSection();
        context.leaveSection();
        context.enterSection ("Last");
        context.leaveSection();
    }

    // The time of an empty section is sent with the next line; the one left at the end goes when
    // the view is deleted.
    EXPECT_EQ (debugOutput.getLines(), juce::StringArray ({ "Load", "  Warning: w", "  Empty",
                                                            " (2.5 ms)Done Load (7.5 ms)", "Last", " (2.5 ms)" }));
}

TEST (CoreTextExecutionContextView, StandardOutputViewWritesTheTextUnchangedAndWholeLinesToTheDebugOutput)
{
    const ScopedDebugOutputCapture debugOutput;
    std::ostringstream output;

    {
        ExecutionContext context;
        // This view runs on its real clock, so the checks below match only the text around the
        // times and never the numbers.
        context.addView (std::make_unique<StandardOutputExecutionContextView> (output));
        context.enterSection ("Load");
        context.error ("one\ntwo");
        context.leaveSection();
        context.enterSection ("Quiet");
        context.leaveSection();
        context.information ("end");
    }

    const juce::String text (output.str());
    EXPECT_TRUE (text.startsWith ("Load\r\n  Error: one\r\ntwo\r\nDone Load (")) << text;
    EXPECT_TRUE (text.contains (" ms)\r\nQuiet (")) << text;
    // The text ends without a line break, since a break is written only once another entry
    // follows.
    EXPECT_TRUE (text.endsWith (" ms)\r\nInformation: end")) << text;

    const auto lines = debugOutput.getLines();
    // Stops the test on a wrong count, because the checks below index into the list. The line feed
    // in the error makes two of the six lines.
    ASSERT_EQ (lines.size(), 6) << lines.joinIntoString ("/");
    EXPECT_EQ (lines[0], "Load");
    EXPECT_EQ (lines[1], "  Error: one");
    EXPECT_EQ (lines[2], "two");
    EXPECT_TRUE (lines[3].startsWith ("Done Load (") && lines[3].endsWith (" ms)")) << lines[3];
    // Here the name and time of an empty section arrive as one line, unlike in the debug-output
    // view, which has already sent the name by itself.
    EXPECT_TRUE (lines[4].startsWith ("Quiet (") && lines[4].endsWith (" ms)")) << lines[4];
    EXPECT_EQ (lines[5], "Information: end");       // the unfinished last line, when the view goes
}

/** Points the process's standard output and error at the given files for its lifetime. */
struct StandardStreamsRedirection
{
    StandardStreamsRedirection (const juce::File& out, const juce::File& err)
    {
        // Text still buffered from before must go to the old destination, so it is flushed before
        // the descriptors change.
        std::cout.flush();
        std::cerr.flush();
        // Duplicates keep the original destinations open while descriptors 1 and 2 point
        // elsewhere; the destructor restores from them.
        savedOut = dup (STDOUT_FILENO);
        savedErr = dup (STDERR_FILENO);
        outFile = std::fopen (out.getFullPathName().toRawUTF8(), "w");
        // One shared FILE gives both streams a single file position, so their output follows on.
        // Opening the same path twice would give two positions, and each stream would overwrite
        // the other's text.
        errFile = out == err ? outFile : std::fopen (err.getFullPathName().toRawUTF8(), "w");
        dup2 (fileno (outFile), STDOUT_FILENO);
        dup2 (fileno (errFile), STDERR_FILENO);
    }

    ~StandardStreamsRedirection()
    {
        // Flushed before the descriptors are restored, so that text written during the redirection
        // ends up in the files.
        std::cout.flush();
        std::cerr.flush();
        dup2 (savedOut, STDOUT_FILENO);
        dup2 (savedErr, STDERR_FILENO);
        close (savedOut);
        close (savedErr);

        // When both streams share one FILE it must be closed only once.
        if (errFile != outFile)
            std::fclose (errFile);

        std::fclose (outFile);
    }

    int savedOut = -1, savedErr = -1;
    std::FILE* outFile = nullptr;
    std::FILE* errFile = nullptr;
};

TEST (CoreTextExecutionContextView, StandardOutputViewShowsEachLineOnceWhereStandardErrorIsTheSameFile)
{
    // Both cases use the same output file. Opening it with "w" empties it, so the second case does
    // not see the first one's text.
    const juce::TemporaryFile out ("out"), err ("err");

    struct Case { const char* name; bool sameFile; };
    const Case cases[] = {
        { "one file for both", true },
        { "apart",             false },
    };

    for (const auto& c : cases)
    {
        {
            const StandardStreamsRedirection redirection (out.getFile(), c.sameFile ? out.getFile() : err.getFile());
            EXPECT_EQ (debugOutputRepeatsStandardOutput(), c.sameFile) << c.name;

            // Declared after the redirection and so destroyed before it: whatever the view still
            // sends on deletion goes to the files.
            ExecutionContext context;
            context.addView (std::make_unique<StandardOutputExecutionContextView>());
            context.information ("hello once");
            context.information ("next");
        }

        // Equal first and last positions rule out a second occurrence, but they are also equal, at
        // -1, when the text is absent. The next check excludes that.
        EXPECT_EQ (out.getFile().loadFileAsString().indexOf ("hello once"), out.getFile().loadFileAsString().lastIndexOf ("hello once")) << c.name;
        EXPECT_TRUE (out.getFile().loadFileAsString().contains ("hello once")) << c.name;

        if (! c.sameFile)
        {
            EXPECT_TRUE (err.getFile().loadFileAsString().contains ("hello once")) << c.name << ": the debug copy goes to standard error";
        }
    }

    // A copy of the lines is no sink: standard error still shows them.
    {
        const StandardStreamsRedirection redirection (out.getFile(), out.getFile());
        const ScopedDebugOutputCopy copy ([] (const juce::String&) {});
        EXPECT_TRUE (debugOutputRepeatsStandardOutput());
    }

    // A sink of its own always gets every line.
    const ScopedDebugOutputCapture capture;
    EXPECT_FALSE (debugOutputRepeatsStandardOutput());
}

TEST (CoreDebugOutput, ACopyGetsEveryLineBesideTheSinkAndNoneOfItsOwn)
{
    const ScopedDebugOutputCapture sink;
    juce::StringArray copied;

    {
        const ScopedDebugOutputCopy copy ([&copied] (const juce::String& line)
        {
            copied.add (line);
            // If the copy received its own lines, this call would recurse without end.
            writeToDebugOutput ("copied " + line);     // reaches the sink, never the copy again
        });

        // The copy adds a place for the lines: the sink has them too.
        writeToDebugOutput ("== NETWORK == Connection 127.0.0.1:4000 ended: wrong magic number");
        writeToDebugOutput ("second");
    }

    // Written after the copy's scope has ended, so it reaches the sink but not the copied list.
    writeToDebugOutput ("after");

    EXPECT_EQ (copied, juce::StringArray ({ "== NETWORK == Connection 127.0.0.1:4000 ended: wrong magic number", "second" }));
    // The order shows that the sink gets a line before the copy is called: each original comes
    // directly before its "copied" line.
    EXPECT_EQ (sink.getLines(), juce::StringArray ({ "== NETWORK == Connection 127.0.0.1:4000 ended: wrong magic number",
                                                     "copied == NETWORK == Connection 127.0.0.1:4000 ended: wrong magic number",
                                                     "second", "copied second", "after" }));

    // An empty function must be accepted and not called. The sink goes from five lines to six.
    const ScopedDebugOutputCopy emptyCopy ({});
    writeToDebugOutput ("nobody copies this");
    EXPECT_EQ (sink.getLines().size(), 6);
}

//==============================================================================
TEST (CoreExecutionContext, ContextsWithoutAUserTakeTheNegativePath)
{
    ExecutionContext context;

    // Starts as false, so the check below proves that askYesNo set it.
    bool canceled = false;
    EXPECT_FALSE (context.askYesNo ("Overwrite?", canceled, { "file.txt" }));
    EXPECT_TRUE (canceled);

    // The answer is false even though the last argument is true.
    EXPECT_FALSE (context.askQuestion ("Keep?", "Keep", "Drop", true));

    juce::String text ("proposal");
    EXPECT_FALSE (context.askText ("Name?", text));
    // A refused question must leave the caller's proposal untouched.
    EXPECT_EQ (text, "proposal");

    EXPECT_EQ (context.askLibrary ({ "Choose a library" }), nullptr);
    EXPECT_EQ (context.choosePresetLibrary ({ "Factory", "Mine" }), 0) << "the first library";
    EXPECT_EQ (context.choosePresetLibrary ({}), -1) << "no library to point at";
}

TEST (CoreExecutionContext, ReportOfAnOutcome)
{
    // A failure gives an error whatever the message, while a success gives a warning if there is a
    // message and nothing otherwise. Lines end in a plain line feed here, unlike the CR LF of the
    // text views.
    struct Case { bool ok; const char* message; const char* expected; };
    const Case cases[] =
    {
        { false, "broken", "Error: broken\n" },
        { false, "",       "Error: \n" },           // a failure is reported even without a message
        { true,  "odd",    "Warning: odd\n" },
        { true,  "",       "" },
    };

    for (auto& c : cases)
    {
        ToStringExecutionContext context;
        context.report (c.ok, c.message);
        EXPECT_EQ (context.getText(), juce::String (c.expected)) << c.ok << " " << c.message;
    }
}

TEST (CoreExecutionContext, ToStringContextWithoutTargetStillTellsItsViews)
{
    const ScopedDebugOutputCapture debugOutput;
    // The cast gives the null the type juce::String*, which selects a constructor that accepts
    // such a pointer.
    ToStringExecutionContext context (static_cast<juce::String*> (nullptr));
    context.addView (std::make_unique<DebugOutputExecutionContextView>());
    context.error ("e");
    context.information ("i");
    EXPECT_TRUE (context.getText().isEmpty());
    // Read while the context still exists: both messages have been sent without waiting for the
    // view to be deleted.
    EXPECT_EQ (debugOutput.getLines(), juce::StringArray ({ "Error: e", "Information: i" }));
}

} // namespace
} // namespace zek::test
