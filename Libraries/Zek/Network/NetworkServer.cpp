/*
 * Accepts sockets on a background thread and turns them into connections of the server. A new
 * connection waits in pendingConnections until connectionMade() marks it, and update() then moves
 * it into connections. Losses go the other way: connectionLost() notes them, and update() removes
 * and releases them. The pending, lost and address tables are guarded by lock, which is left
 * before connections are deleted, because a deletion waits for a thread that may want the same
 * lock.
 */
#include "Zek/Network/NetworkServer.h"

#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/ServiceInterface.h"
#include "Zek/Network/LocalIp.h"
#include "Zek/Network/NetworkTrace.h"
#include "Zek/Network/native/SocketIo.h"

#include <algorithm>

namespace zek
{

//==============================================================================
/** Listens on a socket and hands every accepted socket to a new connection of the server. */
class NetworkServer::AcceptThread : public juce::Thread
{
public:
    explicit AcceptThread (NetworkServer& s) : juce::Thread ("JUCE IPC server"), server (s) {}

    ~AcceptThread() override
    {
        // The thread has to end before the listener and the reserve that run() uses are destroyed.
        stop();
    }

    /** Stops a previous listener, binds and starts the thread; false when binding fails. */
    bool beginListening (int port, const juce::String& address)
    {
        stop();

        if (! listener.createListener (port, address))
            return false;

        socketio::setCloseOnExec (listener.getRawSocketHandle());
        startThread();
        return true;
    }

    // The listener is closed after the thread has ended, so run() does not poll a closed handle.
    // Call it without holding the server's lock: the thread may be waiting for that lock in
    // admitConnection() and could not end.
    void stop()
    {
        signalThreadShouldExit();
        stopThread (4000);
        listener.close();
    }

    void run() override
    {
        // Polls rather than blocks in accept, so that stopping needs no connection to itself.
        while (! threadShouldExit())
        {
            auto ready = socketio::waitForReadiness (listener.getRawSocketHandle(), false, 50);

            if (ready.failed)
                break;

            if (! ready.readable || threadShouldExit())
                continue;

            std::unique_ptr<juce::StreamingSocket> accepted (listener.waitForNextConnection());

            if (accepted == nullptr)
            {
                // Out of descriptors, the connection stays pending and the listener readable: refuse
                // it with the reserve, and pause, so that this loop never spins on a full table.
                if (socketio::AcceptReserve::lastAcceptLackedDescriptors())
                {
                    const auto handle = listener.getRawSocketHandle();
                    int refused = 0;

                    // Turns away the waiting connections in one go, with a zero timeout so that it
                    // stops as soon as none is left. The cap of 256 brings the thread back to its
                    // exit test even when peers keep coming.
                    while (refused < maxRefusedAtOnce && socketio::waitForReadiness (handle, false, 0).readable
                           && reserve.refuseOne (handle))
                        ++refused;

                    writeToDebugOutput ("== NETWORK SERVER == No descriptor left: refused " + juce::String (refused)
                                        + " connection(s)");
                }

                // Pauses after any failed accept, whatever its cause; stopThread() wakes the wait
                // early.
                wait (failurePauseMs);
                continue;
            }

            // When a stop came in meanwhile, the accepted socket is closed by its unique_ptr.
            if (threadShouldExit())
                continue;

            if (socketio::leavesTooFewDescriptors (accepted->getRawSocketHandle(), descriptorHeadroom))
            {
                accepted->close();
                writeToDebugOutput ("== NETWORK SERVER == Refused a connection: too few descriptors left");
                continue;
            }

            // The peer as its connection will name it.
            const auto address = accepted->isLocal() ? juce::String ("127.0.0.1") : accepted->getHostName();

            // Admission already takes a place for this address. From here on the place must either
            // be tied to a connection object or be given back, with the very same address string.
            if (! server.admitConnection (address))
            {
                accepted->close();
                continue;
            }

            // A created connection is already in the pending list when it gets its socket, so
            // connectionMade() can find it. Without one, no entry in addressOf would ever return
            // the place, so it is returned here.
            if (auto* connection = server.createConnectionObject (address))
                connection->initialiseWithSocket (std::move (accepted));
            else
                server.forgetConnectionOf (address);
        }
    }

private:
    static constexpr int failurePauseMs = 20;
    static constexpr int maxRefusedAtOnce = 256;
    // Kept free of connections for the rest of the program; a connection takes three (its socket
    // and the pipe that wakes its thread).
    static constexpr int descriptorHeadroom = 32;

    NetworkServer& server;
    juce::StreamingSocket listener;
    socketio::AcceptReserve reserve;
};

//==============================================================================
NetworkServer::NetworkServer()
    : acceptThread (std::make_unique<AcceptThread> (*this))
{
    running.setParent (this);
    connections.setParent (this);
}

NetworkServer::~NetworkServer()
{
    // stop() does nothing when the server is not running, so the thread and the pending
    // connections are released here in any case. The thread goes first because it can still add
    // pending connections.
    ExecutionContext ownContext;
    stop (ownContext);
    acceptThread.reset();
    releasePendingConnections();
}

// Returns false both when binding fails and when the server already runs; in the second case
// nothing is changed.
bool NetworkServer::start (ExecutionContext& context)
{
    if (running.getValue())
        return false;

    auto address = resolveLocalIp (context, getListeningIp());
    auto portNumber = getListeningPort();
    auto where = address + ":" + juce::String (portNumber);

    // Read here because the current service depends on the calling thread; the name stays empty
    // when that thread has none.
    auto* service = ServiceInterface::getCurrentOfThread();
    defaultTargetService = service != nullptr ? service->getServiceName() : juce::String();

    context.enterSection ("Starting server listening on: " + where);
    bool ok = acceptThread->beginListening (portNumber, address);

    if (ok)
    {
        reportStatus (SuccessStatus (true, juce::String()));
        running.setValue (true, Notify::yes);
    }
    else
    {
        // Repeated attempts to start report the error to the context only once, until a running
        // server is stopped. The status is still reported at each failure.
        if (! errorReported)
        {
            context.error ("Failed to start server on: " + where);
            errorReported = true;
        }

        reportStatus (SuccessStatus (false, "Could not start server on: " + where));
        running.setValue (false, Notify::yes);
    }

    context.leaveSection();
    return ok;
}

void NetworkServer::stop (ExecutionContext& context)
{
    if (! running.getValue())
        return;

    errorReported = false;
    context.enterSection ("Stopping server with " + juce::String (connections.getNumElements()) + " connections");
    // Accepting ends first, so that no new connection becomes pending while the others are being
    // cleared.
    acceptThread->stop();

    // Outside the lock: a connection thread may be waiting for it to route a frame, and deleting its
    // connection waits for that thread.
    connections.clear (true);
    releasePendingConnections();

    {
        const juce::ScopedLock sl (lock);
        lostConnections.clear();
    }

    // admitConnection() reads this count, which update() otherwise refreshes from the list.
    numEstablished = 0;
    running.setValue (false, Notify::yes);
    context.leaveSection();
}

// A share above 0 is used as it is; otherwise it is derived from the total. With 100 connections
// allowed, one address may have 75. Below 4 the quarter rounds to 0, so 3 allowed gives 3, and the
// result is at least 1.
int NetworkServer::getMaxConnectionsPerAddress() const noexcept
{
    const auto share = maxConnectionsPerAddress.load();

    if (share > 0)
        return share;

    // A quarter of the places stays for the other peers.
    const auto maxOpen = maxConnections.load();
    return juce::jmax (1, maxOpen - maxOpen / 4);
}

// Tests the total, then the share of the address, and takes the place under the same lock. The
// total is the established count of the last update() plus the pending ones. update() changes both
// under this lock, so a connection on its way from one to the other is counted once. A lost
// connection keeps its place until update() removes it.
bool NetworkServer::admitConnection (const juce::String& address)
{
    const juce::ScopedLock sl (lock);

    if (numEstablished.load() + (int) pendingConnections.size() < maxConnections.load())
    {
        auto& open = openPerAddress[address];

        if (open < getMaxConnectionsPerAddress())
        {
            ++open;
            return true;
        }

        if (open == 0)
            openPerAddress.erase (address);
    }

    // Only counted here, on the accept thread; update() reports the refusals together, so a flood
    // of them does not write a line each.
    ++numRefused;
    return false;
}

// Gives one place back and drops the entry when none is left. forgetConnection() calls this with
// the lock already held, which works because a juce::CriticalSection can be entered again by its
// owner.
void NetworkServer::forgetConnectionOf (const juce::String& address)
{
    const juce::ScopedLock sl (lock);
    const auto found = openPerAddress.find (address);

    if (found != openPerAddress.end() && --found->second <= 0)
        openPerAddress.erase (found);
}

void NetworkServer::forgetConnection (NetworkConnection& connection)
{
    const juce::ScopedLock sl (lock);
    // The entry in addressOf stands for the place taken at admission. Erasing it makes a second
    // call for the same connection return early, so a place is not given back twice.
    const auto found = addressOf.find (&connection);

    if (found == addressOf.end())
        return;

    // A copy, because erasing the entry destroys the string it holds.
    const auto address = found->second;
    addressOf.erase (found);
    forgetConnectionOf (address);
}

int NetworkServer::getNumConnectionsOf (const juce::String& address) const
{
    const juce::ScopedLock sl (lock);
    const auto found = openPerAddress.find (address);
    return found != openPerAddress.end() ? found->second : 0;
}

void NetworkServer::connectionsRefused (int refused)
{
    writeToDebugOutput ("== NETWORK SERVER == Refused " + juce::String (refused) + " connection(s): "
                        + juce::String (getMaxConnections()) + " connections are open, the most allowed");
}

void NetworkServer::silentConnectionClosed (NetworkConnection& connection)
{
    writeToDebugOutput ("== NETWORK SERVER == Closed " + connection.getName() + ": no message within "
                        + juce::String (silentConnectionTimeoutMs.load()) + " ms");
}

void NetworkServer::releasePendingConnections()
{
    // The list is taken over under the lock and released outside it, since dropping a last
    // reference can delete a connection and wait for its thread.
    std::vector<std::pair<NetworkConnection*, bool>> taken;

    {
        const juce::ScopedLock sl (lock);
        taken.swap (pendingConnections);
        lostConnections.clear();
        // Only stop and destruction release the pending ones, once every connection is gone.
        openPerAddress.clear();
        addressOf.clear();
    }

    for (auto& entry : taken)
    {
        // Cut off first, so that a connection being deleted does not call back into the server.
        entry.first->setListener (nullptr);
        entry.first->releaseReference();
    }
}

int NetworkServer::getNumPendingConnections() const
{
    const juce::ScopedLock sl (lock);
    return (int) pendingConnections.size();
}

// Registers the connection as pending, not yet made, and remembers its address so that the place
// can be returned later. On null nothing is registered, and the caller has to give the place back.
NetworkConnection* NetworkServer::createConnectionObject (const juce::String& address)
{
    auto* connection = createConnection();

    if (connection == nullptr)
        return nullptr;

    // This reference belongs to the pending list; update() or releasePendingConnections() gives it
    // up.
    connection->addReference();
    connection->setListener (this);

    const juce::ScopedLock sl (lock);
    pendingConnections.emplace_back (connection, false);
    addressOf[connection] = address;
    return connection;
}

void NetworkServer::connectionMade (NetworkConnection& connection)
{
    if (NetworkTrace::isEnabled())
        NetworkTrace::write ("== NETWORK SERVER == Connected to " + connection.getName()
                             + " (" + connection.getConnectedHostName() + ")");

    const juce::ScopedLock sl (lock);

    for (auto& entry : pendingConnections)
    {
        if (entry.first == &connection)
        {
            // Only marks the entry; the move into connections is left to update().
            entry.second = true;
            return;
        }
    }

    writeToDebugOutput ("== NETWORK SERVER == Could not find connection that just was made");
}

void NetworkServer::connectionLost (NetworkConnection& connection)
{
    if (NetworkTrace::isEnabled())
        NetworkTrace::write ("== NETWORK SERVER == Disconnected from " + connection.getName());

    const juce::ScopedLock sl (lock);

    // A loss told twice is listed once, so update() handles the connection a single time.
    if (std::find (lostConnections.begin(), lostConnections.end(), &connection) == lostConnections.end())
        lostConnections.push_back (&connection);
}

void NetworkServer::messageReceived (NetworkConnection& connection, juce::MemoryBlock& block)
{
    // A frame that arrives after the loss was noted is still processed; the flag tells
    // processIncomingMessage() about it. It is true only until update() clears the list of losses.
    bool afterLost = false;

    {
        const juce::ScopedLock sl (lock);
        afterLost = std::find (lostConnections.begin(), lostConnections.end(), &connection) != lostConnections.end();
    }

    if (afterLost)
        writeToDebugOutput (" == NETWORK SERVER == WARNING: messagesReceived() after connectionLost()!!");

    // Outside the lock: decoding a large frame must not hold up accepting, update or stop. The
    // connection stays alive meanwhile: this runs on its own thread, which every deletion waits for.
    processIncomingMessage (connection, block, afterLost);
}

void NetworkServer::update()
{
    bool changedList = false;
    std::vector<NetworkConnection*> removed;

    {
        const juce::ScopedLock sl (lock);

        // Pending connections come before the losses on purpose. One that was made and lost since
        // the last update is appended here and removed below in the same pass. In the reverse
        // order its loss would be skipped as unknown and then cleared, and the dead connection
        // would stay in the list. The index stands still after an erase, because the next entry
        // slides into its place.
        for (size_t i = 0; i < pendingConnections.size();)
        {
            if (! pendingConnections[i].second)
            {
                ++i;
                continue;
            }

            auto* connection = pendingConnections[i].first;
            connection->publishAddress();
            // Appended before the pending reference is dropped; the other way round, that release
            // could delete the connection.
            connections.append (connection, false);
            connection->releaseReference();
            connectionAdded (*connection);
            pendingConnections.erase (pendingConnections.begin() + (std::ptrdiff_t) i);
            changedList = true;
        }

        for (auto* connection : lostConnections)
        {
            if (NetworkTrace::isEnabled())
                NetworkTrace::write ("Remove Network Connection " + connection->getName());

            auto index = connections.indexOf (connection);

            // Not in the list, so there is nothing to remove or to give back.
            if (index < 0)
                continue;

            // Deleted after the lock is left: its thread has ended, but nothing is gained by
            // making the routing of other connections' frames wait for it.
            connection->addReference();
            connections.removeAt (index, false);
            // Only now is the place of its address free again for admitConnection().
            forgetConnection (*connection);
            removed.push_back (connection);
            changedList = true;
        }

        lostConnections.clear();
        numEstablished = connections.getNumElements();
    }

    for (auto* connection : removed)
    {
        // The listener goes before the reference taken above, so that the deletion cannot report
        // back to the server.
        connection->setListener (nullptr);
        connection->releaseReference();
    }

    // One call for the whole pass, however many connections came or went, and made after the lock
    // is left.
    if (changedList)
        connections.changed();

    // Reads and clears the count in one step, so a refusal that the accept thread adds meanwhile
    // is kept for the next update.
    if (auto refused = numRefused.exchange (0); refused > 0)
        connectionsRefused (refused);

    closeSilentConnections();
}

void NetworkServer::closeSilentConnections()
{
    const auto timeoutMs = silentConnectionTimeoutMs.load();

    // A timeout of 0 or less turns the check off.
    if (timeoutMs <= 0)
        return;

    const auto now = juce::Time::getMillisecondCounter();

    for (auto* element : connections.getElements())
    {
        auto* connection = static_cast<NetworkConnection*> (element);

        // Connections already asked to end are left out, or each update until their removal would
        // report them again. The subtraction also holds when the 32-bit millisecond counter wraps:
        // made at 4294967000 and now at 100 gives 396 ms.
        if (connection->isMadeNotified() && ! connection->isEndRequested() && connection->getNumFramesReceived() == 0
             && (int) (now - connection->getMadeTime()) >= timeoutMs)
        {
            silentConnectionClosed (*connection);
            // Not waited for: joining the thread of each of a crowd of silent peers would hold up
            // the frame loop that calls update. The thread tells the loss; a later update deletes
            // the connection.
            connection->endSoon();
        }
    }
}

//==============================================================================
NetworkServerClass::NetworkServerClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (NetworkServer, running, "Boolean", true),
                      ZEK_VARIABLE (NetworkServer, connections, "OwnedVector(NetworkConnection)", false) } })
{
}

} // namespace zek
