#pragma once

#include <juce_core/juce_core.h>

namespace zek::test
{

/** The first port of the range the tests' own servers take their ports from, and its end: below the
    range from which the system gives the client side of connections their ports, which scripts/test
    moves to 49152-60999 in its private network. */
constexpr int firstTestPort = 20000;
constexpr int endOfTestPorts = 49152;

/** A port free on 127.0.0.1 for both TCP and UDP when asked, at random in the tests' range; 0 when
    none was found. A port the system picked itself (bind to port 0) could be taken a moment later by
    the client side of any connection that a test of another process opens meanwhile (a flood of a
    few hundred makes it likely), before the server that was meant to have it binds it. */
inline int findFreePort()
{
    static juce::Random random;

    for (int attempt = 0; attempt < 1000; ++attempt)
    {
        const auto port = firstTestPort + random.nextInt (endOfTestPorts - firstTestPort);
        juce::StreamingSocket listener;

        if (! listener.createListener (port, "127.0.0.1"))
            continue;

        juce::DatagramSocket datagram (false);

        if (datagram.bindToPort (port, "127.0.0.1"))
            return port;
    }

    return 0;
}

} // namespace zek::test
