/*
 * Starts small shell scripts as real child processes in place of an engine and checks what the
 * launcher's start, reaping and look-up functions do with them. Most tests write a script into a
 * temporary folder, start it through ProgramLauncher or startEngineProcess, and read what the
 * script saw from an out.txt beside it. That file appears at a time the test does not control, so
 * it is waited for. Started scripts are children of the test process, which is why the tests that
 * start one end by reaping.
 */
#include "Launcher/ProgramLauncher.h"
#include "Launcher/Tests/LauncherTestFolder.h"
#include "Launcher/Tests/StubEngine.h"
#include "Launcher/native/EngineProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace launcher
{
namespace
{
using test::TemporaryFolder;
using test::waitUntil;

/** A script at path that writes its arguments, one per line, and then runs moreLines. */
juce::File writeScript (const juce::File& path, const juce::String& moreLines = {})
{
    // The script gathers its lines in out.txt.part and renames it to out.txt as its last step, so
    // a reader that sees out.txt has the complete output. The touch makes the file exist even for
    // a run without arguments. moreLines run before the rename and must append to $out.part to be
    // seen.
    path.getParentDirectory().createDirectory();
    path.replaceWithText ("#!/bin/sh\n"
                          "out=\"$(dirname \"$0\")/out.txt\"\n"
                          "for a in \"$@\"; do echo \"$a\" >> \"$out.part\"; done\n"
                          + moreLines +
                          "touch \"$out.part\"; mv \"$out.part\" \"$out\"\n",
                          false, false, "\n");
    path.setExecutePermission (true);
    return path;
}

juce::StringArray readOutput (const juce::File& script)
{
    // A time-out is recorded as a failure but does not end the test; the list then comes back
    // empty. Blank lines are dropped, so a run without arguments gives an empty list too.
    const auto out = script.getSiblingFile ("out.txt");
    EXPECT_TRUE (waitUntil ([&out] { return out.existsAsFile(); }));
    juce::StringArray lines;
    lines.addLines (out.loadFileAsString());
    lines.removeEmptyStrings();
    return lines;
}

TEST (EngineProcess, ArgumentsSplitAtWhiteSpaceWithQuotedWordsKeptTogether)
{
    const std::pair<const char*, const char*> rows[] =
    {
        { "", "" },
        { "-fullscreen", "-fullscreen" },
        { "  one   two\tthree ", "one|two|three" },
        { "one \"two words\" three", "one|two words|three" },
        { "\"\"", "" },
    };

    for (auto& [text, expected] : rows)
        EXPECT_EQ (splitCommandLineArguments (text).joinIntoString ("|"), expected) << text;
}

TEST (EngineProcess, APathWithSpacesStartsWithItsArgumentsAndEmptyArgumentsAddNone)
{
    TemporaryFolder folder;
    const auto script = writeScript (folder.get().getChildFile ("Palvo Engine/current/Palvo"));
    zek::SuccessStatus result;

    ProgramLauncher launcher;
    launcher.executeProgram (script, "-screen 2 \"show file.show\"", result);
    ASSERT_TRUE (result.isSuccess()) << result.getMessage();
    EXPECT_EQ (readOutput (script).joinIntoString ("|"), "-screen|2|show file.show");

    // Without this the next readOutput would find the first run's file and return its three lines
    // at once.
    script.getSiblingFile ("out.txt").deleteFile();
    launcher.executeProgram (script, {}, result);
    EXPECT_TRUE (readOutput (script).isEmpty());
    EXPECT_TRUE (result.isSuccess());

    // The condition never holds, so this reaps repeatedly for the whole time-out and gives both
    // scripts time to exit after their rename.
    waitUntil ([] { reapFinishedEngineProcesses(); return false; }, 50);
}

TEST (EngineProcess, AMissingExecutableGivesTheSystemsReason)
{
    TemporaryFolder folder;
    const auto missing = folder.get().getChildFile ("current/Palvo");

    ProgramLauncher launcher;
    zek::SuccessStatus result;
    launcher.executeProgram (missing, "-a", result);
    EXPECT_TRUE (result.isError());
    EXPECT_EQ (result.getMessage(), "could not execute " + missing.getFullPathName() + ", No such file or directory");

    // A file that cannot be executed.
    const auto notExecutable = folder.touch ("current/Text");
    launcher.executeProgram (notExecutable, {}, result);
    EXPECT_EQ (result.getMessage(), "could not execute " + notExecutable.getFullPathName() + ", Permission denied");
}

TEST (EngineProcess, TheEngineHasItsOwnSessionAndNoneOfTheLaunchersSocketsOrFiles)
{
    TemporaryFolder folder;

    // Descriptors the launcher leaves inheritable by mistake: a socket and a pipe.
    const auto socketDescriptor = ::socket (AF_INET, SOCK_STREAM, 0);
    // Neither socket() nor pipe() is asked for close-on-exec, so both would survive into the
    // script unless the start keeps them out.
    int pipeDescriptors[2] = { -1, -1 };
    ASSERT_GE (socketDescriptor, 0);
    ASSERT_EQ (::pipe (pipeDescriptors), 0);

    // The shell may hold descriptors of its own at these numbers (its script, say), so the child
    // reports what each number refers to and the test compares it with the launcher's socket and pipe.
    const auto target = [] (int descriptor)
    {
        char text[256] = {};
        const auto path = "/proc/self/fd/" + std::to_string (descriptor);
        const auto length = ::readlink (path.c_str(), text, sizeof (text) - 1);
        return length > 0 ? juce::String (text, (size_t) length) : juce::String();
    };
    const auto socketTarget = target (socketDescriptor);
    const auto pipeTarget = target (pipeDescriptors[1]);
    // The link text holds the object's inode number, so it identifies this very socket or pipe,
    // whatever descriptor number the child may use for something else.
    ASSERT_TRUE (socketTarget.startsWith ("socket:[")) << socketTarget;
    ASSERT_TRUE (pipeTarget.startsWith ("pipe:[")) << pipeTarget;

    // The "fd " prefix keeps a line for a descriptor that is closed in the child, where readlink
    // prints nothing; the three expected lines depend on it. $$ is the script's own shell, while
    // /proc/self would mean the readlink or cut process. Field 6 of stat is the session id.
    const auto script = writeScript (folder.get().getChildFile ("current/Palvo"),
                                     "for fd in " + juce::String (socketDescriptor) + " " + juce::String (pipeDescriptors[1]) + "; do\n"
                                     "  echo \"fd $(readlink /proc/$$/fd/$fd)\" >> \"$out.part\"\n"
                                     "done\n"
                                     "echo \"session $(cut -d' ' -f6 /proc/$$/stat) pid $$\" >> \"$out.part\"\n");
    int pid = 0;
    ASSERT_EQ (startEngineProcess (script, {}, pid), juce::String());
    EXPECT_GT (pid, 0);

    const auto lines = readOutput (script);
    ::close (socketDescriptor);
    ::close (pipeDescriptors[0]);
    ::close (pipeDescriptors[1]);

    ASSERT_EQ (lines.size(), 3) << lines.joinIntoString ("|");
    EXPECT_FALSE (lines[0].contains (socketTarget)) << lines[0];
    EXPECT_FALSE (lines[1].contains (pipeTarget)) << lines[1];
    // A session id equal to the pid means the script leads a session of its own; the next check
    // shows that the test has stayed outside it.
    EXPECT_EQ (lines[2], "session " + juce::String (pid) + " pid " + juce::String (pid));
    EXPECT_NE (getsid (0), pid);

    ASSERT_TRUE (waitUntil ([pid] { reapFinishedEngineProcesses(); return test::getProcessState (pid) == 0; }));
}

TEST (EngineProcess, TheLookupFindsBinariesAndScriptsByTheirFileNameOnly)
{
    TemporaryFolder folder;
    const auto name = test::makeEngineName();
    const auto script = folder.get().getChildFile (name);
    script.replaceWithText ("#!/bin/sh\nsleep 60\n", false, false, "\n");
    script.setExecutePermission (true);

    int pid = 0;
    ASSERT_EQ (startEngineProcess (script, "ignored argument", pid), juce::String());

    // Until the child has executed the script it still carries this program's name.
    EXPECT_TRUE (waitUntil ([&] { return findProcessesByName (name) == std::vector<int> { pid }; }));
    EXPECT_EQ (findProcessesByName (name), std::vector<int> { pid });
    EXPECT_TRUE (findProcessesByName (name.dropLastCharacters (1)).empty());
    EXPECT_TRUE (findProcessesByName (name + "x").empty());
    EXPECT_TRUE (findProcessesByName ({}).empty());
    EXPECT_TRUE (findProcessesByName ("../" + name).empty());

    // The test's own program is never counted.
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileName();
    for (auto found : findProcessesByName (self))
        EXPECT_NE (found, (int) getpid());

    ::kill (-pid, SIGKILL);
    // The negative pid above addresses the process group, so the script's sleep ends with its
    // shell. A killed child stays in the process table until its parent reaps it, hence the
    // reaping inside the wait.
    ASSERT_TRUE (waitUntil ([pid] { reapFinishedEngineProcesses(); return test::getProcessState (pid) == 0; }));
    EXPECT_TRUE (findProcessesByName (name).empty());
}

} // namespace
} // namespace launcher
