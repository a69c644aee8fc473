#pragma once

#include <juce_core/juce_core.h>

namespace zek
{

class NetworkConnection;

//==============================================================================
/**
    Told of a network connection's events (a server for the connections it accepted, the owner of a
    client for the client's connection). The calls come from the connection's threads: made from the
    thread that establishes the connection, received frames and most losses from the connection
    thread, a loss caused by disconnect from the thread that disconnects.
*/
class NetworkConnectionListener
{
public:
    virtual ~NetworkConnectionListener() = default;

    /** The connection is established. Nothing by default. */
    virtual void connectionMade (NetworkConnection& /*connection*/) {}
    /** The connection is over (after it was made). Nothing by default. */
    virtual void connectionLost (NetworkConnection& /*connection*/) {}
    /** A complete frame arrived; the callee may move the block's content away. */
    virtual void messageReceived (NetworkConnection& connection, juce::MemoryBlock& block) = 0;
};

} // namespace zek
