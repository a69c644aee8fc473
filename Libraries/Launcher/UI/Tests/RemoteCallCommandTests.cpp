/*
 * Runs remote call commands against the launcher that the fixture starts in this process and
 * checks what reaches the user. Each test builds a command from a call with a chosen answer and a
 * target message processor, runs it, and compares the lines that a recording view collected. Since
 * launcher and test share one process, the static counter in the call also shows whether it was
 * really performed. The fixture resets that counter for each test, so expected counts start from
 * zero.
 */
#include "Launcher/UI/RemoteCallCommand.h"
#include "Launcher/UI/Tests/RemoteCallTestSupport.h"
#include "Zek/Network/Tests/ServiceTestSupport.h"

namespace launcher
{
namespace
{
using uitest::PickedAnswerCall;
using zek::servicetest::Recorder;
using zek::servicetest::RecordingView;

/** Refuses to send, and notes the call it was asked about. */
class RefusingRemoteCallCommand : public RemoteCallCommand
{
public:
    using RemoteCallCommand::RemoteCallCommand;

    bool prepareRemoteCall (zek::RemoteCall& call) override
    {
        asked = &call;
        return false;
    }

    // Kept only for comparing addresses; the test does not own the call through it.
    zek::RemoteCall* asked = nullptr;
};

class RemoteCallCommandTest : public uitest::RemoteCallTest
{
protected:
    RemoteCallCommandTest()
    {
        context.addView (std::make_unique<RecordingView> (recorder));
    }

    /** Runs the command and gives what it reported in that run: its errors, warnings and information, without
        the lines every command run writes. */
    juce::StringArray run (RemoteCallCommand& command)
    {
        // The recorder keeps the lines of earlier runs, so only those from this index on belong to
        // the present run.
        const auto before = recorder.getLines().size();
        command.run (context);
        juce::StringArray reported;
        const auto lines = recorder.getLines();

        for (int i = before; i < lines.size(); ++i)
            if (const auto& line = lines[i]; (line.startsWith ("error ") || line.startsWith ("warning ") || line.startsWith ("info "))
                  && ! line.startsWith ("info Command class:"))
                reported.add (line);

        return reported;
    }

    // Declared before context, so that the context and the view it owns are destroyed while the
    // recorder still exists.
    Recorder recorder;
    zek::ExecutionContext context;
};

TEST_F (RemoteCallCommandTest, ReportsTheAnswerByItsState)
{
    // A null reported means that the run must report nothing, as for a success without text or an
    // answer that is no status.
    struct Row { int kind; const char* text; const char* reported; };
    const Row rows[] =
    {
        { PickedAnswerCall::error,       "could not launch",   "error could not launch" },
        { PickedAnswerCall::warning,     "seems not installed", "warning seems not installed" },
        { PickedAnswerCall::success,     "version selected",   "info version selected" },
        { PickedAnswerCall::success,     "",                   nullptr },
        { PickedAnswerCall::otherObject, "not a status",       nullptr },
    };

    int calls = 0;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        RemoteCallCommand command (new PickedAnswerCall (row.kind, row.text), console.alpha.getMessageProcessor(), "Pick");
        EXPECT_EQ (command.getCaption(), "Pick");

        const auto reported = run (command);
        // Grows by exactly one per row, from 1 to 5, so a call sent twice or not at all fails
        // here.
        EXPECT_EQ (PickedAnswerCall::performed.load(), ++calls);
        EXPECT_EQ (reported, row.reported != nullptr ? juce::StringArray (row.reported) : juce::StringArray())
            << reported.joinIntoString ("\n");
        // The command keeps its call: it can be run again.
        EXPECT_NE (command.remoteCall.get(), nullptr);
    }
}

TEST_F (RemoteCallCommandTest, WithoutTargetOrCallItSaysSoAndSendsNothing)
{
    {
        RemoteCallCommand command (new PickedAnswerCall (PickedAnswerCall::success, "x"), nullptr, "Pick");
        EXPECT_EQ (run (command), juce::StringArray ("error No target to send the remote call."));
    }

    {
        RemoteCallCommand command (nullptr, console.alpha.getMessageProcessor(), "Pick");
        EXPECT_EQ (run (command), juce::StringArray ("error No remote call object specified."));
    }

    {
        // Made by class name: neither.
        auto* made = dynamic_cast<RemoteCallCommand*> (zek::findClass ("RemoteCallCommand")->createObject());
        ASSERT_NE (made, nullptr);
        // Target and call are both absent, yet only the target's error is expected: the target is
        // checked first.
        EXPECT_EQ (run (*made), juce::StringArray ("error No target to send the remote call."));
        made->destroy();
    }

    {
        // A command that declines in prepareRemoteCall sends nothing and reports nothing.
        auto* call = new PickedAnswerCall (PickedAnswerCall::error, "refused");
        RefusingRemoteCallCommand command (call, console.alpha.getMessageProcessor(), "Pick");
        // Had the call been sent, its answer would show up here as "error refused".
        EXPECT_TRUE (run (command).isEmpty());
        EXPECT_EQ (command.asked, call);
    }

    // Covers all four blocks above, as the counter is not reset between them.
    EXPECT_EQ (PickedAnswerCall::performed.load(), 0);
}

TEST_F (RemoteCallCommandTest, WaitsForTheAnswerInsideAModalLoop)
{
    RemoteCallCommand command (new PickedAnswerCall (PickedAnswerCall::success, "done", 150), console.alpha.getMessageProcessor(), "Pick");
    // Drops the updates noted while the fixture connected alpha, which ran outside a modal loop
    // and would fail the check below.
    console.updatesInsideModalLoop.clear();

    EXPECT_EQ (run (command), juce::StringArray ("info done"));

    // Needed because all_of is true for an empty range; the 150 ms delay gives the console time to
    // update during the wait.
    ASSERT_FALSE (console.updatesInsideModalLoop.empty());
    EXPECT_TRUE (std::all_of (console.updatesInsideModalLoop.begin(), console.updatesInsideModalLoop.end(), [] (bool b) { return b; }));
    EXPECT_FALSE (console.isInsideModalLoop());
}

} // namespace
} // namespace launcher
