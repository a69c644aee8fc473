#include "PalvoSDK/Engine/native/ProcessAffinity.h"

#include <dirent.h>
#include <sched.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace palvo
{

namespace
{
    constexpr int maskBits = 64;

    /** The thread ids listed in /proc/self/task; empty when the folder cannot be read. */
    std::vector<pid_t> listThreads()
    {
        std::vector<pid_t> threads;

        if (auto* folder = opendir ("/proc/self/task"))
        {
            while (auto* entry = readdir (folder))
            {
                char* end = nullptr;
                const auto id = std::strtol (entry->d_name, &end, 10);

                if (end != entry->d_name && *end == 0 && id > 0)
                    threads.push_back ((pid_t) id);
            }

            closedir (folder);
        }

        return threads;
    }
}

juce::uint64 getProcessAffinity()
{
    cpu_set_t set;
    CPU_ZERO (&set);

    if (sched_getaffinity (0, sizeof (set), &set) != 0)
        return 0;

    juce::uint64 mask = 0;

    for (int cpu = 0; cpu < maskBits && cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET (cpu, &set))
            mask |= (juce::uint64) 1 << cpu;

    return mask;
}

bool setProcessAffinity (juce::uint64 mask)
{
    if (mask == 0)
        return false;

    cpu_set_t set;
    CPU_ZERO (&set);

    for (int cpu = 0; cpu < maskBits; ++cpu)
        if ((mask & ((juce::uint64) 1 << cpu)) != 0)
            CPU_SET (cpu, &set);

    // The mask of a Linux process is per thread: each one is set, this one through 0 when the list
    // cannot be read.
    auto threads = listThreads();

    if (threads.empty())
        return sched_setaffinity (0, sizeof (set), &set) == 0;

    bool allSet = true;

    // A thread that ended since the list was read (ESRCH) needs no mask.
    for (auto thread : threads)
        if (sched_setaffinity (thread, sizeof (set), &set) != 0 && errno != ESRCH)
            allSet = false;

    return allSet;
}

} // namespace palvo
