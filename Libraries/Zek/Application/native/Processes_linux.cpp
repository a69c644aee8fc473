/*
 * Finds, inspects and ends other processes through /proc and signals. The listing walks the
 * numeric folders of /proc, drops those of other users, and keeps the ones whose executable name
 * matches and which have not ended. The listing and the ending routine share one test for "has
 * ended", read from the stat file, so a process that was not reaped yet counts as gone in both.
 * Nothing is cached: each call reads /proc afresh, and a process may end between two steps.
 */
#include "Zek/Application/native/Processes.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zek::native
{

namespace
{
    /** The state letter of /proc/<pid>/stat ('R', 'S', 'Z', ...), or 0 when the process is gone. */
    char getProcessState (uint32_t processId)
    {
        char path[64];
        std::snprintf (path, sizeof (path), "/proc/%u/stat", processId);

        auto* f = std::fopen (path, "r");

        if (f == nullptr)
            return 0;

        // "pid (comm) S ...": the name may hold spaces and parentheses, so the state follows the
        // last ')'.
        char buffer[1024];
        // One byte stays free for the terminator that the scan below stops at.
        const auto size = std::fread (buffer, 1, sizeof (buffer) - 1, f);
        std::fclose (f);
        buffer[size] = 0;

        const char* close = nullptr;

        for (const char* p = buffer; *p != 0; ++p)
            if (*p == ')')
                close = p;

        // For "42 (a) b) S 1" the last ')' is the one after b, so close[2] is 'S'. Text cut off
        // before the state gives 0.
        return (close != nullptr && close[1] == ' ' && close[2] != 0) ? close[2] : 0;
    }

    bool hasEnded (uint32_t processId)
    {
        // A zombie still answers to signals and keeps its /proc folder until its parent reaps it,
        // so mere existence would not show that it has ended.
        const auto state = getProcessState (processId);
        return state == 0 || state == 'Z' || state == 'X';
    }

    /** The base name of the executable behind /proc/<pid>/exe; empty when it cannot be read. */
    juce::String getExecutableName (const char* processFolder)
    {
        char path[64], target[4096];
        std::snprintf (path, sizeof (path), "/proc/%s/exe", processFolder);

        // readlink does not terminate the text, hence the spare byte and the explicit 0 below.
        const auto length = ::readlink (path, target, sizeof (target) - 1);

        if (length <= 0)
            return {};

        target[length] = 0;
        auto text = juce::String::fromUTF8 (target, (int) length);

        // An executable replaced or removed while it runs is shown with this suffix.
        if (text.endsWith (" (deleted)"))
            text = text.dropLastCharacters (10);

        return text.fromLastOccurrenceOf ("/", false, false);
    }
}

std::set<uint32_t> listProcessesByName (const juce::String& name, juce::int64 userId)
{
    std::set<uint32_t> found;
    const auto user = userId < 0 ? ::geteuid() : (uid_t) userId;
    const auto self = (uint32_t) ::getpid();

    auto* proc = ::opendir ("/proc");

    if (proc == nullptr)
        return found;

    while (auto* entry = ::readdir (proc))
    {
        char* end = nullptr;
        const auto id = std::strtoul (entry->d_name, &end, 10);

        // Skips entries that are not entirely a number, such as "self" or "meminfo", and ids that
        // do not fit the result type.
        if (end == entry->d_name || *end != 0 || id == 0 || id > 0xffffffffu || (uint32_t) id == self)
            continue;

        // The folder of a process belongs to its effective user.
        char folder[300];
        std::snprintf (folder, sizeof (folder), "/proc/%s", entry->d_name);
        struct stat information {};

        // stat also fails when the process ended after readdir returned its entry.
        if (::stat (folder, &information) != 0 || information.st_uid != user)
            continue;

        if (getExecutableName (entry->d_name) == name && ! hasEnded ((uint32_t) id))
            found.insert ((uint32_t) id);
    }

    ::closedir (proc);
    return found;
}

bool readProcessEnvironmentVariable (uint32_t processId, const juce::String& name, juce::String& value, bool& isSet)
{
    char path[64];
    std::snprintf (path, sizeof (path), "/proc/%u/environ", processId);

    auto* f = std::fopen (path, "r");

    if (f == nullptr)
        return false;

    // NUL-separated "NAME=value" entries; an environment is bounded by the system (ARG_MAX).
    std::string text;
    char buffer[4096];
    size_t size = 0;

    while ((size = std::fread (buffer, 1, sizeof (buffer), f)) > 0 && text.size() < (size_t) 16 * 1024 * 1024)
        text.append (buffer, size);

    const auto failed = std::ferror (f) != 0;
    std::fclose (f);

    if (failed)
        return false;

    const auto prefix = (name + "=").toStdString();
    // The outputs are written only once the whole read has succeeded; on false they keep what the
    // caller had.
    isSet = false;
    value = {};

    for (size_t start = 0; start < text.size();)
    {
        auto end = text.find ('\0', start);

        if (end == std::string::npos)
            end = text.size();

        // The prefix includes '=', so looking for PATH does not match an entry "PATHS=x".
        if (text.compare (start, prefix.size(), prefix) == 0)
        {
            isSet = true;
            // With "A=1", NUL, "HOME=/x", NUL and the name HOME, start is 4, the prefix 5 long and
            // end 11, which leaves the 2 bytes "/x".
            value = juce::String::fromUTF8 (text.data() + start + prefix.size(), (int) (end - start - prefix.size()));
            break;
        }

        start = end + 1;
    }

    return true;
}

juce::String getOwnExecutableName()
{
    return getExecutableName ("self");
}

bool endProcess (uint32_t processId, int timeoutMs)
{
    if (::kill ((pid_t) processId, SIGTERM) != 0)
        return errno == ESRCH;

    // Counts sleeps of 10 ms rather than measured time: 25 gives three checks. Zero or less goes
    // straight to SIGKILL.
    for (int waited = 0; waited < timeoutMs; waited += 10)
    {
        if (hasEnded (processId))
            return true;

        ::usleep (10000);
    }

    if (::kill ((pid_t) processId, SIGKILL) != 0)
        return errno == ESRCH;

    // SIGKILL cannot be caught, but the kernel still needs time to tear the process down, so this
    // polls for about 2 seconds more.
    for (int waited = 0; waited < 2000; waited += 10)
    {
        if (hasEnded (processId))
            return true;

        ::usleep (10000);
    }

    return hasEnded (processId);
}

} // namespace zek::native
