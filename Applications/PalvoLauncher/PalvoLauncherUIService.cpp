#include "PalvoLauncherUIService.h"

#include "Launcher/ProgramLauncher.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerInformation.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Pointer/Attachable.h"

#include <unordered_set>

namespace launcher
{

namespace
{
    juce::int64 monotonicMilliseconds()
    {
        return (juce::int64) juce::Time::getMillisecondCounterHiRes();
    }

    constexpr const char* settingsConfigurationName = "userinterface";
    constexpr const char* contentWidgetClassName = "PalvoLauncherUIServiceDefaultWidget";
    constexpr const char* toolbarIdentifier = "toolbar";
    constexpr const char* versionTextVariableName = "softwareVersionString";
    constexpr int toolbarSearchDepth = 20;
    constexpr int modalPumpMs = 5;

    /** True when the two versions differ by their numbers, commit or branch (not their program name). */
    bool consoleVersionsDiffer (const zek::SoftwareVersion& a, const zek::SoftwareVersion& b)
    {
        return a.majorVersion.getValue() != b.majorVersion.getValue()
            || a.minorVersion.getValue() != b.minorVersion.getValue()
            || a.buildRevision.getValue() != b.buildRevision.getValue()
            || a.commitHash.get() != b.commitHash.get()
            || a.branchName.get() != b.branchName.get();
    }
}

//==============================================================================
PalvoLauncherUIService::PalvoLauncherUIService()
{
    for (auto* variable : std::initializer_list<Object*> { &settings, &clients, &uiTasks, &allTasks })
        variable->setParent (this);

    // Refused senders are dropped before their datagrams are decoded.
    for (auto* listener : { &presenceListener, &applicationServerListener })
        listener->setSenderFilter ([this] (const juce::String& address) { return isAllowedSender (address); });

    unaskedLog.setTarget (&getExecutionContext());
    setClock (nullptr);
}

PalvoLauncherUIService::~PalvoLauncherUIService()
{
    // Its overrides are gone once this destructor ends: a running console stops here.
    if (isRunning())
        stop (0);

    unaskedLog.setTarget (nullptr);
}

void PalvoLauncherUIService::setClock (std::function<juce::int64()> newClock)
{
    clock = newClock != nullptr ? std::move (newClock) : std::function<juce::int64()> (monotonicMilliseconds);
    unaskedLog.setClock (clock);

    for (int i = 0; i < clients.getNumElements(); ++i)
        if (auto* client = clients.getTypedElement (i))
            client->setClock (clock);
}

//==============================================================================
LauncherClient* PalvoLauncherUIService::findClient (const juce::String& text) const
{
    for (int i = 0; i < clients.getNumElements(); ++i)
        if (auto* client = clients.getTypedElement (i); client != nullptr && client->identifier.get() == text)
            return client;

    return nullptr;
}

juce::String PalvoLauncherUIService::getLocalHostName()
{
    // As NetworkServerInformation::fill names the sender of a presence record.
    return juce::SystemStats::getComputerName();
}

juce::String PalvoLauncherUIService::makeVersionText (const zek::SoftwareVersion& version)
{
    return version.getNumbersText (".") + " " + version.branchName.get() + " " + version.commitHash.get()
         + " - " + getLocalHostName();
}

//==============================================================================
bool PalvoLauncherUIService::initialize()
{
    if (auto* program = zek::Program::getInstance())
    {
        const PalvoLauncherUIServiceSettings::LoadingScope loadingSettings (settings);
        program->loadConfiguration (getExecutionContext(), settingsConfigurationName, settings);
    }

    if (settingsPreparation)
        settingsPreparation (settings);

    if (! FloxService::initialize())
        return false;

    createMainWindows();
    setUpMainWindow();
    bindUdpListeners();
    return true;
}

void PalvoLauncherUIService::setUpMainWindow()
{
    auto* window = getMainWindow();

    if (window == nullptr)
        return;

    // The console widget, once its class exists.
    if (zek::hasClass (contentWidgetClassName))
    {
        auto* object = zek::findClass (contentWidgetClassName)->createObject (nullptr);

        if (auto* widget = dynamic_cast<flox::Widget*> (object))
        {
            if (auto* attachable = dynamic_cast<zek::Attachable*> (widget))
                attachable->setTarget (this, true);

            window->content.set (widget, true);
        }
        else if (object != nullptr)
        {
            object->destroy();
        }
    }

    // The JUCE window is made hidden (see PalvoLauncherMainWindow).
    window->initialize();

    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        const auto area = display->userArea;
        window->setBounds (area.getX() + area.getWidth() / 2 - windowWidth / 2,
                           area.getY() + area.getHeight() / 2 - windowHeight / 2,
                           windowWidth, windowHeight);
    }
    else
    {
        window->setSize (windowWidth, windowHeight);
    }

    window->caption.setValue (windowCaption);

    auto* content = window->content.get();
    auto* toolbar = content != nullptr ? content->findChildByIdentifier (toolbarIdentifier, true, toolbarSearchDepth) : nullptr;

    if (toolbar == nullptr)
        return;

    if (auto* attachable = dynamic_cast<zek::Attachable*> (toolbar))
        attachable->setTarget (window, true);

    auto* program = zek::Program::getInstance();

    if (auto* text = dynamic_cast<zek::StringObject*> (toolbar->findVariable (versionTextVariableName)); text != nullptr && program != nullptr)
        text->setValue (makeVersionText (program->softwareVersion));
}

//==============================================================================
void PalvoLauncherUIService::bindUdpListeners()
{
    bindListener (presenceListener, presenceBinding, (int) settings.listeningBroadcastPort.getValue(),
                  " for udp listening, won't be able to automatically connect other launchers");
    bindListener (applicationServerListener, applicationServerBinding,
                  (int) settings.listeningApplicationServerBroadcastPort.getValue(),
                  " for udp listening, won't be able to see if application servers are alive !");
}

void PalvoLauncherUIService::bindListener (zek::NetworkDiscoverer& listener, std::pair<juce::String, int>& binding,
                                           int port, const juce::String& failureEnd)
{
    const auto adapter = settings.listeningAdapter.get();

    if (listener.isBound() && binding.first == adapter && binding.second == port)
        return;

    if (listener.isBound())
        listener.unbind();

    binding = { adapter, port };
    const auto warning = "Unable to bind port " + adapter + ":" + juce::String (port) + failureEnd;

    // What the listener reports comes from the network unasked: logged, never a box.
    if (listener.bind (unaskedLog, adapter, port))
    {
        // A later failure of this address and port is news again.
        reportedBindFailures.erase (warning);
        return;
    }

    // Tried again at every update, but each report is a box in front of the operator: once is enough.
    if (reportedBindFailures.insert (warning).second)
        getExecutionContext().warning (warning);
}

//==============================================================================
bool PalvoLauncherUIService::update (bool fromServiceLoop)
{
    const bool modal = insideModalLoop.getValue();

    if (! (modal ? zek::Service::update (fromServiceLoop) : FloxService::update (fromServiceLoop)))
        return false;

    // Reading the sockets and ageing the rows touch no window: they go on inside modal loops (a
    // dialog may stay open for an hour), so that nothing dead is shown live meanwhile and no record
    // waits in the system's queue to be taken for fresh afterwards. What changes the table (rows
    // made, replaced, removed, mirrors asked for or dropped) waits for the loop's end.
    if (! modal)
        bindUdpListeners();

    rebuildRowIndex();
    receivePresenceRecords (modal);
    receiveApplicationServerRecords();

    if (! modal)
        removeLongDeadClients();

    updateClients (modal ? LauncherClient::UpdateScope::statesOnly : LauncherClient::UpdateScope::full);
    reapClientsLetGo();
    stepUiTasks();

    if (insideModalLoop.getValue())
    {
        pumpMessageLoop (modalPumpMs);
        return true;
    }

    letFinishedUiTasksGo();
    gatherTasks();
    return true;
}

void PalvoLauncherUIService::rebuildRowIndex()
{
    // Asked of the system once an update, not once a row.
    localHostName = getLocalHostName();
    rowAddresses.clear();
    rowsByHost.clear();

    for (int i = 0; i < clients.getNumElements(); ++i)
    {
        if (auto* client = clients.getTypedElement (i))
        {
            rowAddresses.insert (client->alivePacketInitialAddress.host.get());
            rowsByHost.emplace (client->identifier.get(), client);
        }
    }
}

void PalvoLauncherUIService::drain (zek::NetworkDiscoverer& listener, bool decodeNewSenders,
                                    const std::function<void (std::unique_ptr<zek::NetworkServerInformation>)>& take)
{
    if (! listener.isBound())
        return;

    int newSenderRecords = 0;
    int heldBack = 0;

    // Everything waiting is taken off the socket, so that the system's queue never fills and drops
    // the records of the machines shown; only what is decoded costs more than a copy.
    for (int i = 0; i < maxDatagramsPerUpdate; ++i)
    {
        zek::NetworkDiscoverer::Datagram datagram;

        if (! listener.receiveDatagram (datagram))
            break;

        if (datagram.data == nullptr)
            continue;

        if (rowAddresses.count (datagram.senderAddress) == 0)
        {
            if (! decodeNewSenders || newSenderRecords >= maxRecordsFromNewSendersPerUpdate)
            {
                heldBack += decodeNewSenders ? 1 : 0;
                continue;
            }

            ++newSenderRecords;
        }

        if (auto record = zek::NetworkDiscoverer::readRecord (datagram.data, datagram.size, datagram.senderAddress,
                                                              datagram.senderPort, nullptr, &unaskedLog))
            take (std::move (record));
    }

    if (heldBack > 0)
        unaskedLog.logAbout ("new senders", "Ignored " + juce::String (heldBack) + " datagrams of new senders: more than "
                                              + juce::String (maxRecordsFromNewSendersPerUpdate) + " in one update");
}

void PalvoLauncherUIService::receivePresenceRecords (bool insideModal)
{
    // Anyone can send a datagram: only the allowed networks make clients (each one a thread that
    // connects back) or warn of versions. The listener's filter drops the others unread. Inside a
    // modal loop no row is made, so the records of new senders are not even decoded.
    drain (presenceListener, ! insideModal, [this, insideModal] (std::unique_ptr<zek::NetworkServerInformation> record)
    {
        takePresenceRecord (*record, insideModal);
    });
}

void PalvoLauncherUIService::takePresenceRecord (const zek::NetworkServerInformation& record, bool insideModal)
{
    // The warning goes to the mirrored status: a change of the table's contents.
    if (! insideModal)
        checkVersionOf (record);

    const auto host = record.hostName.get();
    const auto found = rowsByHost.find (host);
    auto* existing = found != rowsByHost.end() ? found->second : nullptr;

    if (existing != nullptr)
    {
        if (! existing->needsReconnection (record.address))
        {
            existing->notePresencePacket();
            return;
        }

        // Replaced at its next record once the loop has ended.
        if (insideModal)
            return;

        letGo (existing);
    }
    else if (insideModal)
    {
        return;
    }

    if (! makeRoomFor (host, record.address.host.get()))
        return;

    auto* cls = LauncherClientClass::getInstance();
    auto* object = cls != nullptr ? cls->createObject (nullptr) : nullptr;
    auto* client = dynamic_cast<LauncherClient*> (object);

    if (client == nullptr)
    {
        if (object != nullptr)
            object->destroy();

        return;
    }

    // The record that made the client is its first sign of life (connect notes it).
    client->setClock (clock);
    client->connect (host, record.address, (int) settings.serverConnectionPort.getValue());
    insertSorted (client);
    rowAddresses.insert (client->alivePacketInitialAddress.host.get());
    rowsByHost[host] = client;
}

bool PalvoLauncherUIService::isDead (const LauncherClient& client) const
{
    const auto silentMs = clock() - client.getLastPresenceTime();
    return (double) silentMs > (double) settings.launcherAliveTimeout.getValue() * 1000.0;
}

bool PalvoLauncherUIService::isRemovable (const LauncherClient& client) const
{
    // This machine's row stays; so does a row put in by hand, which no presence record made.
    return client.identifier.get() != localHostName && client.getLastPresenceTime() != 0;
}

LauncherClient* PalvoLauncherUIService::longestDead (const std::function<bool (const LauncherClient&)>& among) const
{
    LauncherClient* found = nullptr;

    for (int i = 0; i < clients.getNumElements(); ++i)
    {
        auto* client = clients.getTypedElement (i);

        if (client == nullptr || ! isRemovable (*client) || ! among (*client) || ! isDead (*client))
            continue;

        if (found == nullptr || client->getLastPresenceTime() < found->getLastPresenceTime())
            found = client;
    }

    return found;
}

bool PalvoLauncherUIService::makeRoomFor (const juce::String& host, const juce::String& address)
{
    const auto shownHost = host.substring (0, 64);
    const auto shownAddress = address.substring (0, 64);

    // Clients let go but still ending hold a thread each: a flood of replacements waits for them.
    if ((int) clientsLetGo.size() >= maxClientsLetGo)
    {
        unaskedLog.logAbout ("ending clients", "Ignored launcher " + shownHost + " from " + shownAddress
                                                  + ": too many connections of launchers gone are still ending");
        return false;
    }

    int ofAddress = 0;

    for (int i = 0; i < clients.getNumElements(); ++i)
        if (auto* client = clients.getTypedElement (i); client != nullptr && client->alivePacketInitialAddress.host.get() == address)
            ++ofAddress;

    if (ofAddress >= maxClientsPerAddress)
    {
        auto* dead = longestDead ([&address] (const LauncherClient& c) { return c.alivePacketInitialAddress.host.get() == address; });

        if (dead == nullptr)
        {
            unaskedLog.logAbout (shownAddress + " full", "Ignored launcher " + shownHost + " from " + shownAddress + ": "
                                                       + juce::String (maxClientsPerAddress) + " launchers of that address are shown already");
            return false;
        }

        letGo (dead);
    }

    // This machine's own launcher always has its row.
    if (clients.getNumElements() >= maxClients && host != localHostName)
    {
        auto* dead = longestDead ([] (const LauncherClient&) { return true; });

        if (dead == nullptr)
        {
            unaskedLog.logAbout ("table full", "Ignored launcher " + shownHost + " from " + shownAddress + ": the console shows "
                                                 + juce::String (maxClients) + " launchers at most");
            return false;
        }

        letGo (dead);
    }

    return true;
}

void PalvoLauncherUIService::letGo (LauncherClient* client)
{
    if (client == nullptr || ! clients.contains (client))
        return;

    // Held here while its network thread ends: the message thread never waits on a peer for it.
    client->addReference();
    rowsByHost.erase (client->identifier.get());
    clients.remove (client, true);
    client->beginDisconnect();
    clientsLetGo.push_back (client);
}

void PalvoLauncherUIService::reapClientsLetGo()
{
    for (auto it = clientsLetGo.begin(); it != clientsLetGo.end();)
    {
        if (! (*it)->hasDisconnected())
        {
            ++it;
            continue;
        }

        auto* client = *it;
        it = clientsLetGo.erase (it);
        client->releaseReference (true);
    }
}

void PalvoLauncherUIService::removeLongDeadClients()
{
    const auto limitMs = (juce::int64) settings.deadLauncherRemovalTimeout.getValue() * 1000;
    const auto now = clock();

    for (int i = clients.getNumElements(); --i >= 0;)
        if (auto* client = clients.getTypedElement (i); client != nullptr && isRemovable (*client)
                                                         && now - client->getLastPresenceTime() > limitMs)
            letGo (client);
}

bool PalvoLauncherUIService::isAllowedSender (const juce::String& address)
{
    const auto& text = settings.allowedNetworks.get();

    if (! allowedSendersText.has_value() || *allowedSendersText != text)
    {
        allowedSenders = LauncherNetworkServer::readAllowedNetworks (text, &getExecutionContext());
        allowedSendersText = text;
    }

    LauncherNetworkServer::Network sender;

    if (LauncherNetworkServer::parseNetwork (address, sender) && ! address.contains ("/"))
        for (auto& network : allowedSenders)
            if (network.contains (sender.address))
                return true;

    const auto shownAddress = address.substring (0, 64);
    unaskedLog.logAbout (shownAddress, "Ignored datagrams from " + shownAddress + ": outside the console's allowed networks");
    return false;
}

void PalvoLauncherUIService::insertSorted (LauncherClient* client)
{
    const auto& identifier = client->identifier.get();
    const auto localHost = localHostName.isNotEmpty() ? localHostName : getLocalHostName();

    // This machine's launcher comes first, where the operator finds it whatever else is shown.
    if (identifier == localHost)
    {
        clients.insert (0, client, true);
        return;
    }

    int index = 0;

    if (auto* first = clients.getTypedElement (0); first != nullptr && first->identifier.get() == localHost)
        index = 1;

    // The others in code-point order, case-sensitive: "Beta" comes before "alpha".
    while (index < clients.getNumElements())
    {
        auto* other = clients.getTypedElement (index);

        if (other != nullptr && other->identifier.get().compare (identifier) > 0)
            break;

        ++index;
    }

    clients.insert (index, client, true);
}

void PalvoLauncherUIService::checkVersionOf (const zek::NetworkServerInformation& record)
{
    auto* program = zek::Program::getInstance();
    auto* theirs = dynamic_cast<const zek::SoftwareVersion*> (&record.getSoftwareVersion());

    if (program == nullptr || theirs == nullptr)
        return;

    const auto& ours = program->softwareVersion;

    if (! consoleVersionsDiffer (ours, *theirs))
        return;

    auto* local = findClient (getLocalHostName());
    auto* launcher = local != nullptr ? local->getProgramLauncher() : nullptr;

    if (launcher == nullptr)
        return;

    auto& status = launcher->status;
    const zek::VolatileTransactionScope unrecorded (status);
    const auto ourText = ours.getNumbersText (".");
    const auto theirText = theirs->getNumbersText (".");

    if (ours.isOlderThan (*theirs) && ! status.isError())
        status.setWarning ("This launcher (version " + ourText + ") should be updated because we detected a more recent version ("
                           + theirText + ") on the network.");
    else if (status.isSuccess())
        status.setWarning ("This launcher version (" + ourText + ") differs from the version found on machine "
                           + record.hostName.get() + " (" + theirText + ").");
}

void PalvoLauncherUIService::receiveApplicationServerRecords()
{
    // Announcements never make clients (only launchers do): a record whose machine has no row is
    // ignored, so only those of the rows' addresses are worth decoding beyond a few.
    drain (applicationServerListener, true, [this] (std::unique_ptr<zek::NetworkServerInformation> record)
    {
        const auto found = rowsByHost.find (record->hostName.get());

        if (found == rowsByHost.end())
            return;

        auto* client = found->second;
        auto* engine = dynamic_cast<palvo::PalvoServerInformation*> (record.get());

        if (engine == nullptr)
        {
            client->noteApplicationAnnouncement();
            return;
        }

        LauncherClient::EngineFigures figures;
        figures.gpuRam = engine->gpuRamUsage.getValue();
        figures.gpuRamBound = engine->gpuRamUsage.getBound();
        figures.sharedRam = engine->sharedRamUsage.getValue();
        figures.sharedRamBound = engine->sharedRamUsage.getBound();
        // A loaded value is not clamped: a negative rate reads as none.
        figures.rate = juce::jmax (0.0, (double) engine->gpuRate.getValue());
        client->noteApplicationAnnouncement (figures);
    });
}

void PalvoLauncherUIService::updateClients (LauncherClient::UpdateScope scope)
{
    // A nested message loop started during the pass would run the pass again inside itself.
    if (updatingClients)
        return;

    const juce::ScopedValueSetter<bool> duringPass (updatingClients, true);
    const double launcherTimeout = (double) settings.launcherAliveTimeout.getValue();
    const double serverTimeout = (double) settings.applicationServerAliveTimeout.getValue();

    for (int i = 0; i < clients.getNumElements(); ++i)
        if (auto* client = clients.getTypedElement (i))
            client->update (getExecutionContext(), launcherTimeout, serverTimeout, scope);
}

void PalvoLauncherUIService::stepUiTasks()
{
    for (int i = 0; i < uiTasks.getNumElements(); ++i)
    {
        auto* task = uiTasks.getTypedElement (i);

        // A blocking call inside a task's step runs nested updates: that task is not stepped again
        // inside its own step.
        if (task == nullptr || steppingTasks.count (task) != 0)
            continue;

        steppingTasks.insert (task);
        task->update();
        steppingTasks.erase (task);

        // The task may have been removed (and deleted) during its step.
        if (uiTasks.getElement (i) != task)
            continue;

        if (insideModalLoop.getValue() && task->state.getValue() == zek::TaskState::running)
            pumpMessageLoop (modalPumpMs);
    }
}

void PalvoLauncherUIService::letFinishedUiTasksGo()
{
    // Never under a task's step: a blocking call inside it runs updates, and the stepping loop
    // around them walks the list by index.
    if (! steppingTasks.empty())
        return;

    std::vector<zek::Task*> tasks;

    for (int i = 0; i < uiTasks.getNumElements(); ++i)
        tasks.push_back (uiTasks.getTypedElement (i));

    FinishedTaskLimit::TaskSet lettingGo;
    uiTaskLimit.findTasksToLetGo (tasks, clock(), lettingGo);

    if (lettingGo.empty())
        return;

    // From the last index down, so that each removal leaves the indices still to visit in place.
    for (int i = uiTasks.getNumElements(); --i >= 0;)
        if (lettingGo.count (uiTasks.getTypedElement (i)) != 0)
            uiTasks.removeAt (i, true);
}

void PalvoLauncherUIService::gatherTasks()
{
    // Every 20 ms over every task of the console and of every launcher: tables of the tasks instead
    // of searches of the list, kept from one update to the next so that an update allocates
    // nothing for tasks it has seen before, and one notification for the whole change.
    auto& candidates = gathering.candidates;
    auto& shown = gathering.shown;
    auto& listed = gathering.listed;
    candidates.clear();
    shown.clear();
    listed.clear();

    for (int i = 0; i < uiTasks.getNumElements(); ++i)
        candidates.push_back (uiTasks.getTypedElement (i));

    for (int i = 0; i < clients.getNumElements(); ++i)
    {
        auto* client = clients.getTypedElement (i);
        auto* launcher = client != nullptr ? client->getProgramLauncher() : nullptr;

        if (launcher == nullptr)
            continue;

        for (int j = 0; j < launcher->tasks.getNumElements(); ++j)
            candidates.push_back (launcher->tasks.getTypedElement (j));
    }

    allTaskLimit.findTasksToLetGo (candidates, clock(), tasksLetGo);
    bool changed = false;

    for (auto* object : allTasks.getObjects())
    {
        if (tasksLetGo.count (dynamic_cast<zek::Task*> (object)) != 0)
        {
            changed = true;
            continue;
        }

        shown.push_back (object);
        listed.insert (object);
    }

    for (auto* task : candidates)
    {
        if (task != nullptr && tasksLetGo.count (task) == 0 && listed.insert (task).second)
        {
            shown.push_back (task);
            changed = true;
        }
    }

    if (changed)
        allTasks.set (shown, true);
}

void PalvoLauncherUIService::pumpMessageLoop (int ms)
{
    if (messageLoopPump)
    {
        messageLoopPump (ms);
        return;
    }

    if (auto* manager = juce::MessageManager::getInstanceWithoutCreating(); manager != nullptr && ! manager->hasStopMessageBeenSent())
        manager->runDispatchLoopUntil (ms);
}

//==============================================================================
void PalvoLauncherUIService::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&changedObject == &uiTasks)
    {
        // Not those that the last gathering let go: they would only leave again.
        for (int i = 0; i < uiTasks.getNumElements(); ++i)
            if (auto* task = uiTasks.getTypedElement (i); task != nullptr && tasksLetGo.count (task) == 0)
                allTasks.add (task, true, true);
    }
    else if (&variable == &settings && ! settings.isLoading())
    {
        if (auto* program = zek::Program::getInstance())
            program->saveConfiguration (getExecutionContext(), settingsConfigurationName, settings);
    }

    FloxService::variableChanged (variable, changedObject);
}

//==============================================================================
void PalvoLauncherUIService::shutdown()
{
    // Every connecting thread is asked to end at once and they end together, within about one
    // attempt, rather than one after the other; a connected client is left to send what it has
    // queued as it is destroyed.
    for (int i = 0; i < clients.getNumElements(); ++i)
        if (auto* client = clients.getTypedElement (i); client != nullptr && ! client->getNetworkClient().isConnected())
            client->beginDisconnect();

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) clientsStopTimeoutMs;
    const auto allEnded = [this]
    {
        for (int i = 0; i < clients.getNumElements(); ++i)
            if (auto* client = clients.getTypedElement (i); client != nullptr && client->getNetworkClient().isPaused()
                                                             && ! client->hasDisconnected())
                return false;

        for (auto* client : clientsLetGo)
            if (! client->hasDisconnected())
                return false;

        return true;
    };

    while (! allEnded() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (5);

    clients.clear (true);

    for (auto* client : clientsLetGo)
        client->releaseReference (true);

    clientsLetGo.clear();
    rowAddresses.clear();
    rowsByHost.clear();
    applicationServerListener.unbind();
    presenceListener.unbind();
    presenceBinding = applicationServerBinding = { {}, -1 };
    FloxService::shutdown();
}

//==============================================================================
PalvoLauncherUIServiceClass::PalvoLauncherUIServiceClass()
    : CppClassOf ({ "FloxService", false, { { "mainWindowClass", "PalvoLauncherMainWindow" } },
                    { ZEK_VARIABLE (PalvoLauncherUIService, settings, "PalvoLauncherUIServiceSettings", false),
                      ZEK_VARIABLE (PalvoLauncherUIService, clients, "OwnedVector(LauncherClient)", false),
                      ZEK_VARIABLE (PalvoLauncherUIService, uiTasks, "OwnedVector(Task)", false),
                      ZEK_VARIABLE (PalvoLauncherUIService, allTasks, "Selection(Task)", false) } })
{
}

} // namespace launcher
