#include "Zek/Network/MessageNetworkConnection.h"

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/ProgramInterface.h"
#include "Zek/Core/StateTextWriter.h"
#include "Zek/Network/MessageEnvelope.h"
#include "Zek/Network/NetworkTrace.h"
#include "Zek/Network/Service.h"

namespace zek
{

namespace
{
    Service* findProgramService (const juce::String& name)
    {
        auto* program = ProgramInterface::getRunning();

        if (program == nullptr)
            return nullptr;

        if (auto* service = program->findServiceInterface (name))
            return dynamic_cast<Service*> (&service->getServiceObject());

        return nullptr;
    }

    bool isQuietMessageClass (const juce::String& className)
    {
        return className == "DiffObjectSpaceMessage" || className == "ControlEventMessage"
            || className == "NetworkClockMessage";
    }
}

MessageNetworkConnection::MessageNetworkConnection (const juce::String& defaultTarget)
    : defaultTargetService (defaultTarget)
{
    processors.setParent (this);
}

MessageNetworkConnection::~MessageNetworkConnection()
{
    setListener (nullptr);

    // First the connection thread ends, so that no frame is routed with a proxy being forgotten.
    disconnect();

    if (ProgramInterface::getRunning() != nullptr)
    {
        std::vector<NetworkMessageProcessor*> proxies;

        {
            const juce::ScopedLock sl (processorsLock);

            for (int i = 0; i < processors.getNumElements(); ++i)
                proxies.push_back (processors.getTypedElement (i));
        }

        // Outside the lock: forgetOrigin waits for a dispatch pass, which may look up a proxy.
        for (auto* processor : proxies)
        {
            auto& local = processor->getLocalServiceName();
            auto* service = local.isNotEmpty() ? findProgramService (local) : Service::getCurrent();

            if (service != nullptr)
                service->forgetOrigin (processor);
        }
    }

    const juce::ScopedLock sl (processorsLock);

    for (int i = 0; i < processors.getNumElements(); ++i)
        processors.getTypedElement (i)->detachConnection();
}

NetworkMessageProcessor* MessageNetworkConnection::getMessageProcessor (const juce::String& local, const juce::String& remote)
{
    return findOrMakeProcessor (local, remote, false);
}

NetworkMessageProcessor* MessageNetworkConnection::findOrMakeProcessor (const juce::String& local, const juce::String& remote,
                                                                        bool forPeer)
{
    const juce::ScopedLock sl (processorsLock);

    auto found = processorsByNames.find ({ local, remote });

    if (found != processorsByNames.end())
        return found->second;

    if (forPeer && (int) processorsByNames.size() >= maxPeerProcessors.load())
        return nullptr;

    // Appended without a change notification: this runs on the connection thread, and a notification
    // would count and walk up the connection and its owners while the service thread changes them
    // (a hello sets the description; the server's update takes the connection over).
    auto* processor = new NetworkMessageProcessor (local, remote, this);
    processorsByNames.emplace (std::make_pair (local, remote), processor);
    processors.append (processor, false);
    return processor;
}

void MessageNetworkConnection::processReceivedData (const juce::MemoryBlock& block)
{
    juce::String source, target;
    MessageStates messages;

    if (! readMessageEnvelope (block, source, target, messages))
        return;

    if (NetworkTrace::isEnabled())
    {
        for (auto& state : messages)
        {
            auto* expression = state != nullptr ? state->getClassExpression() : nullptr;
            auto className = expression != nullptr ? expression->getName() : juce::String();

            if (! isQuietMessageClass (className))
                NetworkTrace::write ("== NETWORK == Process incoming message " + className.substring (0, 200)
                                     + (state != nullptr ? NetworkTrace::describe (*state, 3) : juce::String()));
        }
    }

    if (target.isEmpty())
        target = defaultTargetService;

    auto* service = findProgramService (target);

    if (service == nullptr)
        return;

    // Each pair of names keeps a proxy for the life of the connection: a peer may name only so many.
    auto* processor = findOrMakeProcessor (target, source, true);

    if (processor == nullptr)
    {
        if (! processorLimitReported.exchange (true))
            writeToDebugOutput ("== NETWORK == " + getName() + ": more than " + juce::String (maxPeerProcessors.load())
                                + " source services on one connection, the messages of further ones are dropped");

        return;
    }

    service->processMessages (messages, processor);
}

MessageNetworkConnectionClass::MessageNetworkConnectionClass()
    : CppClassOf ({ "NetworkConnection", false, {}, {} })
{
}

} // namespace zek
