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
    at most once per sender and interval (see zek::ThrottledLog). An update reads at most
    maxDatagramsPerUpdate datagrams from each listener, so that a flood never holds the message
    thread; the rest waits for the next update.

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

    /** The millisecond clock of the finished tasks' ages and of the unasked log's intervals (a
        monotonic counter by default); tests replace it. */
    void setClock (std::function<juce::int64()> newClock);

    /** The most datagrams one update reads from each listener. */
    static constexpr int maxDatagramsPerUpdate = 1000;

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
    /** The base update; outside modal loops the listeners, the presence and announcement records and
        the clients' pass; the UI tasks stepped; the tasks gathered. */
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
    void receivePresenceRecords();
    void receiveApplicationServerRecords();
    /** Whether a datagram from this IPv4 address may be decoded (the setting allowedNetworks, read
        again whenever its text changed); a refused address is logged (see zek::ThrottledLog). */
    bool isAllowedSender (const juce::String& address);
    void checkVersionOf (const zek::NetworkServerInformation& record);
    void insertSorted (LauncherClient* client);
    void updateClients();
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
