/*
 * Answers questions about the machine from files under /sys and /etc, with sysconf and uname
 * beside them. The firmware table goes through the general whole-file reader, which enforces the
 * size limit. The processor count and the system name fall back to a usable value when the system
 * gives none, while the node lookup reports -1.
 */
#include "Zek/Application/native/SystemInformation.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>

namespace zek::native
{

bool readFirmwareTable (juce::MemoryBlock& table, size_t maxSize)
{
    // The kernel exposes the structure table itself (the entry point lives in smbios_entry_point).
    return readWholeFile ("/sys/firmware/dmi/tables/DMI", table, maxSize);
}

bool readWholeFile (const char* path, juce::MemoryBlock& table, size_t maxSize)
{
    const int fd = ::open (path, O_RDONLY | O_CLOEXEC);

    if (fd < 0)
        return false;

    // Collected apart from the caller's block, which is replaced only after a complete read.
    juce::MemoryBlock data;
    char buffer[4096];
    bool ok = true;

    for (;;)
    {
        const auto n = ::read (fd, buffer, sizeof (buffer));

        if (n < 0)
        {
            // A signal interrupted the read before it got data; trying again loses nothing.
            if (errno == EINTR)
                continue;

            ok = false;
            break;
        }

        if (n == 0)
            break;

        // Tested before appending, so a file of exactly maxSize bytes passes and one byte more is
        // refused.
        if (data.getSize() + (size_t) n > maxSize)
        {
            ok = false;
            break;
        }

        data.append (buffer, (size_t) n);
    }

    ::close (fd);

    if (! ok || data.getSize() == 0)
        return false;

    table = std::move (data);
    return true;
}

int getNumConfiguredProcessors()
{
    // sysconf gives -1 when it cannot tell, which becomes 1; the upper bound of 65536 keeps the
    // narrowing to int in range.
    const auto n = ::sysconf (_SC_NPROCESSORS_CONF);
    return n > 0 ? (int) juce::jmin<long> (n, 1 << 16) : 1;
}

int getNumaNodeOfProcessor (int processor)
{
    // /sys/devices/system/cpu/cpuN/ holds a link "nodeM" on kernels with NUMA support.
    const auto folder = "/sys/devices/system/cpu/cpu" + std::to_string (processor);
    auto* dir = ::opendir (folder.c_str());

    if (dir == nullptr)
        return -1;

    int node = -1;

    while (auto* entry = ::readdir (dir))
    {
        const juce::String name (entry->d_name);

        // "node1" gives 1; a bare "node" or a name with other characters after it is passed over.
        if (name.startsWith ("node") && name.length() > 4 && name.substring (4).containsOnly ("0123456789"))
        {
            node = name.substring (4).getIntValue();
            break;
        }
    }

    ::closedir (dir);
    return node;
}

juce::String getOperatingSystemName()
{
    const juce::File osRelease ("/etc/os-release");

    if (osRelease.existsAsFile() && osRelease.getSize() < 65536)
    {
        juce::StringArray lines;
        osRelease.readLines (lines);

        for (auto& line : lines)
            if (line.startsWith ("PRETTY_NAME="))
            {
                // The value is usually quoted in the file, so PRETTY_NAME="Debian GNU/Linux 12"
                // yields the text without its quotes. An empty one lets the search go on to the
                // kernel's name.
                const auto value = line.fromFirstOccurrenceOf ("=", false, false).trim().unquoted();

                if (value.isNotEmpty())
                    return value;
            }
    }

    struct utsname names {};

    if (::uname (&names) == 0)
        return juce::String (names.sysname) + " " + juce::String (names.release);

    return "Linux";
}

} // namespace zek::native
