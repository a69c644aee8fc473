#include "Launcher/LauncherClient.h"

#include "Launcher/ProgramLauncher.h"
#include "Zek/Network/MessageNetworkConnection.h"
#include "Zek/Network/ObjectSpaceMirroringRequest.h"
#include "Zek/Network/Service.h"

namespace launcher
{

LauncherClient::LauncherClient()
    : clock ([] { return juce::Time::currentTimeMillis(); })
{
    for (auto* variable : std::initializer_list<Object*> { &identifier, &alivePacketInitialAddress, &launcherSpace,
                                                           &launcherState, &applicationState, &gpuRamUsage,
                                                           &sharedRamUsage, &gpuRate })
        variable->setParent (this);

    launcherSpace.name.setValue (launcherName, zek::Notify::no);

    // The processors of the connection find this client, and so launcherSpace, among their owners.
    networkClient.setParent (this);
    messageProcessor.setParent (this);
    connected.setParent (this);
    networkClient.connection.description.setValue ("Launcher " + juce::SystemStats::getComputerName(), zek::Notify::no);
    networkClient.connection.setListener (this);
}

LauncherClient::~LauncherClient()
{
    disconnect();
    networkClient.connection.setListener (nullptr);
}

void LauncherClient::setClock (std::function<juce::int64()> newClock)
{
    clock = std::move (newClock);
}

//==============================================================================
void LauncherClient::connect (const juce::String& hostIdentifier, const zek::NetworkAddress& packetAddress, int serverPort)
{
    identifier.setValue (hostIdentifier);
    alivePacketInitialAddress.host.setValue (packetAddress.host.get());
    alivePacketInitialAddress.port.setValue (packetAddress.port.getValue());

    // The presence packet that made the client is its first sign of life.
    notePresencePacket();
    networkClient.connect (zek::HostIdentifier (hostIdentifier),
                           zek::NetworkAddress (packetAddress.host.get(), serverPort));
}

void LauncherClient::notePresencePacket()
{
    lastPresenceTime = clock();
}

void LauncherClient::noteApplicationAnnouncement()
{
    lastAnnouncementTime = clock();
}

void LauncherClient::noteApplicationAnnouncement (const EngineFigures& figures)
{
    noteApplicationAnnouncement();
    announcedFigures = figures;
}

bool LauncherClient::needsReconnection (const zek::NetworkAddress& packetAddress) const
{
    return isInconsistent()
        || packetAddress.host.get() != alivePacketInitialAddress.host.get()
        || packetAddress.port.getValue() != alivePacketInitialAddress.port.getValue();
}

bool LauncherClient::isInconsistent() const
{
    if (auto* launcher = getProgramLauncher())
        if (launcher->hostName.get() != identifier.get())
            return true;

    if (connected.getValue())
    {
        const auto connectionHost = networkClient.connection.hostName.get();

        if (connectionHost != alivePacketInitialAddress.host.get() && connectionHost != identifier.get())
            return true;
    }

    return identifier.get().isEmpty();
}

//==============================================================================
bool LauncherClient::update (zek::ExecutionContext& context, double launcherAliveTimeoutSeconds,
                             double applicationServerAliveTimeoutSeconds, UpdateScope scope)
{
    if (scope == UpdateScope::statesOnly)
    {
        // The mirror stays as it is; a connection already lost is not shown as connected meanwhile.
        const auto now = clock();
        updateLauncherState (now, launcherAliveTimeoutSeconds,
                             connected.getValue() && connectionEvent.load() != lostEvent);
        updateApplicationState (now, applicationServerAliveTimeoutSeconds);
        followSilence (now, launcherAliveTimeoutSeconds);
        return ! isInconsistent();
    }

    const auto event = connectionEvent.exchange (noEvent);
    networkClient.connection.publishAddress();

    if (event == madeEvent)
    {
        auto* service = zek::Service::getCurrent();

        if (service == nullptr)
        {
            context.error ("Failed to get current service");
            networkClient.stop (stopTimeoutMs);
            return true;
        }

        auto* processor = networkClient.connection.getMessageProcessor (service->getServiceName(), launcherName);
        messageProcessor.set (processor, true);
        setConnected (true);

        mirroringRequest = (juce::int64) zek::requestMirroring (launcherSpace, launcherName, *processor);
        // Edits made in the console to the mirrored launcher travel to the real one.
        launcherSpace.enableTransactions (processor);
    }
    else if (event == lostEvent)
    {
        dropMirror();
        setConnected (false);
    }

    // The mirror may have arrived since the last step.
    if (getProgramLauncher() != nullptr)
    {
        mirroringRequest = -1;
        attachProcessorToMirroredLauncher();
    }

    const auto now = clock();
    updateLauncherState (now, launcherAliveTimeoutSeconds, connected.getValue());
    updateApplicationState (now, applicationServerAliveTimeoutSeconds);
    followSilence (now, launcherAliveTimeoutSeconds);

    return ! isInconsistent();
}

void LauncherClient::updateLauncherState (juce::int64 now, double timeoutSeconds, bool isConnectedNow)
{
    const bool dead = (double) (now - lastPresenceTime) > timeoutSeconds * 1000.0;
    juce::int64 state = dead ? LauncherState::dead : LauncherState::aliveButDisconnected;

    // A launcher that stopped announcing itself (hung, or its machine cut off) keeps its TCP
    // connection open for as long as the system lets it: it is not shown as connected meanwhile.
    if (isConnectedNow)
        state = dead ? LauncherState::dead : LauncherState::connected;

    if (launcherState.getValue() != state)
        launcherState.setValue (state);
}

void LauncherClient::followSilence (juce::int64 now, double timeoutSeconds)
{
    const bool silent = (double) (now - lastPresenceTime) > timeoutSeconds * 1000.0;

    // A machine that neither announces itself nor stays connected is not tried again and again
    // (a crowd of them would keep a thread and a socket each busy): its presence brings it back.
    if (silent && ! connected.getValue() && connectionEvent.load() == noEvent)
        networkClient.pause();
    else if (! silent && networkClient.isPaused())
        networkClient.resume();
}

void LauncherClient::beginDisconnect()
{
    dropMirror();
    networkClient.pause();
}

void LauncherClient::updateApplicationState (juce::int64 now, double timeoutSeconds)
{
    const bool announcing = (double) (now - lastAnnouncementTime) <= timeoutSeconds * 1000.0;
    juce::int64 state = ApplicationState::stopped;

    if (auto* launcher = getProgramLauncher())
    {
        if (launcher->applicationRunning.getValue())
            state = announcing ? ApplicationState::serverRunning : ApplicationState::applicationRunning;
    }
    else if (announcing)
    {
        // An engine announces itself although its launcher is out of reach.
        state = ApplicationState::serverBroadcastAlive;
    }

    if (applicationState.getValue() != state)
        applicationState.setValue (state);

    // The figures come from the engine's announcements: once it stopped or went silent they are
    // no longer live, and are not shown as if they were. They are kept aside rather than cleared:
    // an engine may announce itself before its launcher's mirror says it runs, and its figures
    // are then shown with the state that says it runs.
    const bool engineAnnouncing = state == ApplicationState::serverRunning || state == ApplicationState::serverBroadcastAlive;
    showEngineFigures (engineAnnouncing ? announcedFigures : EngineFigures {});
}

void LauncherClient::showEngineFigures (const EngineFigures& figures)
{
    const auto show = [] (zek::BoundedMemorySize& usage, juce::uint64 value, juce::uint64 bound)
    {
        if (usage.getValue() != value || usage.getBound() != bound)
            usage.setValueAndBound (value, bound);
    };

    show (gpuRamUsage, figures.gpuRam, figures.gpuRamBound);
    show (sharedRamUsage, figures.sharedRam, figures.sharedRamBound);

    if (gpuRate.getValue() != figures.rate)
        gpuRate.setValue (figures.rate);
}

void LauncherClient::disconnect()
{
    dropMirror();
    networkClient.stop (stopTimeoutMs);
    launcherSpace.clear();
}

void LauncherClient::dropMirror()
{
    launcherSpace.disableTransactions();
    launcherSpace.disableMirroring();
    launcherSpace.setMirroringSource (nullptr);
    launcherSpace.setPendingMirroringCallback (nullptr);
    launcherSpace.clear();
}

void LauncherClient::setConnected (bool isNowConnected)
{
    if (connected.getValue() == isNowConnected)
        return;

    connected.setValue (isNowConnected);
    launcherState.setValue (isNowConnected ? LauncherState::connected : LauncherState::disconnected);
}

//==============================================================================
ProgramLauncher* LauncherClient::getProgramLauncher() const
{
    return dynamic_cast<ProgramLauncher*> (launcherSpace.getRoot());
}

zek::MessageProcessor* LauncherClient::getMessageProcessor()
{
    return messageProcessor.get();
}

void LauncherClient::attachProcessorToMirroredLauncher()
{
    if (auto* launcher = getProgramLauncher())
        if (launcher->getMessageProcessor() != messageProcessor.get())
            launcher->setMessageProcessor (messageProcessor.get());
}

//==============================================================================
void LauncherClient::connectionMade (zek::NetworkConnection&)
{
    connectionEvent.store (madeEvent);
}

void LauncherClient::connectionLost (zek::NetworkConnection&)
{
    connectionEvent.store (lostEvent);
}

void LauncherClient::messageReceived (zek::NetworkConnection&, juce::MemoryBlock& block)
{
    networkClient.connection.processReceivedData (block);
}

zek::ObjectSpace* LauncherClient::findObjectSpace (const juce::String& name)
{
    return name == launcherSpace.name.get() ? &launcherSpace : nullptr;
}

void LauncherClient::variableChanged (Object& variable, Object& changedObject)
{
    // Changes of the network client come from its threads: only the two pointers below matter, and
    // they change on the console's thread.
    if ((&variable == &launcherSpace && &changedObject == &launcherSpace.getRootPointer())
        || &variable == &messageProcessor)
        attachProcessorToMirroredLauncher();
}

//==============================================================================
LauncherClientClass::LauncherClientClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (LauncherClient, identifier, "HostIdentifier", false),
                      ZEK_VARIABLE (LauncherClient, alivePacketInitialAddress, "NetworkAddress", false),
                      ZEK_VARIABLE (LauncherClient, launcherSpace, "ObjectSpace", false),
                      ZEK_VARIABLE (LauncherClient, launcherState, "LauncherState", true),
                      ZEK_VARIABLE (LauncherClient, applicationState, "ApplicationState", true),
                      ZEK_VARIABLE (LauncherClient, gpuRamUsage, "BoundedMemorySize", true, { { "unit", "\"Gb\"" } }),
                      ZEK_VARIABLE (LauncherClient, sharedRamUsage, "BoundedMemorySize", true, { { "unit", "\"Gb\"" } }),
                      ZEK_VARIABLE (LauncherClient, gpuRate, "PositiveReal", true) } })
{
}

} // namespace launcher
