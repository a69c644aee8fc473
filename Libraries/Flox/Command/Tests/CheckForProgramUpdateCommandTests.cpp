/*
 * Runs the update command over folders and a local web server filled with made-up install files,
 * and checks what the user is told and which address is opened. makeFile lays out the files,
 * makeCommand builds a command through the class registry and sets its places and wildcard, and
 * UpdateRecordingContext keeps the boxes as text and answers the question. The fixture's
 * recordingOpener catches addresses until a test resets it or the fixture ends. File names are
 * measured against the fixture's running version, P-9.1-9.1.7.abc.
 */
#include "Flox/Command/CheckForProgramUpdateCommand.h"
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxExecutionContext.h"
#include "Flox/Utilities/HyperlinkButton.h"
#include "Zek/Application/Program.h"
#include "Zek/Application/Tests/LocalHttpServer.h"
#include "Zek/Network/Tests/FreePort.h"

#include <cstdlib>
#include <optional>

namespace flox::test
{
namespace
{

//==============================================================================
/** A UI context whose boxes are recorded instead of shown, each as "title | kind: text"; its
    question boxes answer as told (1: the first answer). */
class UpdateRecordingContext : public FloxExecutionContext
{
public:
    juce::StringArray boxes;
    // Starts at the refusal, so a test has to ask for the download explicitly.
    int questionAnswer = 0;

protected:
    void showMessageBox (bool isError, const juce::String& title, const juce::String& text) override
    {
        // The kind is part of the recorded text, so one string comparison also tells an error from
        // a warning.
        boxes.add (title + " | " + (isError ? "error: " : "warning: ") + text);
    }

    int showQuestionBox (const juce::String& title, const juce::String& question,
                         const juce::String& first, const juce::String& second) override
    {
        boxes.add (title + " | question: " + question + " [" + first + "/" + second + "]");
        return questionAnswer;
    }
};

// The comparison is exact, and the line break before the full stop belongs to the expected text.
const juce::String updateConnectionError = "Check for Update | error: Cannot connect to server(s)\n. Check your internet settings.";

/** A port on 127.0.0.1 on which nothing listens. */
int updateClosedPort()
{
    // A closed loopback port refuses the connection at once, which imitates a dead server without
    // waiting for a time-out.
    return zek::test::findFreePort();
}

//==============================================================================
/** A folder of install files for the test, and a command made by the registry over a running
    version, with every address it would open recorded. */
class CheckForProgramUpdateTest : public FloxModelTest
{
protected:
    CheckForProgramUpdateTest()
    {
        folder.createDirectory();
    }

    ~CheckForProgramUpdateTest() override
    {
        // Last made, first released. Members are destroyed only after this body, so running still
        // exists while the commands that target it go.
        for (auto it = commands.rbegin(); it != commands.rend(); ++it)
            (*it)->releaseReference (true);

        folder.deleteRecursively();
    }

    void makeFile (const juce::String& path)
    {
        auto file = folder.getChildFile (path);
        // Creating the parent folders here lets a path of several levels, such as one under
        // nested/deeper, be made in one call.
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("x");
    }

    /** A command of the registered class over running, listing places with wildcard. */
    CheckForProgramUpdateCommand& makeCommand (zek::SoftwareVersion* running, const juce::StringArray& places,
                                               const juce::String& pattern = "*.zip")
    {
        auto* cls = zek::findClass ("CheckForProgramUpdateCommand");
        auto* command = cls != nullptr ? dynamic_cast<CheckForProgramUpdateCommand*> (cls->createObject()) : nullptr;

        if (command == nullptr)
        {
            // The test is failed here, yet a directly constructed command takes over so that the
            // reference returned is still valid.
            ADD_FAILURE() << "CheckForProgramUpdateCommand is not registered";
            command = new CheckForProgramUpdateCommand();
        }

        // This is the reference that the fixture's destructor gives back; it keeps the command
        // alive for the whole test.
        command->addReference();
        commands.push_back (command);
        command->setTarget (running, true);
        command->urls.setStrings (places, false);
        command->wildcard.setValue (pattern, zek::Notify::no);
        return *command;
    }

    juce::String path (const juce::String& child) const    { return folder.getChildFile (child).getFullPathName(); }

    // Takes a name that does not exist yet, so files left by an earlier run cannot be found by
    // this one.
    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("UpdateCheckTest", {}, false) };
    // Reads as "P-9.1-9.1.7.abc": name P, branch 9.1, version 9.1 with build revision 7, and
    // commit abc. The install files are named in the same form.
    zek::SoftwareVersion running { "P", "9.1", 9, 1, 7, "abc" };
    juce::StringArray opened;
    // Optional so that a test can end the replacement early. Declared after opened, it is
    // destroyed before the list it writes to.
    std::optional<HyperlinkButton::ScopedOpener> recordingOpener { std::in_place, [this] (const juce::String& address)
    {
        opened.add (address);
        return true;
    } };
    std::vector<ObjectCommand*> commands;
};

//==============================================================================
TEST_F (CheckForProgramUpdateTest, TheRegisteredClassStartsWithoutPlacesAndMatchesEveryName)
{
    auto* cls = zek::findClass ("CheckForProgramUpdateCommand");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls->getBaseClass()->getClassExpressionText(), "Command(SoftwareVersion)");

    auto& made = makeCommand (nullptr, {}, "*");
    auto* fromClass = dynamic_cast<CheckForProgramUpdateCommand*> (cls->createObject());
    ASSERT_NE (fromClass, nullptr);
    // Made without makeCommand, so it has to be counted and listed here for the destructor to
    // release it.
    fromClass->addReference();
    commands.push_back (fromClass);

    CheckForProgramUpdateCommand constructed (&running);

    // made is left out because makeCommand has already written its places and wildcard; these two
    // still have their starting values.
    for (auto* command : { fromClass, &constructed })
    {
        EXPECT_EQ (command->urls.getNumElements(), 0);
        EXPECT_EQ (command->wildcard.get(), "*");
    }

    EXPECT_EQ (made.getCaption(), "Check for Update");
    EXPECT_EQ (made.getSummary(), "Check for Update");
    EXPECT_EQ (made.getMenuItemText(), "Check for Update");
}

TEST_F (CheckForProgramUpdateTest, ItRunsOnTheProgramsReadOnlyVersion)
{
    zek::Program program ("P", "9.1");
    auto& command = makeCommand (&program.softwareVersion, {});

    // Both must hold together: the version cannot be edited, and the command can run on it all the
    // same.
    EXPECT_FALSE (command.isTargetEditable());
    EXPECT_TRUE (command.canExecute());
}

TEST_F (CheckForProgramUpdateTest, TheNewestFileOfTheFoldersDecidesWhatTheUserIsTold)
{
    makeFile ("stable/P-9.1-9.1.5.aaa.zip");
    // The only build in stable that should be offered: revision 8 is above the running 7, and 5 is
    // below it.
    makeFile ("stable/P-9.1-9.1.8.def.zip");
    // Has the highest version of the folder, 9.3.0, but "*.zip" does not match it; if it were
    // considered, the question would name it instead of 9.1.8.
    makeFile ("stable/P-9.1-9.3.0.new.txt");
    makeFile ("beta/P-beta-9.1.6.fed.zip");
    makeFile ("same/P-9.1-9.1.7.abc.zip");
    makeFile ("commit/P-9.1-9.1.7.zzz.zip");
    makeFile ("branch/P-main-9.1.7.abc.zip");
    // The last number, 99, is above 7, but minor version 0 is below 1, so the build is older: the
    // numbers count from the left.
    makeFile ("older/P-9.1-9.0.99.abc.zip");
    makeFile ("text/notes.txt");
    // A folder whose name fits the wildcard and carries a newer version; counting it as a file
    // would lead to a question.
    folder.getChildFile ("dirs/P-9.1-9.2.0.abc.zip").createDirectory();
    folder.getChildFile ("nested/deeper").createDirectory();
    makeFile ("nested/deeper/P-9.1-9.2.0.abc.zip");

    const juce::String newer = "Check for Update | question: Your \"P-9.1-9.1.7.abc\" is older than:\n\"P-9.1-9.1.8.def\"\n"
                               "Do you want to download the new version now ? [Yes/No]";
    const juce::String upToDate = "Check for Update | warning: Your P-9.1-9.1.7.abc is up to date.";

    struct Row { const char* what; juce::StringArray places; juce::String told; };
    // The error is expected only where no place yields an install file. An absent folder listed
    // between two good ones goes unmentioned, and the newest build among the others decides.
    const Row rows[] =
    {
        { "no place",                          {},                                            updateConnectionError },
        { "a missing folder",                  { path ("missing") },                          updateConnectionError },
        { "no matching file",                  { path ("text") },                             updateConnectionError },
        { "folders are not install files",     { path ("dirs") },                             updateConnectionError },
        { "sub-folders are not searched",      { path ("nested") },                           updateConnectionError },
        { "a relative path reads nothing",     { "stable" },                                  updateConnectionError },
        { "a higher build revision",           { path ("stable") },                           newer },
        { "the newest of every place",         { path ("beta"), path ("missing"), path ("stable") }, newer },
        { "a file URL is a folder too",        { juce::URL (folder.getChildFile ("stable")).toString (false) }, newer },
        { "the same build",                    { path ("same") },                             upToDate },
        { "a new commit alone",                { path ("commit") },                           upToDate },
        { "another branch alone",              { path ("branch") },                           upToDate },
        { "only older builds",                 { path ("older") },                            upToDate },
    };

    // From inside the folder, so that a relative path would find "stable" if it were read.
    const auto previousWorkingDirectory = juce::File::getCurrentWorkingDirectory();
    folder.setAsCurrentWorkingDirectory();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // A new context for each row, so the comparison below also requires that the row showed
        // exactly one box.
        UpdateRecordingContext context;
        makeCommand (&running, row.places).run (context);
        EXPECT_EQ (context.boxes, juce::StringArray (row.told));
    }

    // The working directory belongs to the whole process, and the fixture deletes this folder, so
    // it has to be left first.
    previousWorkingDirectory.setAsCurrentWorkingDirectory();
    EXPECT_TRUE (opened.isEmpty());
}

TEST_F (CheckForProgramUpdateTest, YesOpensTheNewestInstallFileOfAPageAndNoChangesNothing)
{
    makeFile ("stable/P-9.1-9.1.5.aaa.zip");
    makeFile ("stable/P-9.1-9.1.8.def.zip");
    makeFile ("beta/P-beta-9.1.6.fed.zip");

    zek::test::LocalHttpServer server (folder);
    ASSERT_TRUE (server.isRunning()) << "python3 -m http.server did not start on 127.0.0.1";

    const juce::String deadServer = "http://127.0.0.1:" + juce::String (updateClosedPort()) + "/stable/";
    // A dead server and a page that is not there come first, then an older 9.1.6, and 9.1.8 last:
    // the search must carry on past failures and past the first file found.
    const juce::StringArray places { deadServer, server.getUrl ("/missing/"), server.getUrl ("/beta/"), server.getUrl ("/stable/") };
    const juce::String question = "Check for Update | question: Your \"P-9.1-9.1.7.abc\" is older than:\n\"P-9.1-9.1.8.def\"\n"
                                  "Do you want to download the new version now ? [Yes/No]";

    UpdateRecordingContext refusing;
    refusing.questionAnswer = 0;
    makeCommand (&running, places).run (refusing);
    EXPECT_EQ (refusing.boxes, juce::StringArray (question));
    EXPECT_TRUE (opened.isEmpty());
    // Refusing leaves the running version as it was.
    EXPECT_EQ (running.toString(), "P-9.1-9.1.7.abc");

    UpdateRecordingContext accepting;
    accepting.questionAnswer = 1;
    makeCommand (&running, places).run (accepting);
    EXPECT_EQ (accepting.boxes, juce::StringArray (question));
    // One entry, since the refusing run added none, and it is the address of the file itself, not
    // of the page listing it.
    EXPECT_EQ (opened, juce::StringArray (server.getUrl ("/stable/P-9.1-9.1.8.def.zip")));

    UpdateRecordingContext unreachable;
    // A refused connection and a page that is not found are told alike, because neither gives an
    // install file.
    makeCommand (&running, { deadServer, server.getUrl ("/missing/") }).run (unreachable);
    EXPECT_EQ (unreachable.boxes, juce::StringArray (updateConnectionError));
}

TEST_F (CheckForProgramUpdateTest, ByDefaultYesStartsTheDesktopsOpenerWithTheAddress)
{
    makeFile ("stable/P-9.1-9.1.8.def.zip");
    zek::test::LocalHttpServer server (folder);
    ASSERT_TRUE (server.isRunning()) << "python3 -m http.server did not start on 127.0.0.1";

    // A stand-in "xdg-open" first on PATH records its arguments.
    const auto record = folder.getChildFile ("opened");
    const auto script = folder.getChildFile ("bin/xdg-open");
    script.getParentDirectory().createDirectory();
    // The script writes the argument count and the first argument to a ".part" file and then
    // renames it. The loop below waits for the final name, so it cannot read a half-written
    // record.
    script.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record.getFullPathName() + ".part'\n"
                            "mv '" + record.getFullPathName() + ".part' '" + record.getFullPathName() + "'\n",
                            false, false, "\n");
    // Without the execute bit the search along PATH would pass over the script.
    script.setExecutePermission (true);
    // Kept for restoring, as PATH is shared by the whole process, and appended after the script's
    // folder so that the script still finds mv.
    const auto previousPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    ::setenv ("PATH", (script.getParentDirectory().getFullPathName() + ":" + previousPath).toRawUTF8(), 1);

    // Ends the fixture's replacement; otherwise the address would land in opened and no process
    // would be started.
    recordingOpener.reset();
    UpdateRecordingContext accepting;
    accepting.questionAnswer = 1;
    makeCommand (&running, { server.getUrl ("/stable/") }).run (accepting);
    ::setenv ("PATH", previousPath.toRawUTF8(), 1);

    // The opener is a separate process and may finish later. The wait is at most 500 times 20 ms,
    // or 10 seconds, after which the comparison fails on an empty list.
    for (int i = 0; i < 500 && ! record.existsAsFile(); ++i)
        juce::Thread::sleep (20);

    juce::StringArray lines;
    record.readLines (lines);
    // The newline that ends the record may read back as an extra empty line.
    lines.removeEmptyStrings (false);
    // The "1" shows that the address arrived whole, as a single argument.
    EXPECT_EQ (lines, juce::StringArray ("1", server.getUrl ("/stable/P-9.1-9.1.8.def.zip")));
}

TEST_F (CheckForProgramUpdateTest, OnlyWebAddressesReachTheOpener)
{
    // A newer file in a local folder is offered, but a file of the disk never goes to the browser.
    makeFile ("stable/P-9.1-9.1.8.def.zip");

    UpdateRecordingContext accepting;
    // The answer has to be Yes: after a refusal opened would be empty for a web address too, and
    // the last check would prove nothing.
    accepting.questionAnswer = 1;
    makeCommand (&running, { path ("stable") }).run (accepting);
    ASSERT_EQ (accepting.boxes.size(), 1);
    EXPECT_TRUE (accepting.boxes[0].contains ("is older than"));
    EXPECT_TRUE (opened.isEmpty());
}

TEST_F (CheckForProgramUpdateTest, WithoutATargetNothingIsSearchedOrTold)
{
    makeFile ("stable/P-9.1-9.1.8.def.zip");

    UpdateRecordingContext context;
    context.questionAnswer = 1;
    // With a target, this run would ask about 9.1.8 and the next, having no places, would show the
    // connection error; both stay silent here.
    makeCommand (nullptr, { path ("stable") }).run (context);
    makeCommand (nullptr, {}).run (context);
    EXPECT_TRUE (context.boxes.isEmpty());
    EXPECT_TRUE (opened.isEmpty());
}

} // namespace
} // namespace flox::test
