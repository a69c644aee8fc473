#include "Zek/Network/NetworkClient.h"

#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ServiceInterface.h"
#include "Zek/Network/MessageEnvelope.h"
#include "Zek/Network/NetworkClientHelloMessage.h"

namespace zek
{

NetworkClientThread::NetworkClientThread (MessageNetworkConnection& c)
    : juce::Thread ("NetworkClient"), connection (c)
{
}

void NetworkClientThread::run()
{
    while (! threadShouldExit())
    {
        if (connection.isConnected())
        {
            wait (1000);
            continue;
        }

        bool ok = connection.connectToSocket (announcedHost.get(), port, 1000);

        if (! ok && ! threadShouldExit())
            ok = connection.connectToSocket (hostName.get(), port, 1000);

        if (ok)
            connection.setConnected (true);
    }

    connection.disconnect();

    if (connection.isConnected())
        connection.connectionLost();
}

//==============================================================================
NetworkClient::NetworkClient()
{
    connection.setParent (this);
}

NetworkClient::~NetworkClient()
{
    if (isConnected())
    {
        if (! connection.waitUntilAllSent (1000))
            writeToDebugOutput ("Warning: not all messages were sent when deleting the NetworkClient");
    }
    else
    {
        connection.clearPendingWrites();
    }

    stop (6000);
}

void NetworkClient::connect (const HostIdentifier& host, const NetworkAddress& announcedAddress)
{
    stop (6000);

    // The hello goes first on every connection the thread makes.
    auto* service = ServiceInterface::getCurrentOfThread();
    auto localName = service != nullptr ? service->getServiceName() : juce::String();
    NetworkClientHelloMessage hello (connection.description.get());
    juce::MemoryBlock greeting;

    if (writeMessageEnvelope ({ Object::exportState (hello, false, true) }, localName, {}, greeting))
        connection.setGreeting (greeting);

    thread = std::make_unique<NetworkClientThread> (connection);
    thread->hostName.setValue (host.get(), Notify::no);
    thread->announcedHost.setValue (announcedAddress.host.get(), Notify::no);
    thread->port = announcedAddress.port.getValue();
    thread->startThread();
}

void NetworkClient::stop (int timeoutMs)
{
    if (thread != nullptr)
    {
        thread->signalThreadShouldExit();
        thread->notify();

        if (thread->isThreadRunning() && ! thread->stopThread (timeoutMs))
            getCurrentExecutionContext().error ("Palvo Client \"" + connection.description.get() + "\" thread killed by force");

        thread.reset();
    }

    connection.disconnect();
}

bool NetworkClient::waitUntilConnected (int timeoutMs)
{
    auto start = juce::Time::getMillisecondCounter();

    while (! isConnected())
    {
        if ((int) (juce::Time::getMillisecondCounter() - start) >= timeoutMs)
            return false;

        juce::Thread::sleep (50);
    }

    return true;
}

NetworkClientClass::NetworkClientClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (NetworkClient, connection, "MessageNetworkConnection", false) } })
{
}

} // namespace zek
