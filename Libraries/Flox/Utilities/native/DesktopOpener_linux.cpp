#include "Flox/Utilities/native/DesktopOpener.h"

#include <cerrno>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace flox::native
{

namespace
{
    /** The first executable file called name in the absolute folders of PATH; empty when none. A
        relative entry (such as "." or an empty one) would run whatever the working folder holds:
        it is skipped. */
    std::string findOpenerOnSearchPath (const char* name)
    {
        const auto searchPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});

        for (const auto& folder : juce::StringArray::fromTokens (searchPath, ":", {}))
        {
            if (! juce::File::isAbsolutePath (folder))
                continue;

            const auto candidate = juce::File (folder).getChildFile (name);

            if (candidate.existsAsFile() && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
                return candidate.getFullPathName().toStdString();
        }

        return {};
    }

    /** In a forked child: closes every descriptor above the standard ones, so that the opener (and
        the browser it starts, which may outlive this program) holds none of this program's files or
        sockets. Only async-signal-safe calls. */
    void closeInheritedDescriptors()
    {
        const long limit = ::sysconf (_SC_OPEN_MAX);
        const int last = limit > 0 && limit < 65536 ? (int) limit : 65536;

        for (int fd = 3; fd < last; ++fd)
            ::close (fd);
    }
}

bool startDesktopOpener (const juce::String& address)
{
    // Everything the children need is made before forking: after fork only async-signal-safe calls.
    const auto program = findOpenerOnSearchPath ("xdg-open");

    if (program.empty())
        return false;

    std::string argument = address.toStdString();
    std::string programName = "xdg-open";
    char* const arguments[] = { programName.data(), argument.data(), nullptr };

    const pid_t child = ::fork();

    if (child < 0)
        return false;

    if (child == 0)
    {
        // The opener runs in a grandchild that init adopts, so that no zombie is left behind and
        // this program never waits for the browser.
        const pid_t opener = ::fork();

        if (opener == 0)
        {
            closeInheritedDescriptors();
            ::execve (program.c_str(), arguments, environ);
            ::_exit (127);
        }

        ::_exit (opener < 0 ? 1 : 0);
    }

    int status = 0;

    while (::waitpid (child, &status, 0) < 0)
        if (errno != EINTR)
            return false;

    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

} // namespace flox::native
