// The program run as a real JUCE application: this test program starts a copy of itself (a hard
// link in a folder of its own, so that the files beside the executable stay apart) with
// ZEK_PROGRAM_RUN naming what the program does and HOME set to a temporary folder.

#include "Zek/Application/Application.h"
#include "Zek/Core/Tests/ChildTestProcess.h"
#include "Zek/Network/Service.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <unistd.h>

namespace zek
{
namespace
{

// Acts as both switch and argument: its presence makes ProgramRunEnvironment run the program
// instead of the tests, and its value becomes the mode of RunTestProgram.
constexpr const char* runModeVariable = "ZEK_PROGRAM_RUN";

/** A service that reports one line from its own thread when it starts. */
class GreetingService : public Service
{
public:
    GreetingService() : Service ("greeter") {}

protected:
    bool initialize() override
    {
        const bool ok = Service::initialize();
        getExecutionContext().information ("hello from the service thread");
        return ok;
    }
};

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
        // A refused start posts no quit and creates no service. stop must cope with that, because
        // "refuse3" gets its exit code from there.
        if (mode.startsWith ("refuse"))
            return false;

        if (mode == "service")
        {
            service = std::make_unique<GreetingService>();
            // The view is attached before the thread starts, so the greeting sent from initialize
            // has a log file to go to.
            service->attachLogView();
            service->start();
        }

        if (mode == "exceptions")
        {
            // Thrown from posted messages rather than from start, so that they reach the message
            // loop. One carries a text and the other is a plain int, which the crash log test
            // tells apart.
            juce::MessageManager::callAsync ([] { throw std::runtime_error ("first failure"); });
            juce::MessageManager::callAsync ([] { throw 42; });
        }

        // Posted last: messages are handled in posting order, so both exceptions have been thrown
        // before the loop ends.
        juce::MessageManager::callAsync ([] { juce::JUCEApplicationBase::quit(); });
        return true;
    }

    int stop() override
    {
        if (service != nullptr)
        {
            service->stop (5000);
            service.reset();
        }

        // The last character of mode picks the code: "run3" and "refuse3" give 3, while "log",
        // "service" and "refuse0" give 0.
        return mode.endsWith ("3") ? 3 : 0;
    }

private:
    juce::String mode;
    std::unique_ptr<GreetingService> service;
};

// JUCE takes a plain function pointer here, which cannot carry the mode, so the mode is read from
// the environment again. SetUp installs this function after it has found the variable set.
juce::JUCEApplicationBase* makeRunTestApplication()
{
    return createApplication (std::make_unique<RunTestProgram> (std::getenv (runModeVariable)));
}

// Google Test calls SetUp before the first selected test. In the parent it does nothing; in the
// child it runs the program and leaves the process, so the selected test's body is not executed
// there.
class ProgramRunEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (std::getenv (runModeVariable) != nullptr)
        {
            juce::JUCEApplicationBase::createInstance = &makeRunTestApplication;
            // The program gets a name and no arguments, not the child's test filter, which is why
            // the log test expects an empty command line.
            const char* argv[] = { "ZekTests" };
            std::exit (juce::JUCEApplicationBase::main (1, argv));
        }
    }
};

// Registered during static initialisation, before the tests are run. Google Test takes ownership
// of the environment, so it is not deleted here.
[[maybe_unused]] auto* const programRunEnvironment = ::testing::AddGlobalTestEnvironment (new ProgramRunEnvironment);

//==============================================================================
class ProgramRun : public ::testing::Test
{
protected:
    ProgramRun()
    {
        const auto executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
        // Placed beside the executable because a hard link cannot cross file systems. The random
        // part keeps parallel runs apart.
        folder = executable.getParentDirectory().getNonexistentChildFile ("ZekProgramRun_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()), "", false);
        folder.getChildFile ("bin").createDirectory();
        home = folder.getChildFile ("home");
        home.createDirectory();
        copy = folder.getChildFile ("bin").getChildFile (executable.getFileName());

        // A hard link shares the permissions of the executable. Where linking fails, a full copy
        // takes its place and gets its execute permission explicitly.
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
        // The environment is set up only when a test is selected: any cheap one.
        test::ChildTestProcess child (copy, "SoftwareVersion.BranchKindsAndNullVersions",
                                      { "HOME=" + home.getFullPathName().toStdString(),
                                        std::string (runModeVariable) + "=" + mode.toStdString() },
                                      { "HOME=", "XDG_", "DISPLAY=" }, false);
        return child.waitForExit (60000);
    }

    // The files come in no guaranteed order, so callers check their number first and then tell
    // them apart by name.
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
    // Splitting at LF alone leaves the CR on each token for the check below. The empty third
    // argument stops the quote marks of the command line from joining tokens.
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
        EXPECT_TRUE (stamp.matchesWildcard ("??\?\?/?\?/?? ??:??:??", false)) << line;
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

TEST_F (ProgramRun, AServiceWithALogViewWritesItsOwnLogFile)
{
    ASSERT_EQ (run ("service"), 0);

    const auto logs = findLogs();
    ASSERT_EQ (logs.size(), 2);

    // If the first file is not the service's, the second is taken unchecked; the assertion that
    // follows confirms the choice.
    const auto serviceLog = logs[0].getFileName().startsWith ("ZekRunTest main greeter ") ? logs[0] : logs[1];
    ASSERT_TRUE (serviceLog.getFileName().startsWith ("ZekRunTest main greeter ")) << serviceLog.getFileName();

    const auto text = serviceLog.loadFileAsString();
    EXPECT_TRUE (text.contains ("\t-------------------------- hello ------------------------------\r\n")) << text;
    EXPECT_TRUE (text.contains ("\t[greeter]\r\n")) << text;
    EXPECT_TRUE (text.contains ("\t  Information: hello from the service thread\r\n")) << text;
    EXPECT_TRUE (text.endsWith ("\t------------------------- bye ---------------------------------")) << text;
}

TEST_F (ProgramRun, ExitCodesFollowStartAndStop)
{
    // With "refuse0" stop gives 0, yet the process ends with 255, so a refused start does not look
    // like success. A nonzero result of stop is kept, as "refuse3" shows.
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
    // Exit code 0 means that the loop outlived both exceptions and reached the quit posted after
    // them.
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
    // An int has no what() text, so its line must lack the quoted part.
    EXPECT_FALSE (lines[1].containsChar ('\'')) << lines[1];
}

//==============================================================================
class LifecycleTestProgram : public Program
{
public:
    // This program runs inside the test process, without a temporary HOME, so a random number in
    // its name gives it a data directory of its own.
    LifecycleTestProgram()
        : Program ("ZekLifecycleTest" + juce::String (juce::Random::getSystemRandom().nextInt (1000000)), "dev") {}

    bool start (const juce::String& commandLine) override
    {
        startedWith = commandLine;
        // Sampled inside start because the logger and the crash handlers are in place there; after
        // shutDown the test could no longer see them.
        sawLogger = getLoggerThread() != nullptr && getLoggerThread()->isThreadRunning();
        sawTerminateHandler = std::get_terminate();
        ::sigaction (SIGSEGV, nullptr, &sawFaultAction);
        return true;
    }

    int stop() override
    {
        stoppedWhileShuttingDown = isShuttingDown();
        return 7;
    }

    juce::String startedWith;
    bool sawLogger = false, stoppedWhileShuttingDown = false;
    std::terminate_handler sawTerminateHandler = nullptr;
    struct sigaction sawFaultAction {};
};

bool sameHandler (const struct sigaction& a, const struct sigaction& b)
{
    // SA_SIGINFO tells which form of handler the address refers to, so the two are compared
    // together. Masks and other flags are ignored.
    return (void*) a.sa_sigaction == (void*) b.sa_sigaction && (a.sa_flags & SA_SIGINFO) == (b.sa_flags & SA_SIGINFO);
}

TEST (ProgramLifecycle, ShutDownClearsTheProcessProgramBeforeTheObjectGoes)
{
    LifecycleTestProgram program;
    EXPECT_EQ (Program::getInstance(), &program);
    EXPECT_TRUE (program.startTime.isNull());

    const auto terminateBefore = std::get_terminate();
    struct sigaction faultBefore {};
    ::sigaction (SIGSEGV, nullptr, &faultBefore);

    EXPECT_TRUE (program.startUp ("\"--flag\""));

    // The crash handler took over before start ran, and is gone again after the shutdown.
    EXPECT_NE (program.sawTerminateHandler, terminateBefore);
    EXPECT_FALSE (sameHandler (program.sawFaultAction, faultBefore));
    EXPECT_EQ (program.startedWith, "\"--flag\"");
    EXPECT_TRUE (program.sawLogger);
    EXPECT_FALSE (program.startTime.isNull());
    // The path is fetched while the program is up, but the file is read after shutDown, when the
    // logger has finished writing.
    const auto log = program.makeLogFile ("Program", ".txt", true);

    EXPECT_EQ (program.shutDown(), 7);
    EXPECT_TRUE (program.stoppedWhileShuttingDown);
    EXPECT_EQ (std::get_terminate(), terminateBefore);
    struct sigaction faultAfter {};
    ::sigaction (SIGSEGV, nullptr, &faultAfter);
    EXPECT_TRUE (sameHandler (faultAfter, faultBefore));
    // The object is still in scope, so it was shutDown and not the destructor that cleared the
    // instance.
    EXPECT_FALSE (Program::hasInstance());
    EXPECT_EQ (program.getLoggerThread(), nullptr);
    EXPECT_EQ (TopLevelLibrary::getInstanceWithoutCreating(), nullptr);

    // The logger wrote the whole log before it stopped: the command line as it was given.
    const auto text = log.loadFileAsString();
    EXPECT_TRUE (text.contains ("\tProgram\r\n")) << text;
    EXPECT_TRUE (text.contains ("Information: Command Line: \"--flag\"\r\n")) << text;
    EXPECT_TRUE (text.endsWith ("------------------------- bye ---------------------------------")) << text;

    // The checks above are expectations that do not return early, so this cleanup is reached even
    // when one of them fails.
    program.getDataDirectory().deleteRecursively();
}

} // namespace
} // namespace zek
