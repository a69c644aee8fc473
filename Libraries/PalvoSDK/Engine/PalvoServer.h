#pragma once

#include "Zek/Network/NetworkBroadcaster.h"
#include "Zek/Network/NetworkServer.h"

#include <set>

namespace palvo
{

//==============================================================================
/**
    The engine server: it accepts TCP message connections on the engine network configuration's
    address (5186 by default) and announces the engine once a second by UDP, as one binary
    PalvoServerInformation per datagram, to port 1664 from a socket bound to its own port
    (broadcasterA: the receiver learns the server's host and port from the source) and to port 1993
    from any port (broadcasterB: the launchers' consoles listen there).
    start binds broadcasterA, then broadcasterB, then listens; each step only when the one before
    succeeded. A broadcaster that cannot bind is tried again at each start and reported once per
    address and port until it binds. start, stop, announce and update run on the rendering thread;
    connections are accepted and read on the server's own threads, which only hand the messages on.
    It declares no variables of its own.

    Hostile peers: beside the bounds of every server (connection counts, frame sizes, silent peers),
    a connection whose frame holds no readable message envelope is ended, for its stream comes from
    no peer of the system; the refusals and silent peers closed are reported on the context of the
    last start.
*/
class PalvoServer : public zek::NetworkServer
{
public:
    PalvoServer();
    ~PalvoServer() override;

    /** The UDP port of the announcements sent from the server's own port. */
    static constexpr int serverAnnouncementPort = 1664;
    /** The UDP port of the announcements the launchers' consoles read. */
    static constexpr int consoleAnnouncementPort = 1993;
    /** Seconds between two announcements. */
    static constexpr double announcementPeriod = 1.0;

    zek::NetworkBroadcaster broadcasterA;
    zek::NetworkBroadcaster broadcasterB;

    /** The ports the two broadcasters send to at their next start: serverAnnouncementPort and
        consoleAnnouncementPort, unless a program running several engines and consoles on one machine
        (a test) points them elsewhere. */
    int serverAnnouncementTarget = serverAnnouncementPort;
    int consoleAnnouncementTarget = consoleAnnouncementPort;

    /** Binds the broadcasters and listens; true when all three run (a running one counts as started). */
    bool start (zek::ExecutionContext& context);
    /** Stops listening, then broadcasterB, then broadcasterA. */
    void stop (zek::ExecutionContext& context);
    /** When broadcasterA is due and the server has a data root and an engine: builds the record,
        copies its devices onto this machine's session server, sends it on broadcasterA and, when due,
        on broadcasterB. In every case takes over and drops the pending and lost connections. */
    void announce();

    /** The configured local address ("" outside any engine) and port (5186 outside any engine). */
    juce::String getListeningIp() override;
    int getListeningPort() override;

    /** The registered meta-class, null while the library is not built. */
    static zek::Class* getStaticClass() noexcept;

protected:
    void reportStatus (const zek::SuccessStatus& status) override;
    zek::NetworkConnection* createConnection() override;
    void processIncomingMessage (zek::NetworkConnection& connection, juce::MemoryBlock& block, bool afterLost) override;
    void connectionsRefused (int numRefused) override;
    void silentConnectionClosed (zek::NetworkConnection& connection) override;

private:
    /** What the broadcasters report goes through it to the context of the last start: a failure to
        bind is told once per address and port until that broadcaster binds. */
    class ReportingContext : public zek::ExecutionContext
    {
    public:
        void setTarget (zek::ExecutionContext& context)      { target.set (&context, false); }
        /** The next failure to bind to this address and port is told again. */
        void bound (const juce::String& address, int port);

        void enterSection (const juce::String& name) override;
        void leaveSection() override;
        void warning (const juce::String& text) override;
        void error (const juce::String& text) override;
        void information (const juce::String& text) override;

    private:
        zek::WeakPointer<zek::ExecutionContext> target;
        std::set<juce::String> bindFailuresTold;
    };

    ReportingContext reports;
    juce::String startingIp;     // while start runs: the address the listener takes

    bool startBroadcaster (zek::NetworkBroadcaster& broadcaster, const juce::String& ip, int localPort, int remotePort);
};

/** The meta-class "PalvoServer" (base "NetworkServer"). */
class PalvoServerClass : public zek::CppClassOf<PalvoServer, PalvoServerClass>
{
public:
    PalvoServerClass();
};

} // namespace palvo
