/*
 * Carries a session's changes to its other machines through a hook that finds the sender of the
 * calling thread's service. The first send to a member makes and connects its client; later sends
 * reuse it and only queue an envelope. A lost connection is stamped on the client's threads, and
 * send reads that atomic stamp to choose between queueing on and giving up.
 */
#include "PalvoSDK/Engine/SessionMembersSender.h"

#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/Session.h"
#include "Zek/Network/MessageEnvelope.h"

namespace palvo
{

namespace
{
    std::atomic<int> numHookUsers { 0 };

    bool sendFromCurrentService (SessionServer& server, const zek::MessageStates& states)
    {
        // Without a current rendering service, or with one that has no sender, the answer is
        // false, the same as for an unreached member.
        auto* service = dynamic_cast<RenderingService*> (zek::Service::getCurrent());
        auto* sender = service != nullptr ? service->getSessionMembersSender() : nullptr;
        return sender != nullptr && sender->send (server, states);
    }
}

SessionMembersSender::Member::Member()
    : unconnectedSince (juce::Time::getMillisecondCounter())
{
    client.connection.setListener (this);
}

SessionMembersSender::Member::~Member()
{
    client.connection.setListener (nullptr);
}

void SessionMembersSender::Member::connectionLost (zek::NetworkConnection&)
{
    unconnectedSince = juce::Time::getMillisecondCounter();
}

void SessionMembersSender::Member::messageReceived (zek::NetworkConnection&, juce::MemoryBlock& block)
{
    client.connection.processReceivedData (block);
}

//==============================================================================
SessionMembersSender::SessionMembersSender() = default;
SessionMembersSender::~SessionMembersSender() = default;

void SessionMembersSender::installHook()
{
    // Only the step from 0 to 1 installs, and removeHook undoes it on the step from 1 to 0, so
    // several senders share one hook.
    if (numHookUsers++ == 0)
        Session::sendToMember.install (&sendFromCurrentService);
}

void SessionMembersSender::removeHook()
{
    if (--numHookUsers == 0)
        Session::sendToMember.remove (&sendFromCurrentService);
}

bool SessionMembersSender::send (SessionServer& server, const zek::MessageStates& states)
{
    const auto& host = server.address.host.get();
    const auto port = server.address.port.getValue();
    const auto key = server.hostName.get() + "|" + host + ":" + juce::String (port);
    auto& member = members[key];

    if (member == nullptr)
    {
        member = std::make_unique<Member>();
        member->client.connection.description.setValue ("Session member " + server.hostName.get());
        member->client.connect (server.hostName, zek::NetworkAddress (host, port));
    }

    auto& connection = member->client.connection;

    if (! connection.isConnected())
    {
        // Unsigned subtraction stays right when the millisecond counter wraps: lost at 4294967290
        // and read at 10, it gives 16.
        const auto waited = (int) (juce::Time::getMillisecondCounter() - member->unconnectedSince.load());

        if (waited >= unreachedAfterMs)
        {
            // What waits for an unreached member would arrive long after the changes behind it.
            connection.clearPendingWrites();
            return false;
        }
    }

    // No target: the member's server hands the envelope to the service that runs it.
    zek::FramePayload payload;

    if (! zek::writeMessageEnvelope (states, Session::sharingServiceName, {}, payload))
        return false;

    return connection.queueMessage (std::move (payload));
}

} // namespace palvo
