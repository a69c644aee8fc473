#pragma once

#include "PalvoSDK/Engine/Configuration/PalvoServerInformation.h"
#include "PalvoSDK/File/Session.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Network/HostIdentifier.h"
#include "Zek/Network/NetworkAddress.h"
#include "Zek/Network/NetworkPort.h"
#include "Zek/Network/RemoteCall.h"

namespace zek { class ExecutionContext; }

namespace palvo
{

class DataRootDirectory;

//==============================================================================
// The protocol between engines about their session. Every call is addressed to the service
// "rendering" of an engine and performed there, on the current session of its data root directory;
// its result travels back to the caller: a SuccessStatus, or for the dump request the session itself.
// The engine server takes these calls from any peer, as it takes every message.

/** How long the dump request waits for a server to accept its connection, and how often it looks. */
constexpr int sessionDumpConnectTimeoutMs = 1000;
constexpr int sessionDumpConnectPollMs = 50;
/** How long the dump request waits for a server's answer (the server first sends the project's
    documents, which may be large). */
constexpr int sessionDumpAnswerTimeoutMs = 120000;
/** How long a dump request's client that could not connect is given to stop. */
constexpr int sessionDumpClientStopTimeoutMs = 7000;
/** How long a reattaching engine waits for its master's documents. */
constexpr int sessionReattachTimeoutMs = 20000;
/** The most servers a session taken from another machine may list: a session is a few machines of
    one show network, and each server of it gets a connection of its own. A dumped session with more
    is refused, and the dump request asks no more servers than that. */
constexpr int maxDumpedSessionServers = 256;

/**
    Asks servers for a session, in order, and adopts the first one that is given: it becomes the data
    root directory's current session (the previous one is released), and the servers after it are
    not asked. The i-th server is hostNames[i] at serverAddresses[i]; lists of different lengths are
    read up to the shorter one, and at most maxDumpedSessionServers servers are asked. An answer is
    adopted only when it is a session of at most maxDumpedSessionServers servers and, when session
    designates a uid, the session of that uid. Each server gets a temporary client of its own, destroyed before the
    next one is tried; while a server's answer is awaited, the calling service keeps processing its
    incoming messages (the documents that the server sends ahead of its answer).

    Everything is reported into context, inside the section "Request Session Dump": a server that
    cannot be reached within 1000 ms (a warning), one that does not answer (an error), a server's
    refusal (its status), an answer that is not a session or not a sane one (an error).

    Returns true when a session was adopted or when there is nobody to ask, false otherwise. Call it
    on the thread of the rendering service (a service that runs on the calling thread), which the
    answers come back to.
*/
bool requestSessionDump (zek::ExecutionContext& context, DataRootDirectory& dataRoot, zek::WeakPointer<Session>& session,
                         const zek::OwnedVector<zek::HostIdentifier>& hostNames,
                         const zek::OwnedVector<zek::NetworkAddress>& serverAddresses);

/** How the dump request names a server in its reports: the host name, then ":" and the port when
    the port is greater than 1. */
juce::String getSessionDumpServerText (const juce::String& hostName, int port);

//==============================================================================
/**
    Asks a server for its current session. Performed by the asked server: when `session` names its
    current session, it first sends the documents of the session's project to the caller, then
    answers with the session itself; otherwise an error "Server <computer> is not part of session
    <reference>" ("<null>" when `session` designates nothing here); without data root directory the
    error "Could not find data root directory".
*/
class RequestSessionDumpRemoteCall : public zek::RemoteCall
{
public:
    RequestSessionDumpRemoteCall();
    /** Designates the target of session (and its stored address). */
    explicit RequestSessionDumpRemoteCall (zek::WeakPointer<Session>& session);

    zek::WeakPointer<Session> session;

    zek::Object* perform (zek::ExecutionContext& context, zek::MessageProcessor& caller) override;
    static zek::Class* getStaticClass() noexcept;
};

/**
    Makes the receiving engine join a session: it copies the session designated by `session` from the
    first of the servers (`hostNames`, `serverAddresses`, read up to the shorter list) that has it,
    puts its own entry made from `serverInformation` in place of any former one, saves the session and
    tells the other servers. Errors: "Could not connect to any of the servers of the session", "Not
    any server was able to provide the session" (the engine's session is then unchanged). No result
    outside a rendering service with a data root directory.
*/
class JoinSessionRemoteCall : public zek::RemoteCall
{
public:
    JoinSessionRemoteCall();

    PalvoServerInformation serverInformation;
    zek::WeakPointer<Session> session;
    zek::OwnedVector<zek::HostIdentifier> hostNames;
    zek::OwnedVector<zek::NetworkAddress> serverAddresses;

    zek::Object* perform (zek::ExecutionContext& context, zek::MessageProcessor& caller) override;
    static zek::Class* getStaticClass() noexcept;
};

/**
    Makes the receiving engine leave its session: its entry (`hostName`, `port`) is removed, the
    remaining servers are told, and the engine is in no session afterwards, whatever the outcome.
    A warning "No current session on server <host>:<port>" when it had none; an error "Server
    <host>:<port> was not part of session <name>" when the entry was missing. No result outside a
    rendering service with a data root directory.
*/
class LeaveSessionRemoteCall : public zek::RemoteCall
{
public:
    LeaveSessionRemoteCall();

    zek::HostIdentifier hostName;
    zek::NetworkPort port;

    zek::Object* perform (zek::ExecutionContext& context, zek::MessageProcessor& caller) override;
    static zek::Class* getStaticClass() noexcept;
};

/**
    Replaces (or adds) one machine's entry of the receiver's session with a fresh one made from
    `serverInformation`; the master role moves to the new entry. Saves the session and tells the
    other servers. An error "<computer> is not connected to a session" without session; no result
    outside a rendering service with a data root directory.
*/
class RefreshSessionRemoteCall : public zek::RemoteCall
{
public:
    RefreshSessionRemoteCall();

    PalvoServerInformation serverInformation;

    zek::Object* perform (zek::ExecutionContext& context, zek::MessageProcessor& caller) override;
    static zek::Class* getStaticClass() noexcept;
};

/**
    Ends the detached state of the receiving engine: pushes the current State of `objectsToPush` to
    the other servers, takes the project's documents from the master (when the master is another
    machine, waiting up to 20 s while the documents are performed), then clears the engine's
    `detachedFromSession` and `objectsChangedWhileDetached`. Errors outside the rendering service,
    without engine or data root directory, and without session.
*/
class ReattachSessionRemoteCall : public zek::RemoteCall
{
public:
    ReattachSessionRemoteCall();

    zek::ObjectSelection objectsToPush;

    zek::Object* perform (zek::ExecutionContext& context, zek::MessageProcessor& caller) override;
    static zek::Class* getStaticClass() noexcept;
};

/**
    Pushes the receiver's whole session to the other servers, as one mirroring message, after the
    documents of its project when `dumpProject` is true (the default). Errors outside the rendering
    service, without data root directory, and without session.
*/
class DumpSessionRemoteCall : public zek::RemoteCall
{
public:
    DumpSessionRemoteCall();

    zek::Boolean dumpProject;

    zek::Object* perform (zek::ExecutionContext& context, zek::MessageProcessor& caller) override;
    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "RequestSessionDumpRemoteCall": base "RemoteCall", `session`. */
class RequestSessionDumpRemoteCallClass : public zek::CppClassOf<RequestSessionDumpRemoteCall, RequestSessionDumpRemoteCallClass>
{ public: RequestSessionDumpRemoteCallClass(); };
/** The meta-class "JoinSessionRemoteCall": `serverInformation`, `session`, `hostNames`, `serverAddresses`. */
class JoinSessionRemoteCallClass : public zek::CppClassOf<JoinSessionRemoteCall, JoinSessionRemoteCallClass>
{ public: JoinSessionRemoteCallClass(); };
/** The meta-class "RefreshSessionRemoteCall": `serverInformation`. */
class RefreshSessionRemoteCallClass : public zek::CppClassOf<RefreshSessionRemoteCall, RefreshSessionRemoteCallClass>
{ public: RefreshSessionRemoteCallClass(); };
/** The meta-class "LeaveSessionRemoteCall": `hostName`, `port`. */
class LeaveSessionRemoteCallClass : public zek::CppClassOf<LeaveSessionRemoteCall, LeaveSessionRemoteCallClass>
{ public: LeaveSessionRemoteCallClass(); };
/** The meta-class "ReattachSessionRemoteCall": `objectsToPush`. */
class ReattachSessionRemoteCallClass : public zek::CppClassOf<ReattachSessionRemoteCall, ReattachSessionRemoteCallClass>
{ public: ReattachSessionRemoteCallClass(); };
/** The meta-class "DumpSessionRemoteCall": `dumpProject` (default true). */
class DumpSessionRemoteCallClass : public zek::CppClassOf<DumpSessionRemoteCall, DumpSessionRemoteCallClass>
{ public: DumpSessionRemoteCallClass(); };

} // namespace palvo
