/*
 * Carries out, on the receiving engine, the calls by which engines fetch, join, leave, refresh,
 * reattach to and push a shared session. The calls find the data root directory through the
 * rendering service of the calling thread and work on its current session, the state they share.
 * Joining runs requestSessionDump, whose RequestSessionDumpRemoteCall makes the asked server send
 * its documents and then its session; the adopted session is then announced, given the new
 * machine's entry, saved and mirrored. Changes to the server list are made first and mirrored
 * afterwards, so that the other machines receive the finished list. Refusals travel back as a
 * SuccessStatus, while joining, leaving and refreshing answer null without a data root directory.
 */
#include "PalvoSDK/File/SessionRemoteCalls.h"

#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/Pipeline/VideoOutput.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/BlockingRemoteCall.h"
#include "Zek/Network/MirroringMessage.h"
#include "Zek/Network/Service.h"
#include "Zek/Network/SuccessStatus.h"

#include <memory>

namespace palvo
{

namespace
{
    /** The data root directory of the rendering service running the calling thread, or null. */
    DataRootDirectory* findCurrentDataRoot()
    {
        auto* rendering = findCurrentRenderingService();
        return rendering != nullptr ? rendering->getDataRootDirectory() : nullptr;
    }

    /** What a session pointer designates here: its target, or, for a pointer that carries only the
        session's uid (a peer may write it so), the current session when it has that uid. */
    Session* findDesignatedSession (zek::WeakPointer<Session>& pointer, DataRootDirectory& dataRoot)
    {
        // A resolved target is returned even when it is not the current session, so callers that
        // need the current one compare the result with getSession() themselves.
        if (auto* target = pointer.get())
            return target;

        auto* current = dataRoot.getSession();

        if (current == nullptr || pointer.isNull())
            return nullptr;

        // Uid 0 counts as no uid and matches nothing. With a current session of uid 42, an
        // unresolved pointer carrying 42 gives that session, while one carrying 7 or 0 gives null.
        const auto uid = pointer.getAddress().uid;
        return uid != 0 && uid == current->getUid() ? current : nullptr;
    }

    zek::SuccessStatus* makeError (const juce::String& message)     { return new zek::SuccessStatus (false, message); }
    zek::SuccessStatus* makeSuccess()                               { return new zek::SuccessStatus(); }

    zek::SuccessStatus* makeNotConnectedError()
    {
        return makeError (juce::SystemStats::getComputerName() + " is not connected to a session");
    }

    /** Whether a session taken from another machine may become this engine's: a session at all,
        one that lists no more servers than a show network has machines, and the one asked for (when
        one was asked for by its uid). */
    bool isAcceptableDumpedSession (const zek::Object& answer, juce::uint64 requestedUid)
    {
        // The answer comes from another machine and may be an object of a different class, so its
        // type is tested before its fields are read.
        auto* session = dynamic_cast<const Session*> (&answer);

        // The limit itself still passes: 256 listed servers are accepted, 257 are refused.
        if (session == nullptr || session->servers.getNumElements() > maxDumpedSessionServers)
            return false;

        return requestedUid == 0 || session->getUid() == requestedUid;
    }

    /** Puts the entry made from information in place of any entry of the same machine; the new entry
        takes over the master role when the old one had it. */
    void replaceServerEntry (Session& session, const PalvoServerInformation& information)
    {
        // An entry is identified by host name and port together, so two engines on one host with
        // different ports keep separate entries.
        const auto port = information.address.port.getValue();
        auto* old = session.findServer (information.hostName, port);
        // The master role has to be read before the removal: afterwards the old entry is out of
        // the session and its pointer must not be relied on.
        const bool wasMaster = old != nullptr && session.masterServer.get() == old;

        session.removeServer (information.hostName, port);

        auto* fresh = new SessionServer (information);
        session.insertServer (fresh);

        // Without this step the session's master pointer would not follow the machine to its new
        // entry. A machine that was not master, or had no entry, leaves the master as it is.
        if (wasMaster)
            session.masterServer.set (fresh, true);
    }

    /** Asks every other server of the session to take this machine's entry from information, as a
        refresh call that nobody waits for. Their sessions take mirrored changes only from machines
        they already list, so a joining machine's mirrored servers alone would not reach them; the
        call goes ahead of them on each connection and is performed first. */
    void announceJoiningServer (Session& session, const PalvoServerInformation& information)
    {
        // One call object serves the whole loop; it holds its own copy of the information, filled
        // in before the first send.
        RefreshSessionRemoteCall refresh;
        information.copyTo (refresh.serverInformation);

        for (int i = 0; i < session.servers.getNumElements(); ++i)
        {
            auto* server = session.servers.getTypedElement (i);

            // The local entry is skipped because this engine updates its own list directly,
            // through replaceServerEntry.
            if (server == nullptr || server->isLocal())
                continue;

            // The connection is requested before the message processor is fetched. A server that
            // has no processor at that point is passed over without a report, and the loop goes on
            // with the next one.
            server->connect();

            if (auto* processor = server->getMessageProcessor())
                processor->callRemote (refresh, nullptr);
        }
    }
}

//==============================================================================
juce::String getSessionDumpServerText (const juce::String& hostName, int port)
{
    // Ports 0 and 1 are left out of the text: "stage" with port 5000 gives "stage:5000", with port
    // 1 just "stage".
    return port > 1 ? hostName + ":" + juce::String (port) : hostName;
}

bool requestSessionDump (zek::ExecutionContext& context, DataRootDirectory& dataRoot, zek::WeakPointer<Session>& session,
                         const zek::OwnedVector<zek::HostIdentifier>& hostNames,
                         const zek::OwnedVector<zek::NetworkAddress>& serverAddresses)
{
    const zek::ScopedExecutionSection requestSection (context, "Request Session Dump");

    // The lists pair up by index: a longer one has nobody to pair its rest with. A session has no
    // more machines than one that may be adopted, and each one asked may hold this thread a second.
    const auto count = std::min ({ hostNames.getNumElements(), serverAddresses.getNumElements(), maxDumpedSessionServers });

    // One empty list is enough to end here, since the shorter list decides: three host names and
    // no address give 0. The current session is then left untouched, and the caller goes on with
    // whatever session it already has.
    if (count == 0)
        return true;

    RequestSessionDumpRemoteCall call (session);
    // The uid is read once, before the loop, so that the answers are checked against the same
    // request. A null pointer gives 0, which isAcceptableDumpedSession takes as no particular
    // session being asked for.
    const auto requestedUid = session.isNull() ? juce::uint64() : session.getAddress().uid;

    auto* service = zek::Service::getCurrent();
    // The local service name selects which service on this side receives the answers. A thread
    // without a current service falls back to the session's own service name.
    const auto localService = service != nullptr ? service->getServiceName() : juce::String (Session::serviceName);
    const auto computerName = juce::SystemStats::getComputerName();

    for (int i = 0; i < count; ++i)
    {
        auto* hostName = hostNames.getTypedElement (i);
        auto* address = serverAddresses.getTypedElement (i);

        // A missing half of a pair skips that index only; the pairs after it keep their positions.
        if (hostName == nullptr || address == nullptr)
            continue;

        const auto text = getSessionDumpServerText (hostName->get(), address->port.getValue());
        const zek::ScopedExecutionSection serverSection (context, "Request dump from " + text);

        auto client = std::make_unique<SessionServerClient>();
        client->connection.description.setValue ("Request dump " + text + " => " + computerName);
        client->connect (*hostName, *address);

        // Waits at most 1000 ms. A server that fails here is a warning and not an error, because
        // the next one may still provide the session.
        if (! client->waitUntilConnected (sessionDumpConnectTimeoutMs))
        {
            context.warning ("Could not connect to server " + text);
            // The stop has a time limit of its own, 7000 ms, which comes on top of the connection
            // wait. It precedes the continue, which destroys the client.
            client->stop (sessionDumpClientStopTimeoutMs);
            continue;
        }

        zek::Object* answer = nullptr;

        // The answers come back to the service that asks; the server's documents arrive (and are
        // performed by that service) while it waits.
        if (auto* processor = client->connection.getMessageProcessor (localService, Session::serviceName))
            answer = zek::callRemoteBlocking (*processor, call, sessionDumpAnswerTimeoutMs, "dump request to " + text);

        // Null covers two cases, no message processor on the connection and no answer from the
        // blocking call; both are reported with the same error.
        if (answer == nullptr)
        {
            context.error ("Dump request to " + text + " failed");
        }
        else if (auto* status = dynamic_cast<zek::SuccessStatus*> (answer))
        {
            // A status in place of a session means that this server gave none, so even a
            // successful status does not end the loop: it is reported and the next server is
            // asked.
            zek::reportStatus (context, *status);
        }
        else if (isAcceptableDumpedSession (*answer, requestedUid))
        {
            // The static_cast relies on isAcceptableDumpedSession, which has already established
            // by dynamic_cast that the answer is a Session. This branch returns before the
            // destroy() below, because the data root directory now holds the object.
            dataRoot.session.set (static_cast<Session*> (answer), true);
            client.reset();
            return true;
        }
        else
        {
            context.error ("Invalid dumped session from server " + text);
        }

        // Statuses and refused objects arrive here and are released before the next server is
        // asked; the adopted session never does.
        if (answer != nullptr)
            answer->destroy();

        client.reset();
    }

    // Reached when at least one pair was counted and none led to an adopted session. The reasons
    // are already in the context.
    return false;
}

//==============================================================================
RequestSessionDumpRemoteCall::RequestSessionDumpRemoteCall()
{
    session.setParent (this);
}

RequestSessionDumpRemoteCall::RequestSessionDumpRemoteCall (zek::WeakPointer<Session>& designated)
    : RequestSessionDumpRemoteCall()
{
    // The delegated constructor has run by now, so session already has its parent when the pointer
    // is copied into it.
    designated.copyTo (session);
}

zek::Object* RequestSessionDumpRemoteCall::perform (zek::ExecutionContext&, zek::MessageProcessor& caller)
{
    auto* dataRoot = findCurrentDataRoot();

    if (dataRoot == nullptr)
        return makeError ("Could not find data root directory");

    auto* designated = findDesignatedSession (session, *dataRoot);
    auto* current = dataRoot->getSession();

    // Both tests are needed: the pointer may designate nothing, or may resolve to a session that
    // is not the current one. The error names the designated uid in the second case and "<null>"
    // in the first.
    if (designated == nullptr || designated != current)
        return makeError ("Server " + juce::SystemStats::getComputerName() + " is not part of session "
                          + (designated != nullptr ? zek::uidToString (designated->getUid()) : juce::String ("<null>")));

    // The documents go first: the caller performs them while it waits for the session.
    current->pushDocumentContents (&caller);
    return current;
}

//==============================================================================
JoinSessionRemoteCall::JoinSessionRemoteCall()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &serverInformation, &session, &hostNames, &serverAddresses })
        variable->setParent (this);
}

zek::Object* JoinSessionRemoteCall::perform (zek::ExecutionContext& context, zek::MessageProcessor&)
{
    auto* rendering = findCurrentRenderingService();
    auto* dataRoot = rendering != nullptr ? rendering->getDataRootDirectory() : nullptr;

    if (dataRoot == nullptr)
        return nullptr;

    if (! requestSessionDump (context, *dataRoot, session, hostNames, serverAddresses))
        return makeError ("Could not connect to any of the servers of the session");

    // Resolved only after the dump, because adopting a session changes what the data root
    // directory's current session is. With empty server lists nothing was fetched, and the pointer
    // has to match the session already held.
    auto* joined = findDesignatedSession (session, *dataRoot);

    if (joined == nullptr || joined != dataRoot->getSession())
        return makeError ("Not any server was able to provide the session");

    // Runs before sendMirroring below, so the refresh call is queued ahead of the mirrored server
    // list.
    announceJoiningServer (*joined, serverInformation);

    // A session of one machine drove its outputs as this machine's: now that there are two, they
    // name that machine, so that each engine renders its own.
    if (joined->servers.getNumElements() == 1)
    {
        // This must happen before replaceServerEntry: once the joining machine is added the count
        // would be 2 and the outputs would keep meaning "local", which on this engine is the wrong
        // machine.
        auto* server = joined->servers.getTypedElement (0);

        if (auto* project = dynamic_cast<Project*> (joined->projectFile.getDocumentContent()); project != nullptr && server != nullptr)
        {
            auto& outputs = project->pipeline.outputs;

            for (int i = 0; i < outputs.getNumElements(); ++i)
                if (auto* output = dynamic_cast<VideoOutput*> (outputs.getElement (i)); output != nullptr && output->outputDevice.machine.isLocalMachine())
                    output->outputDevice.machine.setMachine (server->hostName, server->address.port);

            // The renamed outputs are sent to the other machine too, so that both projects name
            // the same owner.
            joined->sendMirroring (outputs, false);
        }
    }

    // The list is completed first, then saved, then mirrored; saving or mirroring earlier would
    // leave out the new entry. rendering cannot be null here, since dataRoot was obtained through
    // it.
    replaceServerEntry (*joined, serverInformation);
    rendering->saveSessionConfiguration();
    joined->sendMirroring (joined->servers, false);
    return makeSuccess();
}

//==============================================================================
LeaveSessionRemoteCall::LeaveSessionRemoteCall()
{
    hostName.setParent (this);
    port.setParent (this);
}

zek::Object* LeaveSessionRemoteCall::perform (zek::ExecutionContext&, zek::MessageProcessor&)
{
    auto* dataRoot = findCurrentDataRoot();

    if (dataRoot == nullptr)
        return nullptr;

    // Unlike getSessionDumpServerText, this text includes the port whatever its value, so port 1
    // gives "stage:1".
    const auto serverText = hostName.get() + ":" + juce::String (port.getValue());
    zek::SuccessStatus* result = nullptr;

    if (auto* session = dataRoot->getSession(); session == nullptr)
        result = new zek::SuccessStatus (zek::SuccessState::warning, "No current session on server " + serverText);
    else if (session->removeServer (hostName, port.getValue()))
    {
        // The shortened list has to go out while the session is still current, before the data
        // root directory lets go of it below.
        session->sendMirroring (session->servers, false);
        result = makeSuccess();
    }
    else
        result = makeError ("Server " + serverText + " was not part of session " + session->getName());

    // Whatever happened, this engine is in no session any more.
    dataRoot->session.set (nullptr, true);
    return result;
}

//==============================================================================
RefreshSessionRemoteCall::RefreshSessionRemoteCall()
{
    serverInformation.setParent (this);
}

zek::Object* RefreshSessionRemoteCall::perform (zek::ExecutionContext&, zek::MessageProcessor&)
{
    auto* rendering = findCurrentRenderingService();
    auto* dataRoot = rendering != nullptr ? rendering->getDataRootDirectory() : nullptr;

    if (dataRoot == nullptr)
        return nullptr;

    auto* session = dataRoot->getSession();

    if (session == nullptr)
        return makeNotConnectedError();

    // Also the receiving end of announceJoiningServer: this adds the joining machine to the list
    // before its mirrored changes arrive.
    replaceServerEntry (*session, serverInformation);
    rendering->saveSessionConfiguration();
    session->sendMirroring (session->servers, false);
    return makeSuccess();
}

//==============================================================================
ReattachSessionRemoteCall::ReattachSessionRemoteCall()
{
    objectsToPush.setParent (this);
}

zek::Object* ReattachSessionRemoteCall::perform (zek::ExecutionContext&, zek::MessageProcessor&)
{
    if (! isRunningInRenderingService())
        return makeError ("ReattachSessionRemoteCall is not executed in the Rendering Service!");

    auto* rendering = findCurrentRenderingService();
    auto* dataRoot = rendering != nullptr ? rendering->getDataRootDirectory() : nullptr;
    auto* engine = rendering != nullptr ? rendering->getEngine() : nullptr;

    if (dataRoot == nullptr || engine == nullptr)
        return makeError ("ReattachSessionRemoteCall call could not find DataRootDirectory/Engine!");

    auto* session = dataRoot->getSession();

    if (session == nullptr)
        return makeNotConnectedError();

    zek::MessageStates states;

    for (auto* object : objectsToPush.getObjects())
    {
        // Objects deleted since they were selected have no state to push and are skipped; the
        // others still go out.
        if (zek::isDeletedObject (object))
            continue;

        // The message lives for one turn of the loop. Its exported state is what is kept, and the
        // states are sent together after the loop.
        const zek::MirroringMessage message (*object);
        states.push_back (zek::Object::exportState (message, false, true));
    }

    // The local states leave before the master is asked, because the documents performed during
    // that wait may change the objects they were taken from.
    session->forwardMessageStates (states, false);

    // The master's answer is not adopted: what matters are the documents it sends ahead of it,
    // which this service performs while it waits.
    if (auto* master = session->masterServer.get(); master != nullptr && ! master->isLocal())
    {
        if (auto* processor = master->getMessageProcessor())
        {
            zek::WeakPointer<Session> designated (session);
            RequestSessionDumpRemoteCall request (designated);

            // A null answer, as when the 20000 ms run out, is passed over: the engine still
            // reattaches and the call still reports success.
            if (auto* answer = zek::callRemoteBlocking (*processor, request, sessionReattachTimeoutMs))
                answer->destroy();
        }
    }

    // The detached state is cleared last, so the error returns above leave both the flag and the
    // list of changed objects as they were.
    engine->configuration.network.detachedFromSession.setValue (false);
    engine->objectsChangedWhileDetached.clear (true);
    return makeSuccess();
}

//==============================================================================
DumpSessionRemoteCall::DumpSessionRemoteCall()
{
    dumpProject.setParent (this);
    // Set without notifying, as this is only the initial value. The same default is declared in
    // DumpSessionRemoteCallClass below, and the two must agree.
    dumpProject.setValue (true, zek::Notify::no);
}

zek::Object* DumpSessionRemoteCall::perform (zek::ExecutionContext&, zek::MessageProcessor&)
{
    if (! isRunningInRenderingService())
        return makeError ("DumpSessionRemoteCall call is not executed in the Rendering Service!");

    auto* dataRoot = findCurrentDataRoot();

    if (dataRoot == nullptr)
        return makeError ("DumpSessionRemoteCall call could not find DataRootDirectory!");

    auto* session = dataRoot->getSession();

    if (session == nullptr)
        return makeNotConnectedError();

    // A null target sends the documents to the other servers instead of to one caller.
    if (dumpProject.getValue())
        session->pushDocumentContents (nullptr);

    // Mirrors the session object itself, where joining, leaving and refreshing mirror its server
    // list alone.
    session->sendMirroring (*session, false);
    return makeSuccess();
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (RequestSessionDumpRemoteCall)
PALVO_DEFINE_STATIC_CLASS (JoinSessionRemoteCall)
PALVO_DEFINE_STATIC_CLASS (RefreshSessionRemoteCall)
PALVO_DEFINE_STATIC_CLASS (LeaveSessionRemoteCall)
PALVO_DEFINE_STATIC_CLASS (ReattachSessionRemoteCall)
PALVO_DEFINE_STATIC_CLASS (DumpSessionRemoteCall)

RequestSessionDumpRemoteCallClass::RequestSessionDumpRemoteCallClass()
    : CppClassOf ({ "RemoteCall", false, {},
                    { ZEK_VARIABLE (RequestSessionDumpRemoteCall, session, "WeakPointer(Session)", false) } })
{
}

// These entries match the members in the header and the list in the JoinSessionRemoteCall
// constructor, so a new variable belongs in all three places.
JoinSessionRemoteCallClass::JoinSessionRemoteCallClass()
    : CppClassOf ({ "RemoteCall", false, {},
                    { ZEK_VARIABLE (JoinSessionRemoteCall, serverInformation, "PalvoServerInformation", false),
                      ZEK_VARIABLE (JoinSessionRemoteCall, session, "WeakPointer(Session)", false),
                      ZEK_VARIABLE (JoinSessionRemoteCall, hostNames, "OwnedVector(HostIdentifier)", false),
                      ZEK_VARIABLE (JoinSessionRemoteCall, serverAddresses, "OwnedVector(NetworkAddress)", false) } })
{
}

RefreshSessionRemoteCallClass::RefreshSessionRemoteCallClass()
    : CppClassOf ({ "RemoteCall", false, {},
                    { ZEK_VARIABLE (RefreshSessionRemoteCall, serverInformation, "PalvoServerInformation", false) } })
{
}

LeaveSessionRemoteCallClass::LeaveSessionRemoteCallClass()
    : CppClassOf ({ "RemoteCall", false, {},
                    { ZEK_VARIABLE (LeaveSessionRemoteCall, hostName, "HostIdentifier", false),
                      ZEK_VARIABLE (LeaveSessionRemoteCall, port, "NetworkPort", false) } })
{
}

ReattachSessionRemoteCallClass::ReattachSessionRemoteCallClass()
    : CppClassOf ({ "RemoteCall", false, {},
                    { ZEK_VARIABLE (ReattachSessionRemoteCall, objectsToPush, "ObjectSelection", false) } })
{
}

// The default is given as text here and as a value in the constructor.
DumpSessionRemoteCallClass::DumpSessionRemoteCallClass()
    : CppClassOf ({ "RemoteCall", false, {},
                    { ZEK_VARIABLE (DumpSessionRemoteCall, dumpProject, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace palvo
