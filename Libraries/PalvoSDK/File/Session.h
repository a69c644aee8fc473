#pragma once

#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerDeviceInformation.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/File/Reference/SessionServerSelector.h"
#include "Zek/Atomic/AsyncTrigger.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Network/Message.h"
#include "Zek/Network/NetworkAddress.h"
#include "Zek/Network/NetworkClient.h"
#include "Zek/Network/NetworkConnectionListener.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <vector>

namespace zek
{
class MessageProcessor;
class VariableDependenciesDeclarator;
}

namespace palvo
{

class PalvoServerInformation;
class Pipeline;

//==============================================================================
/**
    The connection from this engine to one other machine of a session: a network client that hears
    its own connection and hands every frame it receives to the connection's processReceivedData,
    which queues the messages to the local service the envelope names (never applied on the
    connection thread). Connection made and lost need nothing: the client reconnects by itself.
    Owned by its SessionServer; made, connected and stopped on the session's thread.
*/
class SessionServerClient : public zek::NetworkClient,
                            public zek::NetworkConnectionListener
{
public:
    SessionServerClient();
    ~SessionServerClient() override;

    /** Connection thread: routes the frame's messages to the named local services. */
    void messageReceived (zek::NetworkConnection& connection, juce::MemoryBlock& block) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    One machine of a session: `hostName` and `address` (read-only: the machine's announcement
    gives them), `spareOf` (the server of the same session it backs up, or none: a primary server)
    and `devices` (what it shares on the network, read-only).

    Its undeclared `client` is the connection to that machine: empty until something is first sent
    to it (or connect is called), then kept, reconnecting by itself, until disconnect or the
    server's destruction. It is never exported nor mirrored, and it stays out of the data tree: its
    connection changes its own variables on its thread.

    An edit of `spareOf` that would make a chain of spares come back to this server is refused: the
    variable takes its previous value again.
*/
class SessionServer : public zek::Object
{
public:
    /** An empty host name, this machine's address (empty host, port 1), no spare, no devices. */
    SessionServer();
    /** A copy of the announcement's `hostName`, `address` and `devices`; devices out of the bounds
        of acceptsAnnouncedDevices are not copied (with its warning). */
    explicit SessionServer (const PalvoServerInformation& information);
    /** Stops the client, if any. */
    ~SessionServer() override;

    zek::HostIdentifier hostName;
    zek::NetworkAddress address;
    zek::WeakPointer<SessionServer> spareOf;
    zek::OwnedVector<PalvoServerDeviceInformation> devices;

    /** The connection to that machine, or empty (see the class comment). */
    zek::OwnedPointer<SessionServerClient> client;

    /** The host name; ":" and the port unless the port is 1 or 5186; " (Spare of <name>)" when
        `spareOf` resolves. A chain of spares that comes back to a server already named stops there,
        as does one longer than maxNamedSpares. */
    juce::String getName() const override;
    /** False for `hostName`, `address` and `devices`; `spareOf` as any variable. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** Refuses a `spareOf` that closes a cycle (see the class comment). */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** Whether the server is this machine: an address with an empty host and port 1 whatever the
        host name; else a host name equal to this computer's name (case-sensitive) with the local
        port of the engine configuration's address (5186 when no engine configuration is found). */
    bool isLocal() const;
    /** Whether the session holding it (the nearest among its ancestors) names it its master;
        false outside a session. */
    bool isMaster() const;

    /** Makes `client` and starts connecting it to (`hostName`, `address`), its connection described
        as "Session " and the server's name; nothing when `client` exists. */
    void connect();
    /** Stops `client` (6000 ms at most) and empties it; nothing when it is empty. */
    void disconnect();
    /** The proxy of the machine's service "rendering" for the local service "rendering" on the
        client's connection (made on first use); null while `client` is empty. */
    zek::MessageProcessor* getMessageProcessor();

    /** The first record of `devices` of that name, or null. */
    PalvoServerDeviceInformation* findDevice (const juce::String& deviceName) const;
    /** Whether `devices` may be used: at most maxAnnouncedDevices records and no name longer than
        maxDeviceNameLength characters (the machine's announcement is not trusted). A list out of
        these bounds is refused with one warning naming the server, given again only once the list
        was acceptable in between. */
    bool acceptsAnnouncedDevices();

    /** How long disconnect waits for the client's thread. */
    static constexpr int disconnectTimeoutMs = 6000;
    /** How many servers backed up, one by the next, a name follows at most. */
    static constexpr int maxNamedSpares = 16;
    /** The most devices a server's announcement may list. */
    static constexpr int maxAnnouncedDevices = 64;
    /** The longest device name a server's announcement may give. */
    static constexpr int maxDeviceNameLength = 256;

    static zek::Class* getStaticClass() noexcept;

private:
    /** What `spareOf` last held that closed no cycle, to go back to. */
    zek::WeakPointer<SessionServer> acceptedSpareOf;
    /** Whether the refusal of the current `devices` was reported. */
    bool warnedAboutDevices = false;
};

//==============================================================================
/** A machine of the show network and the name of a device on it: one video output device of a
    session (see Session::collectVideoOutputDevices). A plain value. */
class SessionMachineDevice
{
public:
    SessionMachineDevice (const RemoteMachineSelector& machine, const juce::String& deviceName);
    SessionMachineDevice (const SessionMachineDevice& other);
    SessionMachineDevice& operator= (const SessionMachineDevice& other);

    RemoteMachineSelector machine;
    juce::String deviceName;
};

//==============================================================================
/**
    The session this engine works in with other engines on one project: `label` (its name),
    `projectFile` (the project), `servers` (its machines, kept in ascending order of host name) and
    `masterServer` (one of them, or none). It has the same uid on every member, so mirroring a part
    of it reaches the same object everywhere.

    Changed on the rendering service's thread only: a change there triggers the undeclared
    `saveTrigger`, whose delivery (once per service turn) saves the session as the configuration
    "Session"; a session loaded whole does not save itself.
*/
class Session : public zek::Object
{
public:
    Session();
    ~Session() override;

    zek::StringObject label;
    FileReference projectFile;
    zek::OwnedVector<SessionServer> servers;
    zek::WeakPointer<SessionServer> masterServer;

    /** A pending save of the session (see the class comment); neither exported nor mirrored. */
    zek::AsyncTrigger saveTrigger;

    /** The `label` text. */
    juce::String getName() const override           { return label.get(); }
    /** Loads as any object, then cancels `saveTrigger`: a session loaded whole does not save itself. */
    bool load (zek::ObjectImporter& importer) override;
    /** On the rendering service's thread only: follows the project file, marks the project's
        pipeline dirty when `servers` changed, and saves (see the class comment). */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    //==============================================================================
    /** The first server, in order, that is this machine, or null. */
    SessionServer* findLocalServer() const;
    /** The first server with that host name and that address port, or null. */
    SessionServer* findServer (const zek::HostIdentifier& host, int port) const;
    /** The first server that is another machine whose address host is host (an address as a socket
        names its peer), or null; an empty host is no member's. */
    SessionServer* findMemberAt (const juce::String& host) const;
    /** Takes server and inserts it before the first server whose host name is greater (character
        codes, case-sensitive), so that equal names keep their order of arrival; signals a change. */
    void insertServer (SessionServer* server);
    /** Removes the first server findServer finds; false (nothing changed) when there is none. */
    bool removeServer (const zek::HostIdentifier& host, int port);

    //==============================================================================
    /** Sends message to the service "rendering" of every server that is not this machine (of every
        server with includeLocal), connecting on demand; a server without processor is skipped
        without report. The message is exported, then queued on each connection: nothing waits for
        the network, and a server that cannot be reached keeps it until its client connects. */
    void sendMessage (zek::Message& message, bool includeLocal);
    /** Hands the whole list to each such server's processor in one call, the processor as origin;
        an empty list does nothing (and connects nothing). */
    void forwardMessageStates (const zek::MessageStates& states, bool includeLocal);
    /** Sends a mirroring message of target (an object, or a variable of one) with its State to the
        servers, as sendMessage does. */
    void sendMirroring (zek::Object& target, bool includeLocal);
    /** Connects / disconnects every server that is not this machine. */
    void connectServers();
    void disconnectServers();

    /** Whether a message the rendering service received goes to the other servers: a mirroring
        message from the service "userinterface" whose target resolves and concerns the session;
        a save of the project (or of a file inside it) from "userinterface"; nothing else. */
    bool shouldForwardMessage (const zek::Message& message) const;
    /** Whether object is the session or inside it, or inside the loaded content of a document of
        the session's project. */
    bool concernsObject (const zek::Object& object) const;

    //==============================================================================
    /** Appends the (machine, device name) of each video output device of every server that is
        not a spare, always naming the machine explicitly; declares the variables the list depends
        on. */
    void collectVideoOutputDevices (zek::VariableDependenciesDeclarator& declarator,
                                    std::vector<SessionMachineDevice>& devices);
    /** Appends to the pipeline's `outputs` (without notification, then one change at the end) one
        video output per video output device of the servers (of this machine only with localOnly).
        The outputs designate this machine unless localOnly is false and the session has more than
        one server: then each names its server's host and port. */
    void createVideoOutputs (Pipeline& pipeline, bool localOnly);

    /** Empties `projectFile`: an empty path and no file. */
    void clearProjectFile();
    /** Keeps the document of `projectFile` the one project document in graphics use: resolves the
        path and moves the graphics user when the file changed. */
    void updateProjectDocument();

    // Document contents
    /** Sends the loaded contents of the project's documents: pushFileContents on the file that
        `projectFile` points to (its path resolved first when needed); nothing without one. */
    void pushDocumentContents (zek::MessageProcessor* target);
    /** Sends file's content as a DocumentContentMessage when file is a document whose content is
        loaded (to target when given, else to the other servers with sendMessage), then does the same
        for each of its composite sub-files, in order, depth first. The content is borrowed while it
        is sent and given back to its document. The thread that owns the data tree. */
    void pushFileContents (File& file, zek::MessageProcessor* target);

    /** The name the rendering services of the session's machines send to each other from and to. */
    static constexpr const char* serviceName = renderingServiceName;

    static zek::Class* getStaticClass() noexcept;
};

/** The session of object's data root directory, or null (no data root, no session). */
Session* getCurrentSession (const zek::Object& object);

//==============================================================================
/** The meta-class "SessionServerClient" (base "NetworkClient", no variables of its own). */
class SessionServerClientClass : public zek::CppClassOf<SessionServerClient, SessionServerClientClass>
{ public: SessionServerClientClass(); };
/** The meta-class "SessionServer". */
class SessionServerClass : public zek::CppClassOf<SessionServer, SessionServerClass>
{ public: SessionServerClass(); };
/** The meta-class "Session". */
class SessionClass : public zek::CppClassOf<Session, SessionClass>
{ public: SessionClass(); };
} // namespace palvo
