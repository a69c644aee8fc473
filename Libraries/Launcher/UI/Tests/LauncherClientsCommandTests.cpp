/*
 * Runs the launcher client commands directly, without a menu, and follows each from its question
 * or file choice to the task it adds and the answer of the machines called. A command contacts no
 * machine itself: it appends a task to uiTasks, and repeated calls of update move that task on
 * through reading a file, calling each client and reporting. Of the two clients used, alpha has a
 * launcher that answers, while Beta's address is dead. The file chooser and the size limit are
 * replaced for a stretch of code, so a command must run while its replacement is in force.
 */
#include "Flox/Core/FloxExecutionContext.h"
#include "Flox/Core/Tests/AlertBoxTestSupport.h"
#include "Launcher/LauncherRemoteCalls.h"
#include "Launcher/UI/CallRpcOnLauncherClientTask.h"
#include "Launcher/UI/InstallVersionFromLocalFileCommand.h"
#include "Launcher/UI/LaunchCustomCommand.h"
#include "Launcher/UI/LocalFileChooser.h"
#include "Launcher/UI/PushConfigurationsFromLocalZipFileCommand.h"
#include "Launcher/UI/SimpleLaunchRPCTaskCommand.h"
#include "Launcher/UI/Tests/RemoteCallTestSupport.h"
#include "Zek/Network/Tests/ServiceTestSupport.h"

namespace launcher
{
namespace
{
using flox::test::AlertBoxAnswerer;
using uitest::PickedAnswerCall;

/** Runs commands with their boxes answered by clicks. */
class LauncherClientsCommandTest : public uitest::ClientCommandTest
{
protected:
    /** Runs command in the UI context with the boxes answered by these clicks in turn (any further
        box dismissed); gives the boxes that came up. */
    std::vector<AlertBoxAnswerer::Box> run (flox::ObjectCommand& command, const juce::StringArray& clicks = {})
    {
        return runAnswering (command, AlertBoxAnswerer::clicks (clicks));
    }
};

// Follows one command through refusal, acceptance and the run of its task, then repeats it without
// the confirmation flag. With one live machine and one dead one, a single run shows both an
// answered and a failed call.
TEST_F (LauncherClientsCommandTest, AConfirmedSimpleCommandAsksWithTheMachinesAndOnlyYesMakesTheCall)
{
    auto* callClass = zek::findClass ("PickedAnswerCall");
    const auto clients = select ({ &console.alpha, &console.beta });

    {
        // The command lives in this block only, while its task is run after the block. The task
        // must therefore hold all it needs, the clients included.
        SimpleLaunchRPCTaskCommand command (*clients, &uiTasks, "Kill Application", callClass, 1);
        EXPECT_EQ (command.getCaption(), "Kill Application");

        const auto boxes = run (command, { "No" });
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_TRUE (boxes[0].description.contains ("Are you really sure you want to launch non cancelable command "
                                                    "\"Kill Application\" on following machine(s):\n"
                                                    + alphaName + "\nBeta\n")) << boxes[0].description;
        EXPECT_EQ (boxes[0].buttons, juce::StringArray ("Yes", "No"));
        EXPECT_TRUE (boxes[0].question);
        EXPECT_EQ (uiTasks.getNumElements(), 0);
        // Not even a call object was made after "No", so the call is created once the question is
        // accepted and not before.
        EXPECT_EQ (PickedAnswerCall::made.load(), 0);

        EXPECT_EQ (run (command, { "Yes" }).size(), 1u);
        ASSERT_EQ (uiTasks.getNumElements(), 1);
    }

    // The task calls both machines in the selection's order: alpha answers, Beta is dead.
    auto* task = getTask (0);
    ASSERT_NE (task, nullptr);
    EXPECT_EQ (task->name.get(), "Kill Application on 2 clients");
    EXPECT_NE (dynamic_cast<PickedAnswerCall*> (task->remoteCall.get()), nullptr);
    // A plain call has no file behind it, so the task's related file stays empty.
    EXPECT_TRUE (task->relatedFile.getFile() == juce::File());
    runTask (*task);
    // One call was carried out although the task as a whole ends in error: the failure of Beta,
    // second of two, does not take back what alpha already did.
    EXPECT_EQ (PickedAnswerCall::performed.load(), 1);
    EXPECT_EQ (describe (task->status), "error: Failed to Kill Application on " + deadAddress + " (Host seems deconnected !) [2/2]\n");

    // Without the flag nothing is asked.
    SimpleLaunchRPCTaskCommand unasked (*clients, &uiTasks, "Restart", callClass, 0);
    // The last constructor argument is 0 here where it was 1 above, and the task is added without
    // any box.
    EXPECT_TRUE (run (unasked).empty());
    ASSERT_EQ (uiTasks.getNumElements(), 2);
    EXPECT_EQ (getTask (1)->name.get(), "Restart on 2 clients");
}

// Each command lacks one thing it needs: the task list, the clients or a usable call class. It
// must then give up quietly, with no question, no file chooser, no task and no error.
TEST_F (LauncherClientsCommandTest, ClientCommandsWithoutTaskListClientsOrCallClassDoNothing)
{
    auto* callClass = zek::findClass ("PickedAnswerCall");
    // If this class were not found, the lookup below would give null and the case of a class that
    // is no remote call would silently become the case of no class.
    ASSERT_NE (zek::findClass ("SoftwareVersion"), nullptr);
    const auto clients = select ({ &console.alpha });
    const auto none = select ({});

    // The first three ask for confirmation, so an empty list of boxes shows that the missing part
    // is noticed before the user is bothered.
    SimpleLaunchRPCTaskCommand withoutList (*clients, nullptr, "Kill Application", callClass, 1);
    SimpleLaunchRPCTaskCommand withoutClients (*none, &uiTasks, "Kill Application", callClass, 1);
    SimpleLaunchRPCTaskCommand withoutClass (*clients, &uiTasks, "Kill Application", nullptr, 1);
    // Its flag is 0, so the absence of a box says nothing here. What counts for this one is that
    // the task list stays empty.
    SimpleLaunchRPCTaskCommand ofAClassThatIsNoCall (*clients, &uiTasks, "Kill Application", zek::findClass ("SoftwareVersion"), 0);
    LaunchCustomCommand customWithoutClients (*none, &uiTasks, "backup");
    InstallVersionFromLocalFileCommand installWithoutList (*clients, nullptr);
    PushConfigurationsFromLocalZipFileCommand pushWithoutClients (*none, &uiTasks);

    int chooserAsked = 0;
    // Counts how often a file is asked for. The install and push commands below must stop before
    // they get that far.
    const ScopedLocalFileChooser chooser ([&] (const juce::String&, const juce::String&) { ++chooserAsked; return juce::File(); });

    // The element type is written out because the pointers are of different command types, from
    // which a plain braced list could not deduce one.
    for (flox::ObjectCommand* command : std::initializer_list<flox::ObjectCommand*> { &withoutList, &withoutClients, &withoutClass,
                                                                                      &ofAClassThatIsNoCall, &customWithoutClients,
                                                                                      &installWithoutList, &pushWithoutClients })
        EXPECT_TRUE (run (*command).empty()) << command->getCaption();

    EXPECT_EQ (uiTasks.getNumElements(), 0);
    EXPECT_EQ (chooserAsked, 0);
    EXPECT_TRUE (getErrors().isEmpty()) << getErrors().joinIntoString ("\n");
}

// The command's name travels inside the call and shows in the caption, but the task is named
// without it. The test stops after alpha's answer and leaves Beta uncalled.
TEST_F (LauncherClientsCommandTest, ACustomCommandAsksNothingAndRunsOnEveryMachine)
{
    const auto clients = select ({ &console.alpha, &console.beta });
    LaunchCustomCommand command (*clients, &uiTasks, "backup");
    EXPECT_EQ (command.getCaption(), "Launch custom command \"backup\"");

    EXPECT_TRUE (run (command).empty());
    ASSERT_EQ (uiTasks.getNumElements(), 1);

    auto* task = getTask (0);
    EXPECT_EQ (task->name.get(), "Launch custom command on 2 clients");
    auto* call = dynamic_cast<StartCustomCommandRemoteCall*> (task->remoteCall.get());
    ASSERT_NE (call, nullptr);
    EXPECT_EQ (call->commandName.get(), "backup");

    // alpha's launcher accepts it (an unknown name makes a task there that fails).
    task->update();
    task->update();
    // Updates until no answer is awaited any more, which is the point between the two machines.
    // That is why the status reads [1/2] and is a success, although Beta would fail next.
    ASSERT_TRUE (runConsoleUntil ([&] { task->update(); return ! task->isAwaitingAnswer(); }));
    EXPECT_EQ (describe (task->status), "success: Launch custom command on " + alphaLabel + "[1/2]");
}

// Goes through the ways a file choice can come to nothing: nothing chosen, a name without a
// version, an empty file and a missing one. Each ends without a task, and all but the first report
// exactly one error.
TEST_F (LauncherClientsCommandTest, FileCommandsAskForTheirFileAndReportWhyOneCannotBeSent)
{
    const auto clients = select ({ &console.alpha });
    InstallVersionFromLocalFileCommand install (*clients, &uiTasks);
    PushConfigurationsFromLocalZipFileCommand push (*clients, &uiTasks);
    EXPECT_EQ (install.getCaption(), "Install a version from local file");
    EXPECT_EQ (push.getCaption(), "Push Configurations from a local zip file");
    // The caption is filled while the name is still empty, since no file has been chosen yet.
    EXPECT_TRUE (install.name.get().isEmpty());
    EXPECT_TRUE (push.name.get().isEmpty());

    test::TemporaryFolder local;
    // This file has content, so its name is the one reason left to refuse it. The next file is the
    // opposite, with a proper name and zero bytes.
    local.get().getChildFile ("my-install.zip").replaceWithText ("renamed");
    local.get().getChildFile ("Palvo-9.1-9.1.9.abcdef.zip").create();

    // The chooser below captures both variables by reference: it reads chosen at the moment it is
    // asked, so each row sets it before its command runs, and asked collects the questions of all
    // rows.
    juce::File chosen;
    juce::StringArray asked;
    const ScopedLocalFileChooser chooser ([&] (const juce::String& title, const juce::String& patterns)
    {
        asked.add (title + " | " + patterns);
        return chosen;
    });

    struct Row { flox::ObjectCommand& command; const char* fileName; juce::String error; };
    const auto missing = local.get().getChildFile ("gone.zip");
    // A null file name stands for a choice that was given up, and an empty error means that none
    // may be reported.
    const Row rows[] =
    {
        { install, nullptr, {} },
        { install, "my-install.zip",
          "Unable to find the software version using the filename (my-install), please don't rename the install file." },
        { install, "Palvo-9.1-9.1.9.abcdef.zip", local.get().getChildFile ("Palvo-9.1-9.1.9.abcdef.zip").getFullPathName() + " is empty" },
        { push,    nullptr, {} },
        { push,    "gone.zip", missing.getFullPathName() + " doesn't exists." },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.fileName != nullptr ? row.fileName : "nothing chosen");
        chosen = row.fileName != nullptr ? local.get().getChildFile (row.fileName) : juce::File();
        // Errors add up over the rows, so each row compares the count before and after its run
        // instead of expecting a fixed number.
        const auto errorsBefore = getErrors().size();

        // Each error also shows its box: dismissed.
        run (row.command);

        const auto errors = getErrors();
        EXPECT_EQ (errors.size() - errorsBefore, row.error.isEmpty() ? 0 : 1) << errors.joinIntoString ("\n");

        if (row.error.isNotEmpty())
            EXPECT_EQ (errors[errors.size() - 1], row.error);
    }

    EXPECT_EQ (uiTasks.getNumElements(), 0);
    // Five rows give five questions, three for install files and two for configurations. Each run
    // asks exactly once, also when nothing is chosen, and a refused file does not make the chooser
    // come back.
    EXPECT_EQ (asked, juce::StringArray ("Select a palvo install file (zip) | *-*-*.*.*.*.zip;", "Select a palvo install file (zip) | *-*-*.*.*.*.zip;",
                                         "Select a palvo install file (zip) | *-*-*.*.*.*.zip;", "Select configurations zip file | *.zip",
                                         "Select configurations zip file | *.zip"));
}

// Takes two good files through their commands, then looks at the tasks at three moments: before
// they start, right after the content is read, and for the install file after the launcher has
// answered.
TEST_F (LauncherClientsCommandTest, AnInstallFileIsUploadedToTheLauncherUnderItsName)
{
    test::TemporaryFolder local;
    const auto file = local.get().getChildFile ("Palvo-9.1-9.1.9.abcdef.zip");
    file.replaceWithText ("install file bytes");
    const auto configurations = local.get().getChildFile ("show confs.zip");
    configurations.replaceWithText ("zip bytes");

    const auto clients = select ({ &console.alpha });
    InstallVersionFromLocalFileCommand install (*clients, &uiTasks);
    PushConfigurationsFromLocalZipFileCommand push (*clients, &uiTasks);

    {
        // Each chooser is confined to its own block, so the install command gets the install file
        // and the push command the configurations.
        const ScopedLocalFileChooser chooser ([&] (const juce::String&, const juce::String&) { return file; });
        run (install);
    }
    {
        const ScopedLocalFileChooser chooser ([&] (const juce::String&, const juce::String&) { return configurations; });
        run (push);
    }

    EXPECT_TRUE (getErrors().isEmpty()) << getErrors().joinIntoString ("\n");
    ASSERT_EQ (uiTasks.getNumElements(), 2);
    EXPECT_EQ (getTask (0)->name.get(), "Upload Palvo-9.1-9.1.9.abcdef.zip on 1 clients");
    EXPECT_EQ (getTask (1)->name.get(), "Upload show confs.zip on 1 clients");

    auto* installCall = dynamic_cast<InstallNewVersionRemoteCall*> (getTask (0)->remoteCall.get());
    ASSERT_NE (installCall, nullptr);
    // The version must come from the file's name, because the content has not been read at this
    // point.
    EXPECT_EQ (installCall->version.buildRevision.getValue(), 9);
    EXPECT_FALSE (installCall->isAutoExtractible.getValue());

    // The commands read nothing of the files (the windows wait for no disk): each task reads its
    // own, on a thread of its own, once it starts, and has the bytes before it calls anyone.
    auto* pushCall = dynamic_cast<PushConfigurationsRemoteCall*> (getTask (1)->remoteCall.get());
    ASSERT_NE (pushCall, nullptr);
    EXPECT_EQ (installCall->installFileContent.getNumElements(), 0u);
    EXPECT_EQ (pushCall->zipConfigurationsFileContent.getNumElements(), 0u);

    auto* pushTask = getTask (1);
    // The first update starts the reading and returns while it is still going on.
    pushTask->update();
    EXPECT_TRUE (pushTask->isReadingContent());
    // The loop ends with the very update that finds the reading finished, so the checks below see
    // the task before it goes on to its calls.
    EXPECT_TRUE (runConsoleUntil ([&] { pushTask->update(); return ! pushTask->isReadingContent(); }));
    EXPECT_FALSE (pushTask->status.isError()) << pushTask->status.getMessage();
    // One element for each byte of the file: "zip bytes" gives 9.
    EXPECT_EQ (pushCall->zipConfigurationsFileContent.getNumElements(), (juce::uint64) configurations.getSize());
    EXPECT_FALSE (pushTask->isAwaitingAnswer()) << "no client called before the bytes were in";

    // The launcher writes the file into its branch folder.
    auto* task = getTask (0);
    runTask (*task);
    EXPECT_EQ (describe (task->status), "success: Upload Palvo-9.1-9.1.9.abcdef.zip on " + alphaLabel + "[1/1]");
    const auto uploaded = folder.get().getChildFile ("stable/Palvo-9.1-9.1.9.abcdef.zip");
    // Waits for the file instead of checking it once, because the launcher may still be writing
    // when the task already reports success. Comparing the content also keeps a half-written file
    // from passing.
    EXPECT_TRUE (runConsoleUntil ([&] { return uploaded.loadFileAsString() == "install file bytes"; }))
        << folder.get().getFullPathName();
}

// Two ways for an upload to end while its file is being dealt with: a failure to open it, and a
// cancellation. In both the task must let go of its call, and no client may be waited for.
TEST_F (LauncherClientsCommandTest, AnUploadWhoseFileCannotBeReadEndsRedWithTheReasonAndACanceledOneStopsReading)
{
    test::TemporaryFolder local;
    const auto file = local.get().getChildFile ("Palvo-9.1-9.1.9.abcdef.zip");
    const auto clients = select ({ &console.alpha });
    InstallVersionFromLocalFileCommand install (*clients, &uiTasks);
    // Stays in force for both runs and gives the same path each time. The file behind it is
    // deleted and written anew in between.
    const ScopedLocalFileChooser chooser ([&] (const juce::String&, const juce::String&) { return file; });

    // Gone between the command and the task's start: red with the reason, and nobody called.
    file.replaceWithText ("install file bytes");
    // The file exists and has content now, so the command accepts it and adds a task. The deletion
    // after this is noticed when the task starts.
    run (install);
    ASSERT_EQ (uiTasks.getNumElements(), 1);
    ASSERT_TRUE (file.deleteFile());
    auto* failed = getTask (0);
    runTask (*failed);
    EXPECT_EQ (describe (failed->status), "error: Failed to Upload Palvo-9.1-9.1.9.abcdef.zip: could not open "
                                            + file.getFullPathName() + " for reading.");
    // The call is dropped along with the failure, so the task has nothing left to send.
    EXPECT_EQ (failed->remoteCall.get(), nullptr);
    EXPECT_FALSE (folder.get().getChildFile ("stable/Palvo-9.1-9.1.9.abcdef.zip").exists());

    // Canceled while it may still be reading (64 MiB): the task ends canceled, its call and the
    // reading thread let go.
    {
        // The block closes the stream before the command looks at the file. Moving to the last
        // position and writing one byte gives the full size, 67108863 + 1 = 67108864 bytes,
        // without writing the rest.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (out.setPosition (64 * 1024 * 1024 - 1));
        ASSERT_TRUE (out.writeByte (1));
    }

    run (install);
    ASSERT_EQ (uiTasks.getNumElements(), 2);
    auto* canceled = getTask (1);
    canceled->update();
    EXPECT_TRUE (canceled->isReadingContent() || canceled->status.isError()) << canceled->status.getMessage();
    // This is a request, and the update that follows carries it out. One update has to be enough,
    // even with the reading still under way.
    canceled->requestCancel();
    canceled->update();
    // Terminated is the state of a task that has ended, so the next check is needed to tell that
    // it ended by cancellation.
    EXPECT_EQ (canceled->state.getValue(), zek::TaskState::terminated);
    EXPECT_TRUE (canceled->isCanceled());
    EXPECT_FALSE (canceled->isReadingContent());
    EXPECT_EQ (canceled->remoteCall.get(), nullptr);
    EXPECT_FALSE (canceled->isAwaitingAnswer());
}

// The command does not drop a file that is too large: it adds a task that holds the refusal, so
// the user finds the reason in the task list. One file exceeds the normal limit, the other a limit
// lowered for this test.
TEST_F (LauncherClientsCommandTest, AFileOverTheLauncherLimitIsRefusedRedBeforeAnythingIsReadOrSent)
{
    test::TemporaryFolder local;
    const auto clients = select ({ &console.alpha });

    // Over the frame bound: a sparse install file of 300 MiB (nothing of it is read).
    const auto install = local.get().getChildFile ("Palvo-9.1-9.1.9.abcdef.zip");
    {
        // Same way of making a large file as for the canceled upload: the position plus one byte
        // gives 300 * 1024 * 1024 = 314572800 bytes.
        juce::FileOutputStream out (install);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (out.setPosition (300 * 1024 * 1024 - 1));
        ASSERT_TRUE (out.writeByte (1));
    }

    // Under a lowered limit: a configurations zip of 2000 bytes.
    const auto configurations = local.get().getChildFile ("show confs.zip");
    configurations.replaceWithText (juce::String::repeatedString ("z", 2000));

    InstallVersionFromLocalFileCommand installCommand (*clients, &uiTasks);
    PushConfigurationsFromLocalZipFileCommand pushCommand (*clients, &uiTasks);
    {
        const ScopedLocalFileChooser chooser ([&] (const juce::String&, const juce::String&) { return install; });
        run (installCommand);
    }
    {
        // Lowered just for this run and set back to 0 before the tasks are run. The refusal still
        // names 1000 bytes, so the limit is applied when the command runs and not when the task
        // does.
        setMaxSentFileSize (1000);
        const ScopedLocalFileChooser chooser ([&] (const juce::String&, const juce::String&) { return configurations; });
        run (pushCommand);
        setMaxSentFileSize (0);
    }

    ASSERT_EQ (uiTasks.getNumElements(), 2);
    // Large sizes are given in MiB with the bytes behind them, 267386880 / 1048576 = 255.0, while
    // small ones are given in bytes alone.
    const juce::String refusals[] =
    {
        "Palvo-9.1-9.1.9.abcdef.zip is too large to send to a launcher: it holds 300.0 MiB (314572800 bytes), "
        "a launcher takes at most 255.0 MiB (267386880 bytes).",
        "show confs.zip is too large to send to a launcher: it holds 2000 bytes, a launcher takes at most 1000 bytes."
    };

    for (int i = 0; i < 2; ++i)
    {
        auto* task = getTask (i);
        ASSERT_NE (task, nullptr);
        // Checked before the task is run: there is no call from the start, so running it cannot
        // send anything.
        EXPECT_EQ (task->remoteCall.get(), nullptr);
        EXPECT_EQ (runTask (*task).joinIntoString ("\n"), "error: " + refusals[i]);
        EXPECT_EQ (task->progressionString.get(), "Error: " + refusals[i]);
    }

    // The launcher never heard of either.
    EXPECT_FALSE (runConsoleUntil ([] { return false; }, 300));
    EXPECT_EQ (console.alpha.getProgramLauncher()->tasks.getNumElements(), 0);
    EXPECT_FALSE (folder.get().getChildFile ("stable/Palvo-9.1-9.1.9.abcdef.zip").exists());
}

} // namespace
} // namespace launcher
