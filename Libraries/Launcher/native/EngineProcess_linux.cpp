#include "Launcher/native/EngineProcess.h"

#include <fcntl.h>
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

    /** The state letter of /proc/<pid>/stat: it follows the last ')' (the command name may hold any). */
    juce::juce_wchar readProcessState (const juce::File& processFolder)
    {
        const auto stat = readProcFile (processFolder.getChildFile ("stat"), 1024).toString();
        const auto afterName = stat.fromLastOccurrenceOf (")", false, false).trimStart();
        return afterName.isEmpty() ? 0 : afterName[0];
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

std::vector<int> findProcessesByName (const juce::String& name)
{
    std::vector<int> found;

    if (name.isEmpty() || name.containsChar ('/'))
        return found;

    const auto self = (int) getpid();

    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto folder = entry.getFile();
        const auto folderName = folder.getFileName();

        if (! folderName.containsOnly ("0123456789") || folderName.length() > 9)
            continue;

        const auto pid = folderName.getIntValue();

        if (pid == self || pid <= 0)
            continue;

        // An ended process that its parent has not collected yet is not running.
        const auto state = readProcessState (folder);

        if (state == 0 || state == 'Z' || state == 'X')
            continue;

        if (matchesName (folder, name))
            found.push_back (pid);
    }

    std::sort (found.begin(), found.end());
    return found;
}

} // namespace launcher
