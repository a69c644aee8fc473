#pragma once

#include "Zek/Network/Message.h"
#include "Zek/Network/NetworkClient.h"
#include "Zek/Network/NetworkConnectionListener.h"

#include <atomic>
#include <map>
#include <memory>

namespace palvo
{

class SessionServer;

//==============================================================================
/**
    Sends a session's shared changes to the session's other machines: one network client per member
    (by host name, address and port), made and connected on the first send to that member, which
    then reconnects on its own thread with a growing pause whenever the member is lost. A send only
    queues the changes, as one message envelope from the service "session", on the member's
    connection: the caller's frame never waits for the network. The member's engine server hands
    the envelope to the service that runs it.

    While a member is being reached (up to unreachedAfterMs since its client was made or its
    connection was lost) the changes wait in its queue and are written once it connects; past that a
    member that is still not connected is unreached: its queue is emptied and send answers false, so
    that the session names it. Owner's thread (the rendering service's) for everything but the
    listener calls.
*/
class SessionMembersSender
{
public:
    SessionMembersSender();
    /** Gives each connected member a moment to take what is queued, then stops every client. */
    ~SessionMembersSender();

    /** Queues states for server; false when the member is unreached (nothing queued for it). */
    bool send (SessionServer& server, const zek::MessageStates& states);

    /** How long a member that is not connected is waited for before it counts as unreached. */
    static constexpr int defaultUnreachedAfterMs = 3000;
    void setUnreachedAfterMs (int milliseconds) noexcept    { unreachedAfterMs = milliseconds; }

    /** The members a client was made for. */
    int getNumMembers() const noexcept                      { return (int) members.size(); }

    /** Installs, for as long as one sender lives, the session's hook that sends through the sender
        of the calling thread's rendering service. */
    static void installHook();
    static void removeHook();

private:
    /** One member's client; it hears its own connection (on the client's threads). */
    struct Member : public zek::NetworkConnectionListener
    {
        Member();
        ~Member() override;

        void connectionLost (zek::NetworkConnection& connection) override;
        void messageReceived (zek::NetworkConnection& connection, juce::MemoryBlock& block) override;

        zek::NetworkClient client;
        /** Millisecond counter when the member last stopped being connected (or its client was made). */
        std::atomic<juce::uint32> unconnectedSince;
    };

    std::map<juce::String, std::unique_ptr<Member>> members;
    int unreachedAfterMs = defaultUnreachedAfterMs;
};

} // namespace palvo
