#include "Launcher/native/EngineProcess.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace launcher
{

namespace
{
    /** The first bytes of a /proc file (its files report no size, so they are read to their end). */
    juce::MemoryBlock readProcFile (const juce::File& file, size_t maximumBytes)
    {
        juce::MemoryBlock block;
        const auto descriptor = open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);

        if (descriptor < 0)
            return block;

        char buffer[1024];

        while (block.getSize() < maximumBytes)
        {
            const auto wanted = juce::jmin (sizeof (buffer), maximumBytes - block.getSize());
            const auto got = read (descriptor, buffer, wanted);

            if (got <= 0)
                break;

            block.append (buffer, (size_t) got);
        }

        close (descriptor);
        return block;
    }

    juce::String getBaseName (const juce::String& path)
    {
        return path.fromLastOccurrenceOf ("/", false, false);
    }

    std::atomic<juce::int64> processListReads { 0 };

    /** What /proc/<pid>/stat tells of a process: its state letter (0 when it is gone) and its
        session. */
    struct ProcessStatus
    {
        juce::juce_wchar state = 0;
        int session = 0;

        bool isRunning() const noexcept     { return state != 0 && state != 'Z' && state != 'X'; }
    };

    /** The state letter follows the last ')' (the command name may hold any), then the parent,
        the process group and the session. */
    ProcessStatus readProcessStatus (const juce::File& processFolder)
    {
        const auto stat = readProcFile (processFolder.getChildFile ("stat"), 1024).toString();
        const auto afterName = stat.fromLastOccurrenceOf (")", false, false).trimStart();

        ProcessStatus status;

        if (afterName.isEmpty())
            return status;

        juce::StringArray fields;
        fields.addTokens (afterName, " ", {});
        status.state = afterName[0];
        status.session = fields.size() > 3 ? fields[3].getIntValue() : 0;
        return status;
    }

    juce::File getProcessFolder (int processId)
    {
        return juce::File ("/proc/" + juce::String (processId));
    }

    /** A process folder belongs to the process's effective user. */
    bool belongsToUser (const juce::File& processFolder, uid_t user)
    {
        struct stat information {};
        return ::stat (processFolder.getFullPathName().toRawUTF8(), &information) == 0 && information.st_uid == user;
    }

    bool belongsToLaunchersUser (const juce::File& processFolder)
    {
        return belongsToUser (processFolder, ::geteuid());
    }

    /** Calls visit (pid, folder) for every process folder of /proc, counting the read. */
    template <typename Visit>
    void forEachProcess (Visit&& visit)
    {
        ++processListReads;

        // Read directly: a directory iterator would look up each entry's details (a stat and an
        // access check per process) that only the process folders' names are needed for here.
        auto* directory = ::opendir ("/proc");

        if (directory == nullptr)
            return;

        while (auto* entry = ::readdir (directory))
        {
            const auto* name = entry->d_name;
            const auto length = std::strlen (name);

            if (length == 0 || length > 9 || std::strspn (name, "0123456789") != length)
                continue;

            if (const auto pid = std::atoi (name); pid > 0)
                visit (pid, getProcessFolder (pid));
        }

        ::closedir (directory);
    }

    /** The running processes of the launcher's user in the session. */
    std::vector<int> findSessionProcesses (int sessionId)
    {
        std::vector<int> found;

        forEachProcess ([&] (int pid, const juce::File& folder)
        {
            const auto status = readProcessStatus (folder);

            if (status.session == sessionId && status.isRunning() && belongsToLaunchersUser (folder))
                found.push_back (pid);
        });

        return found;
    }

    void signalSession (int sessionId, const std::vector<int>& members, int signal)
    {
        ::kill (-(pid_t) sessionId, signal);

        for (auto pid : members)
            ::kill ((pid_t) pid, signal);
    }

    bool matchesName (const juce::File& processFolder, const juce::String& name)
    {
        // A binary: the file name of its executable.
        char target[4096] = {};
        const auto length = readlink (processFolder.getChildFile ("exe").getFullPathName().toRawUTF8(), target, sizeof (target) - 1);

        if (length > 0)
        {
            auto executable = getBaseName (juce::String::fromUTF8 (target, (int) length));
            executable = executable.upToLastOccurrenceOf (" (deleted)", false, false);

            if (executable == name)
                return true;
        }

        // A script (or a process whose executable cannot be read): its command name is the file
        // name it was started as, cut to 15 characters; its first two arguments tell which file.
        const auto command = readProcFile (processFolder.getChildFile ("comm"), 64).toString().trimEnd();

        if (command != name.substring (0, 15))
            return false;

        // The arguments are separated by null characters.
        const auto commandLine = readProcFile (processFolder.getChildFile ("cmdline"), 8192);
        const auto* data = static_cast<const char*> (commandLine.getData());
        const auto size = commandLine.getSize();
        size_t start = 0;

        for (int argument = 0; argument < 2 && start < size; ++argument)
        {
            size_t end = start;

            while (end < size && data[end] != 0)
                ++end;

            if (getBaseName (juce::String::fromUTF8 (data + start, (int) (end - start))) == name)
                return true;

            start = end + 1;
        }

        return false;
    }
}

std::vector<int> findProcessesByName (const juce::String& name, int userId)
{
    const auto user = userId < 0 ? ::geteuid() : (uid_t) userId;
    std::vector<int> found;

    if (name.isEmpty() || name.containsChar ('/'))
        return found;

    const auto self = (int) getpid();

    forEachProcess ([&] (int pid, const juce::File& folder)
    {
        // An ended process that its parent has not collected yet is not running; another user's
        // process is never the launcher's engine.
        if (pid != self && belongsToUser (folder, user) && readProcessStatus (folder).isRunning()
            && matchesName (folder, name))
            found.push_back (pid);
    });

    std::sort (found.begin(), found.end());
    return found;
}

//==============================================================================
int getLedEngineSession (int processId)
{
    if (processId <= 1)
        return 0;

    const auto folder = getProcessFolder (processId);
    const auto status = readProcessStatus (folder);

    if (! status.isRunning() || status.session != processId || ! belongsToLaunchersUser (folder)
        || (int) ::getsid (0) == processId)
        return 0;

    return processId;
}

bool isEngineSessionRunning (int sessionId)
{
    if (sessionId <= 1)
        return false;

    // The leader (the process the launcher started, or what it exec'd into).
    if (getLedEngineSession (sessionId) == sessionId)
        return true;

    // Leader gone: the wrapper's children may live on in its process group.
    if (::kill (-(pid_t) sessionId, 0) != 0 && errno == ESRCH)
        return false;

    return ! findSessionProcesses (sessionId).empty();
}

bool endEngineSession (int sessionId, int timeoutMs)
{
    if (sessionId <= 1 || (int) ::getsid (0) == sessionId)
        return false;

    auto waitForEnd = [sessionId] (int milliseconds)
    {
        for (int waited = 0;; waited += 10)
        {
            reapFinishedEngineProcesses();

            if (! isEngineSessionRunning (sessionId))
                return true;

            if (waited >= milliseconds)
                return false;

            ::usleep (10000);
        }
    };

    signalSession (sessionId, findSessionProcesses (sessionId), SIGTERM);

    if (waitForEnd (timeoutMs))
        return true;

    signalSession (sessionId, findSessionProcesses (sessionId), SIGKILL);
    return waitForEnd (2000);
}

juce::String getProcessIdentity (int processId)
{
    if (processId <= 0)
        return {};

    const auto folder = getProcessFolder (processId);

    if (! belongsToLaunchersUser (folder))
        return {};

    // The start time is the 20th field after the command name, in clock ticks since boot.
    const auto stat = readProcFile (folder.getChildFile ("stat"), 1024).toString();
    juce::StringArray fields;
    fields.addTokens (stat.fromLastOccurrenceOf (")", false, false).trimStart(), " ", {});

    if (fields.size() < 20 || fields[0] == "Z" || fields[0] == "X" || ! fields[19].containsOnly ("0123456789"))
        return {};

    return juce::String (processId) + ":" + fields[19];
}

juce::int64 getProcessListReadCount()
{
    return processListReads.load();
}

} // namespace launcher
