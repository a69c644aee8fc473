/*
 * Runs the engine's network presence: a message listener and two UDP announcers that share one
 * resolved local address. start brings them up in sequence and can be called again after a
 * failure, since whatever already runs is kept; stop takes them down in reverse. announce is the
 * periodic call that builds one record, sends it and lets the base server do its upkeep. Incoming
 * frames go through processIncomingMessage, which checks the envelope before the connection
 * handles the block. Reports made after start has returned go through the member reports, which
 * forwards to the context of the latest start.
 */
#include "PalvoSDK/Engine/PalvoServer.h"

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerInformation.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Network/LocalIp.h"
#include "Zek/Network/MessageEnvelope.h"
#include "Zek/Network/MessageNetworkConnection.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (PalvoServer)

namespace
{
    // ReportingContext recognises a bind failure by this prefix, and bound rebuilds the whole text
    // from it. The wording must match the broadcaster's own error message exactly, or repeated
    // failures are no longer filtered.
    const juce::String bindFailurePrefix = "Could not bind port to broadcast ";

    /** A message connection that ends once a frame of no readable envelope came: the bytes after it
        cannot be trusted either. */
    class EngineConnection : public zek::MessageNetworkConnection
    {
    public:
        explicit EngineConnection (const juce::String& defaultTargetService)
            : MessageNetworkConnection (defaultTargetService)
        {
            // A peer that mirrors a space is answered with objects that name this connection: it
            // is exported as the message connection it is.
            setClass (zek::MessageNetworkConnectionClass::getInstance());
        }

        /** Connection thread: the thread ends the connection when the frame's delivery returns. */
        void endForUnreadableFrame (size_t frameSize)
        {
            connectionFault ("a frame of " + juce::String ((juce::int64) frameSize) + " bytes holds no readable message envelope");
            unreadable = true;
        }

    protected:
        // The flag is set once and never cleared, so a connection marked unreadable stays marked;
        // otherwise the base class decides.
        bool shouldEndConnection() override     { return unreadable.load() || MessageNetworkConnection::shouldEndConnection(); }

    private:
        std::atomic<bool> unreadable { false };
    };
}

//==============================================================================
void PalvoServer::ReportingContext::bound (const juce::String& address, int port)
{
    bindFailuresTold.erase (bindFailurePrefix + address + ":" + juce::String (port));
}

void PalvoServer::ReportingContext::enterSection (const juce::String& name)
{
    if (auto* context = target.get())
        context->enterSection (name);
}

void PalvoServer::ReportingContext::leaveSection()
{
    if (auto* context = target.get())
        context->leaveSection();
}

void PalvoServer::ReportingContext::warning (const juce::String& text)
{
    if (auto* context = target.get())
        context->warning (text);
}

void PalvoServer::ReportingContext::error (const juce::String& text)
{
    // insert returns false in second when the text is already in the set, so a repeated bind
    // failure stops here. Errors without the prefix are passed on each time.
    if (text.startsWith (bindFailurePrefix) && ! bindFailuresTold.insert (text).second)
        return;

    if (auto* context = target.get())
        context->error (text);
}

void PalvoServer::ReportingContext::information (const juce::String& text)
{
    if (auto* context = target.get())
        context->information (text);
}

//==============================================================================
PalvoServer::PalvoServer()
{
    setClass (PalvoServerClass::getInstance());
    broadcasterA.setParent (this);
    broadcasterB.setParent (this);
}

PalvoServer::~PalvoServer()
{
    // The connections call processIncomingMessage until the server has stopped.
    zek::ToStringExecutionContext context;
    // Has to happen in this destructor: once the base destructor runs, the overrides of this class
    // and its member reports are gone.
    stop (context);
}

juce::String PalvoServer::getListeningIp()
{
    // Asked again by the listener while start runs: the address already checked, so that a
    // configured address of no adapter is warned of once.
    if (startingIp.isNotEmpty())
        return startingIp;

    if (auto* configuration = getEngineConfiguration (*this))
        return configuration->network.address.localIp.get();

    return {};
}

int PalvoServer::getListeningPort()
{
    if (auto* configuration = getEngineConfiguration (*this))
        return configuration->network.address.localPort.getValue();

    return EngineNetworkConfiguration::defaultServerPort;
}

// True also for a broadcaster that already runs, which lets start be repeated after a partial
// failure. Only a fresh bind calls bound, so a later failure on the same address and port is
// reported again.
bool PalvoServer::startBroadcaster (zek::NetworkBroadcaster& broadcaster, const juce::String& ip, int localPort, int remotePort)
{
    if (broadcaster.isStarted())
        return true;

    if (! broadcaster.start (reports, ip, localPort, remotePort, announcementPeriod))
        return false;

    reports.bound (ip, localPort);
    return true;
}

bool PalvoServer::start (zek::ExecutionContext& context)
{
    reports.setTarget (context);
    // Resolved once, ahead of the three sockets, so that both broadcasters and the listener use
    // the same address.
    const auto ip = zek::resolveLocalIp (context, getListeningIp());

    if (! startBroadcaster (broadcasterA, ip, getListeningPort(), serverAnnouncementTarget))
        return false;

    // When this fails, broadcasterA stays bound; the next start passes over it and tries
    // broadcasterB again.
    if (! startBroadcaster (broadcasterB, ip, 0, consoleAnnouncementTarget))
        return false;

    // Tested after the broadcasters, so calling start on a listening server still revives a
    // broadcaster that is not running.
    if (running.getValue())
        return true;

    // Makes getListeningIp answer with ip while the base class starts, and restores the earlier
    // value on return, whether or not the listener came up.
    const juce::ScopedValueSetter<juce::String> listening (startingIp, ip);
    return NetworkServer::start (context);
}

void PalvoServer::stop (zek::ExecutionContext& context)
{
    NetworkServer::stop (context);
    broadcasterB.stop();
    broadcasterA.stop();
}

void PalvoServer::announce()
{
    // broadcasterA sets the pace: broadcasterB is looked at only inside this branch, so when it
    // alone is due it waits for broadcasterA's next turn.
    if (broadcasterA.isDue())
    {
        auto* dataRoot = getDataRootDirectory (this);
        auto* engine = findEngine (*this);

        if (dataRoot != nullptr && engine != nullptr)
        {
            PalvoServerInformation record;
            // The record is a local object placed under the engine only for the time it is filled
            // and sent; it is detached again below, before it goes out of scope.
            record.setParent (engine);
            record.update (*dataRoot, *engine);

            if (auto* session = dataRoot->getSession())
            {
                if (auto* localServer = session->findLocalServer())
                {
                    const zek::VolatileTransactionScope scope (*localServer);
                    record.devices.copyTo (localServer->devices);
                }
            }

            // Encoded once: both broadcasters send the same bytes.
            juce::MemoryBlock datagram;
            juce::String errorText;

            if (zek::NetworkBroadcaster::encode (record, datagram, errorText))
            {
                broadcasterA.update (datagram);

                if (broadcasterB.isDue())
                    broadcasterB.update (datagram);
            }
            else
            {
                // Each reports the failure into its start context and waits a period, as for a failed send.
                broadcasterA.update (record);

                if (broadcasterB.isDue())
                    broadcasterB.update (record);
            }

            record.setParent (nullptr);
        }
    }

    // Outside the test for a due announcement, because connections need handling on each call,
    // even with no data root or engine.
    update();
}

void PalvoServer::reportStatus (const zek::SuccessStatus&)
{
}

zek::NetworkConnection* PalvoServer::createConnection()
{
    return new EngineConnection (getDefaultTargetService());
}

void PalvoServer::processIncomingMessage (zek::NetworkConnection& connection, juce::MemoryBlock& block, bool afterLost)
{
    // Blocks delivered for a connection that is already lost are dropped without being read.
    if (afterLost)
        return;

    auto* messageConnection = dynamic_cast<zek::MessageNetworkConnection*> (&connection);

    if (messageConnection == nullptr)
        return;

    // Read once here to tell a peer's stream from garbage (the reader reports why it failed).
    juce::String source, target;
    zek::MessageStates messages;

    if (! zek::readMessageEnvelope (block, source, target, messages))
    {
        // Only connections made by createConnection can be ended this way; for another kind of
        // message connection the frame is just dropped.
        if (auto* engineConnection = dynamic_cast<EngineConnection*> (messageConnection))
            engineConnection->endForUnreadableFrame (block.getSize());

        return;
    }

    // The envelope was decoded only as a test. Its message states are released before
    // processReceivedData gets the untouched block.
    messages.clear();
    messageConnection->processReceivedData (block);
}

void PalvoServer::connectionsRefused (int numRefused)
{
    // Goes through reports because no context is passed in here; for 3 refusals the text starts
    // "Refused 3 connection(s)".
    reports.warning ("Refused " + juce::String (numRefused) + " connection(s): " + juce::String (getMaxConnections())
                     + " connections in all, or " + juce::String (getMaxConnectionsPerAddress())
                     + " from one address, are the most allowed");
}

void PalvoServer::silentConnectionClosed (zek::NetworkConnection& connection)
{
    reports.warning ("Closed " + connection.getName() + ": it sent no message in time");
}

//==============================================================================
PalvoServerClass::PalvoServerClass()
    : CppClassOf ({ "NetworkServer", false, {} })
{
}

} // namespace palvo
