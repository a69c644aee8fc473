/*
 * Checks how reports travel from an execution context to its attached views, which context is
 * current on a thread, and how a program starts and stops the object model. RecordingView turns
 * the calls it receives into lines of a list owned by the test, so order and content are checked
 * together by comparing whole lists. RecordingProgram logs its library hooks in the same way. The
 * current service belongs to a thread and the program instance to the process, so the tests set
 * them in nested blocks and check after each block that nothing stays behind.
 */
#include "Zek/Core/Tests/TestClasses.h"

#include "Zek/Application/Program.h"
#include "Zek/Core/DebugOutput.h"

#include <gtest/gtest.h>

#include <thread>

namespace zek::test
{
namespace
{

/** Writes every call it receives as one text line into a shared list; counts its own deletion. */
class RecordingView : public ExecutionContextView
{
public:
    // The list is held by reference and the counter by pointer, so both must outlive the view,
    // which may be as late as the end of its context. Without a counter the deletion goes
    // uncounted.
    RecordingView (juce::StringArray& l, juce::String p, int* deletions = nullptr)
        : lines (l), prefix (std::move (p)), deleted (deletions) {}

    ~RecordingView() override
    {
        if (deleted != nullptr)
            ++*deleted;
    }

    void enterSection (const juce::String& name) override   { lines.add (prefix + "enter " + name); }
    void leaveSection() override                             { lines.add (prefix + "leave"); }
    void warning (const juce::String& text) override         { lines.add (prefix + "warning " + text); }
    void error (const juce::String& text) override           { lines.add (prefix + "error " + text); }
    void information (const juce::String& text) override     { lines.add (prefix + "information " + text); }

private:
    juce::StringArray& lines;
    juce::String prefix;
    int* deleted;
};

//==============================================================================
TEST (NetworkExecutionContext, ViewsHearEverythingInAttachmentOrder)
{
    juce::StringArray heard;
    ExecutionContext context;
    // Both views write into one list under different prefixes, so the interleaving of a and b
    // shows the order in which the context calls them.
    context.addView (std::make_unique<RecordingView> (heard, "a: "));
    context.addView (std::make_unique<RecordingView> (heard, "b: "));

    {
        // The section is left by its destructor at the closing brace, so the two leave lines exist
        // only after this block and the list is compared below it.
        const ScopedExecutionSection section (context, "Load");
        context.warning ("w");
        context.error ("e");
        context.information ("i");
    }

    EXPECT_EQ (heard, juce::StringArray ({ "a: enter Load", "b: enter Load", "a: warning w", "b: warning w",
                                           "a: error e", "b: error e", "a: information i", "b: information i",
                                           "a: leave", "b: leave" }));
}

TEST (NetworkExecutionContext, BaseContextCannotAsk)
{
    ExecutionContext context;
    // Starts as false so that the true expected below can only have been written by ask().
    bool canceled = false;
    EXPECT_FALSE (context.ask ("Proceed?", canceled, "Yes", "No"));
    EXPECT_TRUE (canceled);
}

TEST (NetworkExecutionContext, ContextOwnsAndDeletesItsViews)
{
    juce::StringArray heard;
    int deletions = 0;

    {
        ExecutionContext context;
        auto first = std::make_unique<RecordingView> (heard, "", &deletions);
        // Ownership moves into the context on the next line; the raw pointer stays behind to tell
        // removeView() which view is meant.
        auto* firstView = first.get();
        context.addView (std::move (first));
        context.addView (std::make_unique<RecordingView> (heard, "", &deletions));

        // This view lives on the stack, so a context that deleted whatever it was handed would
        // corrupt memory here. It has no counter, so its own destruction does not disturb the
        // count of deletions.
        RecordingView stranger (heard, "");
        context.removeView (&stranger);                 // not attached: left alone
        EXPECT_EQ (context.getNumViews(), 2);

        context.removeView (firstView);
        EXPECT_EQ (deletions, 1);
        EXPECT_EQ (context.getNumViews(), 1);

        context.releaseViews();
        EXPECT_EQ (deletions, 2);
        EXPECT_EQ (context.getNumViews(), 0);

        // Attached after releaseViews(), which shows that the context can still be used and gives
        // its destructor one view to delete: one removed, one released and this one make 3.
        context.addView (std::make_unique<RecordingView> (heard, "", &deletions));
    }

    EXPECT_EQ (deletions, 3);                           // the destructor deletes what is left
    EXPECT_TRUE (heard.isEmpty());
}

TEST (NetworkExecutionContext, ToStringContextAppendsOneLinePerReportAndStillTellsItsViews)
{
    // The text already present must survive, which shows that reports are appended and do not
    // replace the target.
    juce::String target ("kept\n");
    juce::StringArray heard;

    {
        ToStringExecutionContext context (target);
        context.addView (std::make_unique<RecordingView> (heard, ""));
        context.error ("bad");
        context.warning ("odd");
        context.information ("note");
        context.enterSection ("quiet");                 // sections write nothing
        context.leaveSection();
        // Compares addresses: getText() hands out the caller's own string, not a copy of it.
        EXPECT_EQ (&context.getText(), &target);
    }

    EXPECT_EQ (target, "kept\nError: bad\nWarning: odd\n>note\n");
    EXPECT_EQ (heard, juce::StringArray ({ "error bad", "warning odd", "information note", "enter quiet", "leave" }));

    // Without a target the context collects the text in a string of its own, which getText() then
    // returns.
    ToStringExecutionContext own;
    own.error ("x");
    EXPECT_EQ (own.getText(), "Error: x\n");
}

//==============================================================================
TEST (NetworkCurrentContext, ServiceOfTheThreadElseProgramElseTheDebugOutput)
{
    {
        SCOPED_TRACE ("nothing running: the last-resort context writes to the debug output");
        // The capture must exist before the first report, or that line would be missing from the
        // list compared below.
        const ScopedDebugOutputCapture debugOutput;
        auto& context = getCurrentExecutionContext();
        context.error ("lost?");
        context.warning ("careful");
        context.information ("fyi");
        EXPECT_EQ (debugOutput.getLines(), juce::StringArray ({ "Error: lost?", "Warning: careful", "Information: fyi" }));
        EXPECT_EQ (getCurrentService(), nullptr);
    }

    Service outer ("outer"), inner ("inner");

    {
        const Service::ScopedCurrent current (&outer);
        EXPECT_EQ (&getCurrentExecutionContext(), &outer.getExecutionContext());
        EXPECT_EQ (Service::getCurrent(), &outer);
        EXPECT_EQ (getCurrentService(), nullptr);       // no program: no current service

        {
            // Nesting replaces the current service for this block; the end of the block must bring
            // back outer, not clear the association.
            const Service::ScopedCurrent nested (&inner);
            EXPECT_EQ (&getCurrentExecutionContext(), &inner.getExecutionContext());
        }

        EXPECT_EQ (Service::getCurrent(), &outer);

        // The association belongs to the calling thread only.
        Service* seenOnOtherThread = &inner;
        // The variable starts as &inner, so null can only come from the other thread's assignment.
        // join() completes before the value is read, so the two threads do not race.
        std::thread ([&] { seenOnOtherThread = Service::getCurrent(); }).join();
        EXPECT_EQ (seenOnOtherThread, nullptr);
    }

    EXPECT_EQ (Service::getCurrent(), nullptr);

    {
        // With a program but no current service, the context falls back to the program's own,
        // while getCurrentService() still gives null.
        Program program ("test");
        EXPECT_EQ (&getCurrentExecutionContext(), &program.getExecutionContext());
        EXPECT_EQ (getCurrentService(), nullptr);

        // The service of the thread takes precedence over the program. getCurrentService() now
        // returns outer, where the same association without a program gave null above.
        const Service::ScopedCurrent current (&outer);
        EXPECT_EQ (getCurrentService(), &outer);
        EXPECT_EQ (&getCurrentExecutionContext(), &outer.getExecutionContext());
    }
}

TEST (NetworkService, ServiceIsANamedUncountedObjectMarkedWithFlag0x20)
{
    Service service ("launcher");
    EXPECT_EQ (service.name.get(), "launcher");
    EXPECT_EQ (service.name.getParent(), &service);
    EXPECT_TRUE (service.hasFlag (0x20));
    EXPECT_FALSE (service.hasFlag (Object::defaultInstance));
    EXPECT_TRUE (service.isVariable());
}

//==============================================================================
class RecordingProgram : public Program
{
public:
    RecordingProgram() : Program ("recording") {}

    juce::StringArray calls;

protected:
    void registerLibraries (TopLevelLibrary& topLevel) override
    {
        // The lookup runs before the library is added, so "no" shows that TestValue was not left
        // registered by an earlier test.
        calls.add ("register, TestValue known before: " + juce::String (findClass ("TestValue") != nullptr ? "yes" : "no"));
        topLevel.addLibrary (std::make_unique<TestClassesLibrary>());
    }

    void unregisterLibraries (TopLevelLibrary& topLevel) override
    {
        calls.add ("unregister");
        // The library was moved into topLevel at registration, so it is removed by name, as no
        // pointer to it was kept.
        topLevel.removeLibrary ("TestClasses");
    }
};

TEST (ApplicationProgram, OneInstanceStartsAndStopsTheObjectModelWithItsLibraries)
{
    EXPECT_FALSE (Program::hasInstance());

    {
        RecordingProgram program;
        EXPECT_TRUE (Program::hasInstance());
        EXPECT_EQ (Program::getInstance(), &program);

        juce::StringArray sections;
        // Attached before startObjectModel() so that the section opened around the loading of the
        // libraries is recorded.
        program.getExecutionContext().addView (std::make_unique<RecordingView> (sections, ""));

        program.startObjectModel();
        EXPECT_NE (findClass ("TestValue"), nullptr);
        EXPECT_NE (findClass ("Object"), nullptr);
        EXPECT_EQ (sections, juce::StringArray ({ "enter Load Libraries", "leave" }));

        program.stopObjectModel();
        EXPECT_EQ (TopLevelLibrary::getInstanceWithoutCreating(), nullptr);
        EXPECT_EQ (program.calls, juce::StringArray ({ "register, TestValue known before: no", "unregister" }));

        program.stopObjectModel();                      // a second stop does nothing
        // The two calls are the one registration and the one unregistration; a repeated stop must
        // not run the hook again.
        EXPECT_EQ (program.calls.size(), 2);
    }

    EXPECT_FALSE (Program::hasInstance());
    EXPECT_EQ (Program::getInstance(), nullptr);
}

} // namespace
} // namespace zek::test
