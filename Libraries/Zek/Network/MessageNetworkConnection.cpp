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
            proxies = processors;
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

    std::vector<NetworkMessageProcessor*> released;

    {
        const juce::ScopedLock sl (processorsLock);
        processorsByNames.clear();
        released.swap (processors);
    }

    for (auto* processor : released)
    {
        processor->detachConnection();

        if (processor->getParent() == this)
            processor->setParent (nullptr);

        processor->releaseReference();
    }
}

int MessageNetworkConnection::getNumProcessors() const
{
    const juce::ScopedLock sl (processorsLock);
    return (int) processors.size();
}

NetworkMessageProcessor* MessageNetworkConnection::getProcessor (int index) const
{
    const juce::ScopedLock sl (processorsLock);
    return index >= 0 && index < (int) processors.size() ? processors[(size_t) index] : nullptr;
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

    // This runs on the connection thread while the owner's thread changes the connection and its
    // place in the tree (a hello sets the description; the server's update takes the connection
    // over): only the new proxy and this list are written, and nothing above the connection is read
    // (an owned vector's insertion would walk the connection's owners, and a notification would
    // count changes up through them).
    auto* processor = new NetworkMessageProcessor (local, remote, this);
    processor->addReference();
    processor->setParent (this);
    processorsByNames.emplace (std::make_pair (local, remote), processor);
    processors.push_back (processor);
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
            writeToDebugOutput ("== NETWORK == " + getSocketName() + ": more than " + juce::String (maxPeerProcessors.load())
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
