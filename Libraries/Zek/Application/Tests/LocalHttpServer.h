/*
 * Spawns a Python child that serves a folder and ties its lifetime to one object. The constructor
 * picks a port, starts the child and polls until a connection succeeds, so a test can ask for URLs
 * once isRunning() gives true. start() and stop() share pid, which is positive only while there is
 * a child left to reap.
 */
#pragma once

// A static HTTP server on 127.0.0.1 for the tests of version lists: Python's http.server serving a
// folder, on a free port picked by the test, stopped (and reaped) when the object goes.

#include <juce_core/juce_core.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zek::test
{

class LocalHttpServer
{
public:
    explicit LocalHttpServer (const juce::File& folder)
    {
        // Each attempt picks a new port, as another process can take the number between its
        // release in pickFreePort() and the child's own bind.
        for (int attempt = 0; attempt < 5 && ! running; ++attempt)
            running = start (folder);
    }

    ~LocalHttpServer()
    {
        stop();
    }

    bool isRunning() const noexcept     { return running; }
    int getPort() const noexcept        { return port; }
    juce::String getUrl (const juce::String& path) const
    {
        return "http://127.0.0.1:" + juce::String (port) + path;
    }

private:
    static int pickFreePort()
    {
        // Port 0 lets the system choose. The socket closes on return, which frees the number for
        // the child.
        juce::StreamingSocket socket;

        if (! socket.createListener (0, "127.0.0.1"))
            return 0;

        return socket.getBoundPort();
    }

    bool start (const juce::File& folder)
    {
        port = pickFreePort();

        if (port <= 0)
            return false;

        std::string python = "python3", module = "-m", server = "http.server", bind = "--bind", address = "127.0.0.1",
                    directory = "--directory", path = folder.getFullPathName().toStdString(),
                    portText = std::to_string (port);
        char* argv[] = { python.data(), module.data(), server.data(), bind.data(), address.data(),
                         directory.data(), path.data(), portText.data(), nullptr };

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
        const bool spawned = posix_spawnp (&pid, "python3", &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy (&actions);

        if (! spawned)
        {
            pid = -1;
            return false;
        }

        // Ready once it accepts a connection; a server that ended (port taken meanwhile) is retried.
        for (int waited = 0; waited < 15000; waited += 50)
        {
            int status = 0;

            // With WNOHANG, 0 means the child still runs. Getting pid back means it has ended and
            // is now reaped, so the number is cleared: the system may reuse it, and stop() must
            // not signal a stranger.
            if (::waitpid (pid, &status, WNOHANG) == pid)
            {
                pid = -1;
                return false;
            }

            juce::StreamingSocket probe;

            if (probe.connect ("127.0.0.1", port, 200))
                return true;

            juce::Thread::sleep (50);
        }

        stop();
        return false;
    }

    void stop()
    {
        if (pid > 0)
        {
            ::kill (pid, SIGTERM);

            int status = 0;

            // SIGTERM gets about 3 seconds (150 polls of 20 ms); after that SIGKILL cannot be
            // ignored, so the blocking waitpid returns.
            for (int waited = 0; waited < 3000; waited += 20)
            {
                if (::waitpid (pid, &status, WNOHANG) == pid)
                {
                    pid = -1;
                    return;
                }

                juce::Thread::sleep (20);
            }

            ::kill (pid, SIGKILL);
            ::waitpid (pid, &status, 0);
            pid = -1;
        }

        running = false;
    }

    pid_t pid = -1;
    int port = 0;
    bool running = false;
};

} // namespace zek::test
