#pragma once

#include "Flox/Application/FloxService.h"
#include "Launcher/LauncherClient.h"
#include "Launcher/LauncherNetworkServer.h"
#include "Launcher/UI/FinishedTaskLimit.h"
#include "PalvoLauncherUIServiceSettings.h"
#include "Zek/Application/SoftwareVersion.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/ThrottledLog.h"
#include "Zek/Network/NetworkDiscoverer.h"
#include "Zek/Network/Task.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>

namespace launcher
{

//==============================================================================
/**
    The console: the program's UI service ("userinterface", on the JUCE message thread, updated
    every 20 ms). On top of the base UI service it
    - keeps its settings in the configuration "userinterface", saved at every edit;
    - listens for the launchers' presence records (UDP, listeningBroadcastPort) and keeps one
      LauncherClient per launcher in clients, sorted by host name (code-point order, case-sensitive),
      each connecting by TCP to its launcher and mirroring it;
    - listens for the engines' announcements (UDP, listeningApplicationServerBroadcastPort) and
      copies their memory and frame-rate figures into the clients of their machines;
    - steps its own tasks (uiTasks) and gathers them, with every task of every mirrored launcher,
      into allTasks; both lists keep their finished tasks as a launcher keeps its own (the newest
      100, none finished an hour ago: see FinishedTaskLimit), so that a console of many machines
      and many commands does not grow without end;
    - warns, on the status of this machine's launcher, when a launcher of another version shows up.

    Variables, after those of FloxService: settings (PalvoLauncherUIServiceSettings), clients
    (OwnedVector(LauncherClient)), uiTasks (OwnedVector(Task)), allTasks (Selection(Task)). Class
    attribute mainWindowClass: "PalvoLauncherMainWindow".

    A listener that cannot be bound (a port below 1024 without the privilege, an address of no local
    adapter) is tried again at every update, but its warning is reported once per address and port:
    every report is a box in front of the operator.

    What arrives unasked from the network never is: a datagram from outside allowedNetworks is
    read and dropped without being decoded, and, like a datagram that holds no record, only logged,
    at most once per sender and interval (see zek::ThrottledLog).

    Every update drains both sockets (at most maxDatagramsPerUpdate datagrams each, so that a flood
    never holds the message thread): the records of the addresses it follows are all decoded, those
    of other senders at most maxRecordsFromNewSendersPerUpdate, the rest read and dropped. A flood
    thus neither fills the system's queue, where the records of the machines shown would be lost,
    nor costs more than a bounded read.

    Inside a modal loop (a dialog, a blocking remote call) an update still reads the sockets and
    ages the rows, which touch no window: a launcher that stops is shown "Dead" while a dialog is
    open, and no record waits in a queue to be taken for fresh afterwards. It makes, replaces and
    removes no row there, and acts on no connection made or lost (LauncherClient::UpdateScope):
    the next update outside does.

    A crowd of names from inside the allowed networks is bounded too: the table holds at most
    maxClients launchers and maxClientsPerAddress of one address; a new launcher beyond either
    takes the place of the row silent for longest, when one is "Dead", and is ignored (logged)
    otherwise. A row silent for longer than the setting deadLauncherRemovalTimeout is removed;
    this machine's row comes first and stays. A client let go finishes its network thread on its
    own: the message thread never waits on a peer for it. Stopping the console asks every
    connecting thread to end at once, so that it ends within about one connection attempt.

    Message thread only.
*/
class PalvoLauncherUIService : public flox::FloxService
{
public:
    PalvoLauncherUIService();
    /** Stops a service still running. */
    ~PalvoLauncherUIService() override;

    PalvoLauncherUIServiceSettings settings;
    zek::OwnedVector<LauncherClient> clients;
    zek::OwnedVector<zek::Task> uiTasks;
    zek::Selection<zek::Task> allTasks;

    /** One update by hand, as the timer runs it (update (true)). */
    using zek::Service::update;

    /** The caption of the main window. */
    static constexpr const char* windowCaption = "Palvo Launcher";
    /** The size of the main window. */
    static constexpr int windowWidth = 1700, windowHeight = 480;

    //==============================================================================
    /** The first client whose identifier is text exactly (case-sensitive), or null. */
    LauncherClient* findClient (const juce::String& text) const;

    /** (Re)binds each UDP listener whose address or port differs from the settings, or that is not
        bound; a failed bind is warned about once per address and port, and tried again next time. */
    void bindUdpListeners();

    /** This machine's name as the launchers' presence records give it. */
    static juce::String getLocalHostName();

    /** The toolbar's version text: "major.minor.build branch commit - host". */
    static juce::String makeVersionText (const zek::SoftwareVersion& version);

    /** The listeners (tests read their ports). */
    const zek::NetworkDiscoverer& getPresenceListener() const noexcept              { return presenceListener; }
    const zek::NetworkDiscoverer& getApplicationServerListener() const noexcept     { return applicationServerListener; }

    /** The millisecond clock of the finished tasks' ages, of the unasked log's intervals and of the
        clients' presence times (a monotonic counter by default); tests replace it. */
    void setClock (std::function<juce::int64()> newClock);
    /** That clock's time now. */
    juce::int64 getTime() const                     { return clock(); }

    /** The most datagrams one update reads from each listener. */
    static constexpr int maxDatagramsPerUpdate = 4096;
    /** The most datagrams of senders without a row that one update decodes, per listener. */
    static constexpr int maxRecordsFromNewSendersPerUpdate = 64;
    /** The most launchers the table holds, and of one address. */
    static constexpr int maxClients = 256;
    static constexpr int maxClientsPerAddress = 4;
    /** The most clients let go whose network threads may still be ending: beyond it no client is
        made until they have. */
    static constexpr int maxClientsLetGo = 256;
    /** How long stopping waits for the clients' connecting threads to end together, in ms. */
    static constexpr int clientsStopTimeoutMs = 1500;

    /** The clients let go whose network threads are still ending. */
    int getNumClientsLetGo() const noexcept         { return (int) clientsLetGo.size(); }

    /** True during the clients' update pass. */
    bool isUpdatingClients() const noexcept     { return updatingClients; }

    /** Runs the JUCE message loop for about ms milliseconds (dispatching what arrives, sleeping 1 ms
        when nothing is queued), unless the application quits. A test replaces it. */
    void setMessageLoopPump (std::function<void (int ms)> pump)     { messageLoopPump = std::move (pump); }

    /** Called by initialize right after the settings are loaded, before the listeners are bound (the
        program's command line sets some of them there); its changes are saved as edits are. */
    void setSettingsPreparation (std::function<void (PalvoLauncherUIServiceSettings&)> preparation)
    {
        settingsPreparation = std::move (preparation);
    }

    /** Saves the settings at every edit not made while they load; tasks added to uiTasks join allTasks. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

protected:
    /** Loads the settings, the base initialise, the main window (hidden, placed, captioned, with its
        content when the console widget's class exists), the toolbar's version text, the listeners. */
    bool initialize() override;
    /** The base update; the presence and announcement records and the clients' pass (inside modal
        loops the records of known rows and the states only, see above); outside modal loops also the
        listeners bound, the rows made and removed, and the tasks gathered; the UI tasks stepped. */
    bool update (bool fromServiceLoop) override;
    /** The clients cleared, the listeners unbound, then the base shutdown. */
    void shutdown() override;

private:
    zek::NetworkDiscoverer presenceListener;
    zek::NetworkDiscoverer applicationServerListener;
    bool updatingClients = false;

    // The listeners' last bind requests (address, port): a listener is rebound when they differ
    // from the settings.
    std::pair<juce::String, int> presenceBinding { {}, -1 }, applicationServerBinding { {}, -1 };
    // The bind warnings already reported (each names its listener, address and port).
    std::set<juce::String> reportedBindFailures;
    // The tasks whose step is running (a blocking call inside it runs nested updates).
    std::set<zek::Task*> steppingTasks;
    std::function<void (int)> messageLoopPump;
    std::function<void (PalvoLauncherUIServiceSettings&)> settingsPreparation;
    // The networks read from allowedNetworks and the text they were read from.
    std::vector<LauncherNetworkServer::Network> allowedSenders;
    std::optional<juce::String> allowedSendersText;
    zek::ThrottledLog unaskedLog;
    std::function<juce::int64()> clock;
    FinishedTaskLimit uiTaskLimit, allTaskLimit;
    // The tasks the last gathering kept out of allTasks.
    FinishedTaskLimit::TaskSet tasksLetGo;

    // The gathering's tables, kept between updates.
    struct Gathering
    {
        std::vector<zek::Task*> candidates;
        std::vector<zek::Object*> shown;
        std::unordered_set<const zek::Object*> listed;
    } gathering;

    void setUpMainWindow();
    void bindListener (zek::NetworkDiscoverer& listener, std::pair<juce::String, int>& binding, int port,
                       const juce::String& failureEnd);
    // The addresses of the rows, whose datagrams are always decoded, and the rows by host name:
    // made again at each update, kept up to date as rows come and go during it.
    std::set<juce::String> rowAddresses;
    std::map<juce::String, LauncherClient*> rowsByHost;
    // This machine's name as its presence records give it, read at each update.
    juce::String localHostName;
    // Clients out of the table whose network threads are still ending (each holds a reference).
    std::vector<LauncherClient*> clientsLetGo;

    /** Drains listener (see the class comment); take gets each record decoded. */
    void drain (zek::NetworkDiscoverer& listener, bool decodeNewSenders,
                const std::function<void (std::unique_ptr<zek::NetworkServerInformation>)>& take);
    void receivePresenceRecords (bool insideModal);
    void takePresenceRecord (const zek::NetworkServerInformation& record, bool insideModal);
    void receiveApplicationServerRecords();
    /** Whether a new row for host from address fits within the bounds, after letting go the row
        silent for longest that stands in its way when that one is dead; a refusal is logged. */
    bool makeRoomFor (const juce::String& host, const juce::String& address);
    /** Among the clients that among accepts, the dead one silent for longest (never this
        machine's), or null. */
    LauncherClient* longestDead (const std::function<bool (const LauncherClient&)>& among) const;
    bool isDead (const LauncherClient& client) const;
    /** False for this machine's row and for a row no presence record made. */
    bool isRemovable (const LauncherClient& client) const;
    /** Takes client out of the table at once and lets its network thread end on its own. */
    void letGo (LauncherClient* client);
    /** Destroys the clients let go whose threads have ended. */
    void reapClientsLetGo();
    /** Lets go the rows silent for longer than deadLauncherRemovalTimeout. */
    void removeLongDeadClients();
    void rebuildRowIndex();
    /** Whether a datagram from this IPv4 address may be decoded (the setting allowedNetworks, read
        again whenever its text changed); a refused address is logged (see zek::ThrottledLog). */
    bool isAllowedSender (const juce::String& address);
    void checkVersionOf (const zek::NetworkServerInformation& record);
    void insertSorted (LauncherClient* client);
    void updateClients (LauncherClient::UpdateScope scope);
    void stepUiTasks();
    /** Removes (and so deletes) the finished tasks of uiTasks that its limit lets go. */
    void letFinishedUiTasksGo();
    void gatherTasks();
    void pumpMessageLoop (int ms);

    JUCE_DECLARE_NON_COPYABLE (PalvoLauncherUIService)
};

/** The meta-class "PalvoLauncherUIService" (base "FloxService"). */
class PalvoLauncherUIServiceClass : public zek::CppClassOf<PalvoLauncherUIService, PalvoLauncherUIServiceClass>
{
public:
    PalvoLauncherUIServiceClass();
};

} // namespace launcher
