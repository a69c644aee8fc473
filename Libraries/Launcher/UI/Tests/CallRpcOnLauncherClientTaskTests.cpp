/*
 * Drives CallRpcOnLauncherClientTask one update() at a time against console.alpha, whose launcher
 * answers, and console.beta, where the call fails. The first update initialises the task, the next
 * sends the call, and later ones look for the answer, so the tests run the console's loop and
 * update the task until isAwaitingAnswer() turns false. PickedAnswerCall lets a test choose the
 * answer and its delay, and its shared counter, performed, tells how many calls were really
 * carried out.
 */
#include "Launcher/LauncherRemoteCalls.h"
#include "Launcher/SoftwareVersionText.h"
#include "Launcher/UI/CallRpcOnLauncherClientTask.h"
#include "Launcher/UI/Tests/RemoteCallTestSupport.h"

#include <functional>

namespace launcher
{
namespace
{
using uitest::PickedAnswerCall;

class CallRpcTaskTest : public uitest::RemoteCallTest
{
protected:
    // Returns a new call with its version already parsed from text; the task that receives it
    // deletes it on ending, so the caller must not.
    StartApplicationRemoteCall* makeStart()
    {
        auto* call = new StartApplicationRemoteCall();
        parseVersionText ("Palvo-9.1-9.1.8.abcdef", call->version);
        return call;
    }
};

TEST_F (CallRpcTaskTest, StartsOnEachClientInTurnAndReportsTheDeadOne)
{
    {
        CallRpcOnLauncherClientTask task (makeStart(), *select ({ &console.alpha }), "Start application");
        EXPECT_EQ (task.name.get(), "Start application on 1 clients");

        const auto shown = runTask (task);
        EXPECT_EQ (task.state.getValue(), zek::TaskState::terminated);
        // Nothing failed, so the closing step leaves the client's own line as the last status.
        EXPECT_EQ (shown[shown.size() - 1], "success: Start application on " + alphaLabel + "[1/1]") << shown.joinIntoString ("\n");
        EXPECT_EQ (task.progression.getValue(), 1.0);
        EXPECT_TRUE (task.failureReport.isEmpty());
    }

    // The launcher took the call: it starts the version in a task of its own, which the mirror shows.
    ASSERT_TRUE (runConsoleUntil ([this] { return console.alpha.getProgramLauncher()->tasks.getNumElements() >= 1; }));

    CallRpcOnLauncherClientTask task (new PickedAnswerCall (PickedAnswerCall::success, {}), *select ({ &console.alpha, &console.beta }),
                                      "Start application");
    EXPECT_EQ (task.name.get(), "Start application on 2 clients");

    // Initialisation, one step per client (progression before the call), the closing step.
    task.update();
    // Initialising calls nobody: the status is a success with an empty message.
    EXPECT_EQ (task.state.getValue(), zek::TaskState::running);
    EXPECT_EQ (describe (task.status), "success: ");

    // The call goes out; a later update takes its answer.
    task.update();
    // Progression is the share of clients dealt with before the current one: 0 of 2 here, 1 of 2
    // (0.5) at the second client, and 1.0 only after the closing step.
    EXPECT_EQ (task.progression.getValue(), 0.0);
    // The condition updates the task itself, because an answer that has arrived is taken only by
    // an update.
    ASSERT_TRUE (runConsoleUntil ([&] { task.update(); return ! task.isAwaitingAnswer(); }));
    EXPECT_EQ (describe (task.status), "success: Start application on " + alphaLabel + "[1/2]");

    // The dead client fails within this single update, with no wait for an answer. The task is
    // still running afterwards, although no client is left, because closing takes an update of its
    // own.
    task.update();
    const auto deadLine = "Failed to Start application on " + deadAddress + " (Host seems deconnected !) [2/2]";
    EXPECT_EQ (describe (task.status), "error: " + deadLine);
    EXPECT_EQ (task.progression.getValue(), 0.5);
    EXPECT_EQ (task.state.getValue(), zek::TaskState::running);

    task.update();
    EXPECT_EQ (task.state.getValue(), zek::TaskState::terminated);
    // The closing status is the collected report, in which each line ends with a line break. The
    // success on alpha is not part of it.
    EXPECT_EQ (describe (task.status), "error: " + deadLine + "\n");
    EXPECT_EQ (task.progression.getValue(), 1.0);
    // Only alpha's launcher carried out a picked call; the first task's call was of another class
    // and does not count here.
    EXPECT_EQ (PickedAnswerCall::performed.load(), 1);
}

TEST_F (CallRpcTaskTest, EachAnswerGivesItsLineAndOnlyFailuresAndWarningsAreCollected)
{
    // One answer of the launcher and the two statuses it must lead to: stepShows once the answer
    // is taken, endShows after the closing step.
    struct Row
    {
        int kind;
        const char* text;
        juce::String stepShows, endShows;
    };

    // Successful rows share this line: the answer's text is not shown, and an answer of another
    // object counts as success too.
    const auto done = "success: Pick on " + alphaLabel + "[1/1]";
    // A warning is shown as a warning by its own step, but it enters the report, and a task with a
    // report closes with an error status.
    const Row rows[] =
    {
        { PickedAnswerCall::success,     "all fine", done, done },
        { PickedAnswerCall::success,     "",         done, done },
        { PickedAnswerCall::otherObject, "a text",   done, done },
        { PickedAnswerCall::warning,     "disk almost full",
          "warning: Warning when Pick on " + alphaLabel + ": disk almost full",
          "error: Warning when Pick on " + alphaLabel + ": disk almost full\n" },
        { PickedAnswerCall::error,       "could not launch",
          "error: Failed to Pick on " + alphaLabel + ": could not launch",
          "error: Failed to Pick on " + alphaLabel + ": could not launch\n" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.stepShows.toStdString());
        CallRpcOnLauncherClientTask task (new PickedAnswerCall (row.kind, row.text), *select ({ &console.alpha }), "Pick");
        const auto shown = runTask (task);

        // The three statuses are those of the initialisation, the client and the closing step. The
        // closing one is listed even where it repeats the client's.
        ASSERT_EQ (shown.size(), 3) << shown.joinIntoString ("\n");
        EXPECT_EQ (shown[1], row.stepShows);
        EXPECT_EQ (shown[2], row.endShows);
    }
}

TEST_F (CallRpcTaskTest, ATaskWithoutCallOrClientsEndsAtOnceAndCallsNobody)
{
    struct Row { bool withCall, withClients; const char* error; };
    // With both missing, the call is the one reported, so it is checked before the clients.
    const Row rows[] =
    {
        { false, true,  "No remote call submitted !" },
        { true,  false, "No clients submitted !" },
        { false, false, "No remote call submitted !" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.error);
        auto clients = row.withClients ? select ({ &console.alpha }) : select ({});
        CallRpcOnLauncherClientTask task (row.withCall ? new PickedAnswerCall (PickedAnswerCall::success, {}) : nullptr,
                                          *clients, "Pick");
        EXPECT_EQ (task.name.get(), juce::String ("Pick on ") + (row.withClients ? "1" : "0") + " clients");

        // One update is enough: the refusal comes from the initialisation, before any client step.
        task.update();
        EXPECT_EQ (task.state.getValue(), zek::TaskState::terminated);
        EXPECT_EQ (describe (task.status), juce::String ("error: ") + row.error);
        EXPECT_EQ (task.progressionString.get(), juce::String ("Error: ") + row.error);
    }

    // Made by class name, as a description would: no call, so the same refusal.
    auto* made = dynamic_cast<zek::Task*> (zek::findClass ("CallRpcOnLauncherClientTask")->createObject());
    ASSERT_NE (made, nullptr);
    made->update();
    EXPECT_EQ (describe (made->status), "error: No remote call submitted !");
    made->destroy();

    // This covers the row that had a call but no clients as well.
    EXPECT_EQ (PickedAnswerCall::performed.load(), 0);
}

TEST_F (CallRpcTaskTest, AnEndedTaskLetsItsCallGoWhateverTheEnd)
{
    // An upload's call holds the whole file, and the ended task stays in the console's list: the
    // call must not stay with it.
    enum class End { done, failed, refused, canceled };
    // The end each row must reach follows from its clients: alpha answers, beta fails, and an
    // empty list is refused.
    struct Row { const char* what; End end; std::initializer_list<LauncherClient*> clients; };
    const Row rows[] =
    {
        { "done",     End::done,     { &console.alpha } },
        { "failed",   End::failed,   { &console.beta } },
        { "refused",  End::refused,  {} },
        { "canceled", End::canceled, { &console.alpha } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // The canceled row delays its answer by 500 ms, so that the call is still out when the
        // cancel is requested.
        auto* call = new PickedAnswerCall (PickedAnswerCall::success, {}, row.end == End::canceled ? 500 : 0);
        // A weak pointer observes the call without keeping it alive, so it turns null once the
        // task has deleted it.
        const zek::WeakPointer<zek::RemoteCall> watched (call);
        CallRpcOnLauncherClientTask task (call, *select (row.clients), "Upload");

        if (row.end == End::canceled)
        {
            // The first update initialises and the second sends the call.
            task.update();
            task.update();
            ASSERT_TRUE (task.isAwaitingAnswer());
            EXPECT_NE (watched.getCachedTarget(), nullptr) << "kept while it is being made";
            task.requestCancel();
            // The cancel takes effect in the next update, which ends the task without waiting for
            // the answer.
            task.update();
        }
        else
        {
            runTask (task);
        }

        EXPECT_EQ (task.state.getValue(), zek::TaskState::terminated);
        EXPECT_EQ (task.remoteCall.get(), nullptr);
        EXPECT_EQ (watched.getCachedTarget(), nullptr) << "the call was deleted";
        // A canceled task is no error; only the failed and the refused ends are.
        EXPECT_EQ (task.status.isError(), row.end == End::failed || row.end == End::refused) << task.status.getMessage();
    }
}

TEST_F (CallRpcTaskTest, AStepSendsTheCallAndReturnsAtOnceTheAnswerIsTakenByALaterStep)
{
    // The same client twice, a launcher that takes 400 ms to answer each.
    CallRpcOnLauncherClientTask task (new PickedAnswerCall (PickedAnswerCall::success, {}, 400),
                                      *select ({ &console.alpha, &console.alpha }), "Pick");
    task.update();      // initialisation
    ASSERT_EQ (task.state.getValue(), zek::TaskState::running);

    const auto before = juce::Time::getMillisecondCounter();
    task.update();
    // The launcher needs 400 ms, so a step that waited for it could not stay under 300.
    EXPECT_LT (juce::Time::getMillisecondCounter() - before, 300u) << "the step waited for the launcher";
    EXPECT_TRUE (task.isAwaitingAnswer());
    EXPECT_FALSE (console.isInsideModalLoop());
    EXPECT_EQ (describe (task.status), "success: ");

    // Further updates before the answer call nobody else and change nothing.
    for (int i = 0; i < 5; ++i)
        task.update();

    // The index moves on when the call is sent, not when it is answered: it is already 1 while the
    // first client's answer is pending.
    EXPECT_EQ (task.nextClientIndex, 1u);
    EXPECT_TRUE (task.isAwaitingAnswer());

    ASSERT_TRUE (runConsoleUntil ([&] { task.update(); return ! task.isAwaitingAnswer(); }));
    EXPECT_EQ (PickedAnswerCall::performed.load(), 1);
    EXPECT_EQ (describe (task.status), "success: Pick on " + alphaLabel + "[1/2]");

    runTask (task);
    // A client selected twice is called twice; the list is not reduced to distinct clients.
    EXPECT_EQ (PickedAnswerCall::performed.load(), 2);
    EXPECT_EQ (describe (task.status), "success: Pick on " + alphaLabel + "[2/2]");
    EXPECT_EQ (task.state.getValue(), zek::TaskState::terminated);
}

TEST_F (CallRpcTaskTest, ACallWithoutAnswerFailsNamingTheMachine)
{
    struct Row
    {
        const char* what;
        // Runs once the call is out and before the wait for the outcome begins.
        std::function<void (CallRpcOnLauncherClientTask&)> meanwhile;
        juce::String line;
    };

    const Row rows[] =
    {
        { "time-out", [] (CallRpcOnLauncherClientTask&) {},
          "Failed to Pick on " + alphaLabel + ": no answer within 0.3 s: whether it was done is not known [1/1]" },
        // The launcher stops announcing itself (hung): its state turns dead before the time-out.
        { "silent launcher", [this] (CallRpcOnLauncherClientTask&)
          {
              console.alpha.setClock ([] { return juce::Time::currentTimeMillis() + 60000; });
              console.alpha.update (console.getExecutionContext());
          },
          "Failed to Pick on " + alphaLabel + ": the launcher stopped answering [1/1]" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // The answer takes 3000 ms, longer than either row may wait, so it cannot be what ends the
        // wait.
        CallRpcOnLauncherClientTask task (new PickedAnswerCall (PickedAnswerCall::success, {}, 3000),
                                          *select ({ &console.alpha }), "Pick");
        // 300 ms gives the "0.3 s" of the first row's line. The other row gets 30 s, so that only
        // the launcher's dead state can end its wait.
        task.answerTimeOutMs = juce::String (row.what) == "time-out" ? 300 : 30000;
        task.update();
        task.update();
        ASSERT_TRUE (task.isAwaitingAnswer());
        row.meanwhile (task);

        const auto before = juce::Time::getMillisecondCounter();
        EXPECT_TRUE (console.waitUntil ("the outcome", [&] { task.update(); return ! task.isAwaitingAnswer(); }, 2000));
        // Staying below 1500 ms shows that the outcome came well before the 3000 ms answer.
        EXPECT_LT (juce::Time::getMillisecondCounter() - before, 1500u);
        EXPECT_EQ (describe (task.status), "error: " + row.line);

        task.update();
        EXPECT_EQ (task.state.getValue(), zek::TaskState::terminated);
        EXPECT_EQ (describe (task.status), "error: " + row.line + "\n");

        // The late answer finds nobody waiting, and the launcher stays usable.
        console.alpha.setClock ([] { return juce::Time::currentTimeMillis(); });
        // Waiting for the late call to be carried out keeps it from raising the counter during the
        // next row.
        ASSERT_TRUE (runConsoleUntil ([] { return PickedAnswerCall::performed.load() >= 1; }));
        // Without this reset the next row would find the counter at 1 and not wait for its own
        // late call.
        PickedAnswerCall::performed = 0;
    }
}

TEST_F (CallRpcTaskTest, AClientDeletedBeforeItsTurnLeavesTheCount)
{
    auto* extra = new LauncherClient();
    extra->setParent (&console);
    extra->alivePacketInitialAddress.host.setValue ("127.0.0.4", zek::Notify::no);

    CallRpcOnLauncherClientTask task (new PickedAnswerCall (PickedAnswerCall::success, {}), *select ({ &console.alpha, extra }), "Pick");
    EXPECT_EQ (task.name.get(), "Pick on 2 clients");
    task.update();
    task.update();
    ASSERT_TRUE (runConsoleUntil ([&] { task.update(); return ! task.isAwaitingAnswer(); }));
    EXPECT_EQ (describe (task.status), "success: Pick on " + alphaLabel + "[1/2]");

    // Deleted after alpha's answer and before its own turn: the next index is 1 and one client
    // remains, so nobody is left to call.
    extra->destroy();
    task.update();
    // n is now 1: the task ends at once, the name keeps the count it was made with.
    EXPECT_EQ (task.state.getValue(), zek::TaskState::terminated);
    // The deleted client is not reported as a failure, so alpha's line, with the count of its
    // time, stays the status.
    EXPECT_EQ (describe (task.status), "success: Pick on " + alphaLabel + "[1/2]");
    EXPECT_EQ (task.name.get(), "Pick on 2 clients");
}

} // namespace
} // namespace launcher
