#pragma once

#include "Launcher/ApplicationState.h"
#include "Launcher/LauncherState.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Network/NetworkAddress.h"
#include "Zek/Network/NetworkClient.h"
#include "Zek/Network/NetworkConnectionListener.h"
#include "Zek/Network/ObjectSpaceScope.h"
#include "Zek/Pointer/ObjectSpace.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/BoundedMemorySize.h"

#include <atomic>
#include <functional>

namespace launcher
{

class ProgramLauncher;

//==============================================================================
/**
    A console's proxy of one launcher on the network, made for the host identifier that the
    launcher announces in its presence packets.

    It connects over TCP to that launcher's service "launcher" (the announced address first, the
    host name second, reconnecting by itself whenever the connection is lost), asks for the space
    "launcher" to be mirrored into its own launcherSpace, and from the connection, the time of the
    last presence packet, the mirrored ProgramLauncher and the time of the last engine announcement
    derives the two states a console shows per machine: launcherState and applicationState.
    Remote calls to the machine go through getMessageProcessor(); commands given to the mirrored
    launcher reach the real one the same way.

    Threads: everything but the connection callbacks runs on the console's service thread (the
    service whose tree holds the client: its mirroring messages are dispatched there, and it must be
    the current service when update sees a new connection). The connection callbacks only record
    the event; update reacts to it. The client must lie inside that service's object tree (its
    parent chain reaches the service), so that the mirroring messages of its connection find
    launcherSpace through it.

    Variables, in order: identifier (HostIdentifier), alivePacketInitialAddress (NetworkAddress),
    launcherSpace (ObjectSpace "launcher"), launcherState (LauncherState, read-only),
    applicationState (ApplicationState, read-only), gpuRamUsage and sharedRamUsage
    (BoundedMemorySize, read-only, unit "Gb"), gpuRate (PositiveReal, read-only).
*/
class LauncherClient : public zek::Object,
                       public zek::NetworkConnectionListener,
                       public zek::ObjectSpaceScope
{
public:
    LauncherClient();
    /** Disconnects (see disconnect). */
    ~LauncherClient() override;

    zek::HostIdentifier identifier;
    zek::NetworkAddress alivePacketInitialAddress;
    zek::ObjectSpace launcherSpace;
    LauncherState launcherState;
    ApplicationState applicationState;
    zek::BoundedMemorySize gpuRamUsage;
    zek::BoundedMemorySize sharedRamUsage;
    zek::PositiveReal gpuRate;

    //==============================================================================
    /** Remembers the launcher's identifier and the address its presence packet came from, and
        starts the network client towards (packet IP, serverPort), with the identifier as the host
        name tried second. The console passes its setting serverConnectionPort (1911 by default). */
    void connect (const juce::String& hostIdentifier, const zek::NetworkAddress& packetAddress, int serverPort);

    /** A presence packet of this launcher arrived now. */
    void notePresencePacket();
    /** An engine server of this machine announced itself now. */
    void noteApplicationAnnouncement();
    /** When an engine of this machine last announced itself (the client's clock, milliseconds; 0
        before the first announcement). */
    juce::int64 getLastAnnouncementTime() const noexcept    { return lastAnnouncementTime; }

    /** What an engine announced of itself: GPU and shared memory (value and bound) and frame rate. */
    struct EngineFigures
    {
        juce::uint64 gpuRam = 0, gpuRamBound = 0, sharedRam = 0, sharedRamBound = 0;
        double rate = 0.0;
    };

    /** An engine server of this machine announced itself now with these figures. They are shown
        (gpuRamUsage, sharedRamUsage, gpuRate) by the next update while the application state says
        an engine announces itself, and zero otherwise. */
    void noteApplicationAnnouncement (const EngineFigures& figures);

    /** True when the client is inconsistent (see isInconsistent), or when packetAddress differs
        from alivePacketInitialAddress by its IP text or its port: the console then calls connect again. */
    bool needsReconnection (const zek::NetworkAddress& packetAddress) const;

    /** The client no longer matches the launcher it was made for: the mirrored launcher names
        another host than identifier; or, connected, the connection's host is neither the packet's
        IP nor identifier; or identifier is empty. */
    bool isInconsistent() const;

    /** What an update may do. */
    enum class UpdateScope
    {
        /** Everything: the connection made or lost since the last update is acted on (the mirror
            asked for or dropped), then the states are derived. */
        full,
        /** The states only, from the clock and the connection as it stands (a loss that waits to be
            acted on already counts): for a console inside a modal loop, whose dialog may show what
            the mirror holds. The connection's events wait for the next full update. */
        statesOnly
    };

    /** One step on the console's thread: reacts to the connection made or lost since the last step
        (a new connection gets the processor towards "launcher", asks for the mirror and enables
        transactions on launcherSpace towards it), then derives launcherState and applicationState
        with the time-outs in seconds (the console's settings, 5 and 5 by default): a connected
        launcher whose presence packets stopped for longer than its time-out reads "Dead", and the
        engine figures (GPU and shared memory, frame rate) are zeroed while no engine announces
        itself. A launcher gone silent (dead) that is not connected is not tried again: its network
        client is paused until a presence packet comes (see notePresencePacket). False when the
        client is inconsistent. A made connection with no current service reports "Failed to get
        current service" into context and stops the network client. */
    bool update (zek::ExecutionContext& context, double launcherAliveTimeoutSeconds = 5.0,
                 double applicationServerAliveTimeoutSeconds = 5.0, UpdateScope scope = UpdateScope::full);

    /** The first half of disconnect, which waits for nothing: the mirror is dropped and the network
        client asked to end (a connection then closes). For an owner letting many clients go at
        once, or one that must not wait on a peer; hasDisconnected tells when the client can be
        destroyed without a wait. The console's thread. */
    void beginDisconnect();
    /** True when no network thread of the client runs any more (or none ever ran). */
    bool hasDisconnected() const                { return networkClient.hasEnded(); }

    /** When the last presence packet came (the client's clock, milliseconds). */
    juce::int64 getLastPresenceTime() const noexcept    { return lastPresenceTime; }

    /** Stops transactions and mirroring on launcherSpace, stops the network client (up to 6000 ms)
        and clears the space. The console's thread. */
    void disconnect();

    /** The root of launcherSpace, or null before the first mirror (and after a loss). */
    ProgramLauncher* getProgramLauncher() const;

    /** The processor towards the remote service "launcher" (set when a connection is made), or null. */
    zek::MessageProcessor* getMessageProcessor();

    /** True between the update that saw the connection made and the one that saw it lost. */
    bool isConnected() const noexcept                   { return connected.getValue(); }
    /** The connected flag as an object: it changes, with notification, when the update sees the
        connection made or lost (not declared; views attach to it). Written by the client only. */
    zek::Boolean& getConnectedFlag() noexcept           { return connected; }

    /** The call number of the mirroring request sent at connection; -1 once the mirror arrived, or
        before any request. */
    juce::int64 getMirroringRequest() const noexcept    { return mirroringRequest; }

    /** The network client (its connection's description is "Launcher " + this computer's name). */
    zek::NetworkClient& getNetworkClient() noexcept     { return networkClient; }

    /** The clock of the presence and announcement times, in milliseconds: the wall clock unless
        replaced (the console gives its clients its own; tests theirs). Set it before connect. */
    void setClock (std::function<juce::int64()> newClock);

    //==============================================================================
    // zek::NetworkConnectionListener: the connection's threads.
    void connectionMade (zek::NetworkConnection& connection) override;
    void connectionLost (zek::NetworkConnection& connection) override;
    void messageReceived (zek::NetworkConnection& connection, juce::MemoryBlock& block) override;

    // zek::ObjectSpaceScope: launcherSpace for the name "launcher".
    zek::ObjectSpace* findObjectSpace (const juce::String& name) override;

    void variableChanged (Object& variable, Object& changedObject) override;

    /** The name of the mirrored space and of the remote service. */
    static constexpr const char* launcherName = "launcher";
    static constexpr int stopTimeoutMs = 6000;

private:
    void setConnected (bool isNowConnected);
    /** Points the mirrored launcher, if any, at the client's processor. */
    void attachProcessorToMirroredLauncher();
    void dropMirror();
    void updateLauncherState (juce::int64 now, double launcherAliveTimeoutSeconds, bool isConnectedNow);
    /** Pauses the network client of a dead launcher that is not connected, resumes it once the
        launcher is heard again. */
    void followSilence (juce::int64 now, double launcherAliveTimeoutSeconds);
    void updateApplicationState (juce::int64 now, double applicationServerAliveTimeoutSeconds);
    /** Shows these figures in gpuRamUsage, sharedRamUsage and gpuRate, changing only what differs. */
    void showEngineFigures (const EngineFigures& figures);

    zek::NetworkClient networkClient;
    zek::WeakPointer<zek::MessageProcessor> messageProcessor;
    zek::Boolean connected;
    juce::int64 mirroringRequest = -1;

    // Pending connection events, written together by the connection's threads in one store.
    enum ConnectionEvent : int { noEvent = 0, madeEvent = 1, lostEvent = 2 };
    std::atomic<int> connectionEvent { noEvent };

    juce::int64 lastPresenceTime = 0;
    juce::int64 lastAnnouncementTime = 0;
    EngineFigures announcedFigures;
    std::function<juce::int64()> clock;
};

/** The meta-class "LauncherClient". */
class LauncherClientClass : public zek::CppClassOf<LauncherClient, LauncherClientClass>
{
public:
    LauncherClientClass();
};

} // namespace launcher
