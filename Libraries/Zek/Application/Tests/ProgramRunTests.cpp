// The program run as a real JUCE application: this test program starts a copy of itself (a hard
// link in a folder of its own, so that the files beside the executable stay apart) with
// ZEK_PROGRAM_RUN naming what the program does and HOME set to a temporary folder.

#include "Zek/Application/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zek
{
namespace
{

constexpr const char* runModeVariable = "ZEK_PROGRAM_RUN";

class RunTestProgram : public Program
{
public:
    explicit RunTestProgram (juce::String m)
        : Program ("ZekRunTest", "main"), mode (std::move (m))
    {
        softwareVersion.set ("ZekRunTest", "main", 9, 1, 8, "abc");
    }

    bool start (const juce::String&) override
    {
        if (mode.startsWith ("refuse"))
            return false;

        if (mode == "exceptions")
        {
            juce::MessageManager::callAsync ([] { throw std::runtime_error ("first failure"); });
            juce::MessageManager::callAsync ([] { throw 42; });
        }

        juce::MessageManager::callAsync ([] { juce::JUCEApplicationBase::quit(); });
        return true;
    }

    int stop() override
    {
        return mode.endsWith ("3") ? 3 : 0;
    }

private:
    juce::String mode;
};

juce::JUCEApplicationBase* makeRunTestApplication()
{
    return createApplication (std::make_unique<RunTestProgram> (std::getenv (runModeVariable)));
}

class ProgramRunEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (std::getenv (runModeVariable) != nullptr)
        {
            juce::JUCEApplicationBase::createInstance = &makeRunTestApplication;
            const char* argv[] = { "ZekTests" };
            std::exit (juce::JUCEApplicationBase::main (1, argv));
        }
    }
};

[[maybe_unused]] auto* const programRunEnvironment = ::testing::AddGlobalTestEnvironment (new ProgramRunEnvironment);

//==============================================================================
class ProgramRun : public ::testing::Test
{
protected:
    ProgramRun()
    {
        const auto executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
        folder = executable.getParentDirectory().getNonexistentChildFile ("ZekProgramRun", "", false);
        folder.getChildFile ("bin").createDirectory();
        home = folder.getChildFile ("home");
        home.createDirectory();
        copy = folder.getChildFile ("bin").getChildFile (executable.getFileName());

        if (::link (executable.getFullPathName().toRawUTF8(), copy.getFullPathName().toRawUTF8()) != 0)
        {
            executable.copyFileTo (copy);
            copy.setExecutePermission (true);
        }
    }

    ~ProgramRun() override
    {
        folder.deleteRecursively();
    }

    /** Runs the copy with mode; its exit code, or -1 when it did not end by itself in 60 s. */
    int run (const juce::String& mode)
    {
        std::string path = copy.getFullPathName().toStdString();
        // The environment is set up only when a test is selected: any cheap one.
    std::string filter = "--gtest_filter=SoftwareVersion.BranchKindsAndNullVersions";
        char* argv[] = { path.data(), filter.data(), nullptr };

        std::vector<std::string> variables;

        for (auto** e = environ; *e != nullptr; ++e)
            if (std::strncmp (*e, "GTEST_", 6) != 0 && std::strncmp (*e, "HOME=", 5) != 0
                 && std::strncmp (*e, "XDG_", 4) != 0 && std::strncmp (*e, "DISPLAY=", 8) != 0)
                variables.emplace_back (*e);

        variables.push_back ("HOME=" + home.getFullPathName().toStdString());
        variables.push_back (std::string (runModeVariable) + "=" + mode.toStdString());
        std::vector<char*> envp;

        for (auto& v : variables)
            envp.push_back (v.data());

        envp.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const bool started = posix_spawn (&pid, path.c_str(), &actions, nullptr, argv, envp.data()) == 0;
        posix_spawn_file_actions_destroy (&actions);

        if (! started)
            return -2;

        for (int waited = 0; waited < 60000; waited += 20)
        {
            int status = 0;

            if (::waitpid (pid, &status, WNOHANG) == pid)
                return WIFEXITED (status) ? WEXITSTATUS (status) : -1;

            juce::Thread::sleep (20);
        }

        ::kill (pid, SIGKILL);
        ::waitpid (pid, nullptr, 0);
        return -1;
    }

    juce::Array<juce::File> findLogs() const
    {
        return home.getChildFile (".config/ZekRunTest/logs").findChildFiles (juce::File::findFiles, false, "*.txt");
    }

    juce::File folder, home, copy;
};

TEST_F (ProgramRun, ARunWritesItsLogWithBannersSectionsAndTheCommandLine)
{
    ASSERT_EQ (run ("log"), 0);

    const auto logs = findLogs();
    ASSERT_EQ (logs.size(), 1);

    // "<program> <branch> <view> <year-month-day_hour-minute-second>.txt"
    const auto name = logs[0].getFileName();
    EXPECT_TRUE (name.startsWith ("ZekRunTest main Program ")) << name;
    EXPECT_TRUE (name.endsWith (".txt")) << name;
    const auto time = name.fromFirstOccurrenceOf ("Program ", false, false).upToLastOccurrenceOf (".txt", false, false);
    EXPECT_TRUE (time.containsOnly ("0123456789-_") && time.containsChar ('_') && time.length() >= 11) << time;

    const auto text = logs[0].loadFileAsString();
    juce::StringArray lines;
    lines.addTokens (text, "\n", {});

    ASSERT_GE (lines.size(), 8) << text;
    EXPECT_FALSE (text.endsWith ("\n"));

    // Every line: a time stamp, a tab, the indented text; every line end is CR LF.
    juce::StringArray texts;

    for (int i = 0; i < lines.size(); ++i)
    {
        auto line = lines[i];

        if (i < lines.size() - 1)
        {
            EXPECT_TRUE (line.endsWithChar ('\r')) << i;
            line = line.dropLastCharacters (1);
        }

        const auto stamp = line.upToFirstOccurrenceOf ("\t", false, false);
        EXPECT_EQ (stamp.length(), 19) << line;
        EXPECT_TRUE (stamp.matchesWildcard ("????/??/?? ??:??:??", false)) << line;
        texts.add (line.fromFirstOccurrenceOf ("\t", false, false));
    }

    EXPECT_EQ (texts[0], "-------------------------- hello ------------------------------");
    EXPECT_TRUE (texts[1].startsWith ("Program: ZekRunTest, launched at ")) << texts[1];
    EXPECT_EQ (texts[2], "Branch: main version: 9.1.8.abc");
    EXPECT_EQ (texts[3], "---------------------------------------------------------------");
    EXPECT_TRUE (texts[4].startsWith ("Load Libraries (")) << texts[4];
    EXPECT_EQ (texts[5], "Program");
    EXPECT_EQ (texts[6], "  Information: Command Line: \"\"");
    EXPECT_TRUE (texts[7].startsWith ("  Information: Program directory: " + copy.getParentDirectory().getFullPathName())) << texts[7];
    EXPECT_TRUE (texts.contains ("  Information: Data directory: " + home.getChildFile (".config/ZekRunTest").getFullPathName()));
    EXPECT_TRUE (texts[texts.size() - 2].startsWith ("Done Program (")) << texts[texts.size() - 2];
    EXPECT_EQ (texts[texts.size() - 1], "------------------------- bye ---------------------------------");
}

TEST_F (ProgramRun, ExitCodesFollowStartAndStop)
{
    const struct { const char* mode; int code; } table[] =
    {
        { "refuse0", 255 },
        { "refuse3", 3 },
        { "run3", 3 },
    };

    for (auto& row : table)
        EXPECT_EQ (run (row.mode), row.code) << row.mode;
}

TEST_F (ProgramRun, ExceptionsCaughtByTheMessageLoopLeaveOneLineEachInTheCrashLog)
{
    ASSERT_EQ (run ("exceptions"), 0);

    const auto crashLog = copy.getParentDirectory().getChildFile ("crash_log.txt");
    ASSERT_TRUE (crashLog.existsAsFile());

    juce::StringArray lines;
    lines.addTokens (crashLog.loadFileAsString().trimEnd(), "\r\n", {});
    lines.removeEmptyStrings();

    ASSERT_EQ (lines.size(), 2) << crashLog.loadFileAsString();
    EXPECT_TRUE (lines[0].startsWith ("exception at ")) << lines[0];
    EXPECT_TRUE (lines[0].endsWith (" 'first failure'")) << lines[0];
    EXPECT_TRUE (lines[1].startsWith ("exception at ")) << lines[1];
    EXPECT_FALSE (lines[1].containsChar ('\'')) << lines[1];
}

} // namespace
} // namespace zek
