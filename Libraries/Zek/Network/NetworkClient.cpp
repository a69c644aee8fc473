#include "Zek/Network/NetworkClient.h"

#include "Zek/Core/DebugOutput.h"
#include "Zek/Network/ConnectionAttemptGate.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ServiceInterface.h"
#include "Zek/Network/MessageEnvelope.h"
#include "Zek/Network/NetworkClientHelloMessage.h"
#include "Zek/Network/native/SocketIo.h"

namespace zek
{

NetworkClientThread::NetworkClientThread (MessageNetworkConnection& c, NetworkClient::Counters& n)
    : juce::Thread ("NetworkClient"), connection (c), counters (n)
{
}

int NetworkClientThread::getNextRetryPause (int previousPauseMs) noexcept
{
    return previousPauseMs <= 0 ? firstRetryPauseMs : juce::jmin (maxRetryPauseMs, previousPauseMs * 2);
}

juce::String NetworkClientThread::getHostNameAddress()
{
    const auto now = juce::Time::getMillisecondCounter();

    // Looked up once for this server; a name that did not resolve is asked again only now and then,
    // so that a lost launcher costs neither a read of the hosts file nor a DNS query at every try.
    if (! lookedUp || (resolvedHostName.isEmpty() && now - lastLookUpTime >= (juce::uint32) lookUpRetryMs))
    {
        lookedUp = true;
        lastLookUpTime = now;
        ++counters.hostNameLookUps;
        resolvedHostName = socketio::resolveHostAddress (hostName.get());
    }

    return resolvedHostName;
}

bool NetworkClientThread::tryToConnect (const juce::String& host, const juce::String& resolvedAddress)
{
    ++counters.connectAttempts;
    return connection.connectToSocket (host, port, 1000, resolvedAddress);
}

void NetworkClientThread::run()
{
    int pauseMs = 0;

    while (! threadShouldExit())
    {
        if (connection.isConnected())
        {
            pauseMs = 0;
            wait (1000);
            continue;
        }

        bool ok = false;

        {
            // A few attempts of the whole process at once: sockets and resolver queries do not
            // grow with the number of machines heard of.
            const ConnectionAttemptGate::Place place (ConnectionAttemptGate::getShared(), *this);

            if (! place.isTaken())
                break;

            const auto announced = announcedHost.get();
            ok = tryToConnect (announced);

            if (! ok && ! threadShouldExit())
            {
                const auto byName = getHostNameAddress();

                if (byName.isNotEmpty() && byName != announced && ! threadShouldExit())
                    ok = tryToConnect (hostName.get(), byName);
            }
        }

        if (ok)
        {
            connection.setConnected (true);
            pauseMs = 0;
            continue;
        }

        // A closed port refuses at once: without a pause a lost server would cost a core.
        pauseMs = getNextRetryPause (pauseMs);
        wait (pauseMs);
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
    serverHost = host.get();
    serverAddress = announcedAddress.host.get();
    serverPort = announcedAddress.port.getValue();
    startThread();
}

void NetworkClient::startThread()
{
    paused = false;

    // The hello goes first on every connection the thread makes.
    auto* service = ServiceInterface::getCurrentOfThread();
    auto localName = service != nullptr ? service->getServiceName() : juce::String();
    NetworkClientHelloMessage hello (connection.description.get());
    juce::MemoryBlock greeting;

    if (writeMessageEnvelope ({ Object::exportState (hello, false, true) }, localName, {}, greeting))
        connection.setGreeting (greeting);

    thread = std::make_unique<NetworkClientThread> (connection, counters);
    thread->hostName.setValue (serverHost, Notify::no);
    thread->announcedHost.setValue (serverAddress, Notify::no);
    thread->port = serverPort;
    thread->startThread();
}

void NetworkClient::pause()
{
    if (thread == nullptr || paused)
        return;

    paused = true;
    // Woken from its pause or its turn at the gate; an attempt in progress ends within its time-out.
    thread->signalThreadShouldExit();
    thread->notify();
}

bool NetworkClient::hasEnded() const
{
    return thread == nullptr || ! thread->isThreadRunning();
}

bool NetworkClient::resume()
{
    if (! paused)
        return true;

    if (! hasEnded())
        return false;

    thread.reset();
    startThread();
    return true;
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

    paused = false;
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
