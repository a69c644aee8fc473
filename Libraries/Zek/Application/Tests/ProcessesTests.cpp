#include "Zek/Application/Processes.h"
#include "Zek/Application/Program.h"
#include "Zek/Application/native/Processes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace zek
{
namespace
{

/** A copy of sleep under a name of the test's choosing, in a folder of its own. */
class ProcessesFolder : public ::testing::Test
{
protected:
    ProcessesFolder()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("ZekProcesses_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()), "", false);
        folder.createDirectory();
        name = "zekSleeper" + juce::String (juce::Random::getSystemRandom().nextInt (1000000));
        sleeper = folder.getChildFile (name);

        const juce::File sleep ("/bin/sleep");
        sleep.copyFileTo (sleeper);
        sleeper.setExecutePermission (true);
    }

    ~ProcessesFolder() override
    {
        for (auto pid : children)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }

        folder.deleteRecursively();
    }

    pid_t spawnSleeper (char** environment = environ)
    {
        std::string path = sleeper.getFullPathName().toStdString(), seconds = "60";
        char* argv[] = { path.data(), seconds.data(), nullptr };
        pid_t pid = 0;

        if (posix_spawn (&pid, path.c_str(), nullptr, nullptr, argv, environment) != 0)
            return 0;

        children.push_back (pid);
        return pid;
    }

    /** Waits for the process of pid to be listed, running the sleeper itself with its environment in
        place: until its exec is done a spawned child still runs this test's executable (which may bear
        the same file name), and for a moment after the new executable shows, its environment reads
        empty. */
    bool waitUntilListed (pid_t pid)
    {
        const auto exeLink = "/proc/" + std::to_string (pid) + "/exe";
        const auto expected = sleeper.getFullPathName().toStdString();
        const juce::File environment ("/proc/" + juce::String (pid) + "/environ");

        for (int i = 0; i < 500; ++i)
        {
            char target[4096] = {};
            const auto length = ::readlink (exeLink.c_str(), target, sizeof (target) - 1);
            const bool execDone = length > 0 && std::string (target, (size_t) length) == expected
                                    && environment.loadFileAsString().isNotEmpty();

            if (execDone && getProcessIdsByModuleName (name).count ((uint32_t) pid) != 0)
                return true;

            juce::Thread::sleep (10);
        }

        return false;
    }

    void forget (pid_t pid)
    {
        children.erase (std::remove (children.begin(), children.end(), pid), children.end());
    }

    juce::File folder, sleeper;
    juce::String name;
    std::vector<pid_t> children;
};

TEST_F (ProcessesFolder, AnotherProcessOfTheNameIsFoundAndEnded)
{
    ASSERT_TRUE (sleeper.existsAsFile()) << "/bin/sleep is needed";
    const auto first = spawnSleeper(), second = spawnSleeper();
    ASSERT_GT (first, 0);
    ASSERT_GT (second, 0);
    ASSERT_TRUE (waitUntilListed (first));
    ASSERT_TRUE (waitUntilListed (second));

    auto found = getProcessIdsByModuleName (name);
    EXPECT_EQ (found, (std::set<uint32_t> { (uint32_t) first, (uint32_t) second }));

    EXPECT_TRUE (terminateProcesses (found));
    EXPECT_TRUE (found.empty());

    for (auto pid : { first, second })
    {
        int status = 0;
        ASSERT_EQ (::waitpid (pid, &status, 0), pid);
        EXPECT_TRUE (WIFSIGNALED (status));
        EXPECT_EQ (WTERMSIG (status), SIGTERM);
        forget (pid);
    }

    EXPECT_TRUE (getProcessIdsByModuleName (name).empty());
}

TEST_F (ProcessesFolder, AnEndedButUnreapedProcessIsNotListed)
{
    const auto pid = spawnSleeper();
    ASSERT_GT (pid, 0);
    ASSERT_TRUE (waitUntilListed (pid));

    ::kill (pid, SIGKILL);

    // Not reaped: a zombie until waitpid, and no longer an instance.
    bool gone = false;

    for (int i = 0; i < 500 && ! gone; ++i)
    {
        gone = getProcessIdsByModuleName (name).empty();
        juce::Thread::sleep (10);
    }

    EXPECT_TRUE (gone);
    ::waitpid (pid, nullptr, 0);
    forget (pid);
}

TEST_F (ProcessesFolder, AnotherInstanceIsFoundAndOnlyTheCallingUsersProcessesCount)
{
    // A process whose executable has this program's file name is another instance of it.
    const auto own = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileName();
    ASSERT_TRUE (sleeper.moveFileTo (folder.getChildFile (own)));
    sleeper = folder.getChildFile (own);
    name = own;
    const auto pid = spawnSleeper();
    ASSERT_GT (pid, 0);
    ASSERT_TRUE (waitUntilListed (pid));

    EXPECT_EQ (getOtherInstanceProcessIds().count ((uint32_t) pid), 1u);
    EXPECT_EQ (getOtherInstanceProcessIds().count ((uint32_t) ::getpid()), 0u);

    // The same program started with other folders keeps its data apart: it is no instance of this
    // one. Each variable differing on its own is enough, and unset differs from set.
    struct FolderCase { const char* what; std::vector<std::string> variables; bool isInstance; };
    const std::string home = std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : "";
    const auto* configHome = std::getenv ("XDG_CONFIG_HOME");
    const std::string ownConfig = configHome != nullptr ? std::string ("XDG_CONFIG_HOME=") + configHome : "";
    const FolderCase folderCases[] =
    {
        { "other home",          { "HOME=/nonexistent/other", ownConfig }, false },
        { "other config folder", { "HOME=" + home, "XDG_CONFIG_HOME=/nonexistent/other/.config" }, false },
        { "no home",             { ownConfig, "UNRELATED=1" }, false },
        { "same folders",        { "HOME=" + home, ownConfig, "UNRELATED=1" }, true },
    };

    for (auto& c : folderCases)
    {
        SCOPED_TRACE (c.what);
        auto variables = c.variables;
        std::vector<char*> envp;

        for (auto& v : variables)
            if (! v.empty())
                envp.push_back (v.data());

        envp.push_back (nullptr);
        const auto other = spawnSleeper (envp.data());
        ASSERT_GT (other, 0);
        ASSERT_TRUE (waitUntilListed (other));
        EXPECT_EQ (getOtherInstanceProcessIds().count ((uint32_t) other), c.isInstance ? 1u : 0u);
    }

    // Another user's process of the same name is none of this program's.
    EXPECT_EQ (native::listProcessesByName (own, (juce::int64) ::geteuid()).count ((uint32_t) pid), 1u);
    EXPECT_TRUE (native::listProcessesByName (own, (juce::int64) ::geteuid() + 1).empty());
}

TEST (Processes, TheCallingProcessIsNeverFoundAndEmptySetsEndAtOnce)
{
    const auto own = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileName();

    EXPECT_EQ (getProcessIdsByModuleName (own).count ((uint32_t) ::getpid()), 0u);
    EXPECT_EQ (getOtherInstanceProcessIds().count ((uint32_t) ::getpid()), 0u);
    EXPECT_TRUE (getProcessIdsByModuleName ("no process has this name, surely").empty());

    std::set<uint32_t> none;
    EXPECT_TRUE (terminateProcesses (none));

    // A process that may not be signalled (init, for a user) stops the kill with false and stays in
    // the set. The attempt runs in a child that is a plain user even when the tests run as root, so
    // that init is never signalled.
    const auto child = ::fork();
    ASSERT_GE (child, 0);

    if (child == 0)
    {
        if (::geteuid() == 0 && (::setgid (65534) != 0 || ::setuid (65534) != 0))
            ::_exit (3);

        std::set<uint32_t> init { 1 };
        const auto refused = ! terminateProcesses (init);
        ::_exit (refused && init.size() == 1 ? 0 : 1);
    }

    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 0) << "1: the kill of init was not refused; 3: no plain user to become";
}

TEST (Processes, TheResourceFolderIsSearchedUpwardsFromTheExecutable)
{
    const auto exeFolder = juce::File::getSpecialLocation (juce::File::hostApplicationPath).getParentDirectory();
    EXPECT_EQ (Program::findResourceDirectory ({}), exeFolder);
    EXPECT_EQ (Program::findResourceDirectory ("NoSuchResourceFolderAnywhere"), exeFolder);

    // The executable's own folder is found from itself.
    EXPECT_EQ (Program::findResourceDirectory (exeFolder.getFileName()), exeFolder);
}

} // namespace
} // namespace zek
