#pragma once

#include "PalvoSDK/Engine/PalvoServerDeviceInformation.h"
#include "PalvoSDK/File/FileReference.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Network/Message.h"
#include "Zek/Network/NetworkAddress.h"

namespace zek { class ExecutionContext; class MessageProcessor; }

namespace palvo
{

class SessionServerSelectorModeClass;

//==============================================================================
/**
    One machine of a session: `hostName` and `address` (read-only), `spareOf` (the server it stands
    in for, or none) and `devices` (the devices it shares, read-only).
*/
class SessionServer : public zek::Object
{
public:
    SessionServer();

    zek::HostIdentifier hostName;
    zek::NetworkAddress address;
    zek::WeakPointer<SessionServer> spareOf;
    zek::OwnedVector<PalvoServerDeviceInformation> devices;

    /** Whether the server is this machine: an address with an empty host and port 1, or this
        computer's name with the engine server's local port. */
    bool isLocal() const;
    /** Whether the session holding it names it its master. */
    bool isMaster();

    /** The local port of this machine's engine server (installed by the engine); 5186 without it. */
    static zek::Hook<int (const SessionServer&)> localServerPort;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** A session between machines: `label`, `projectFile` (the project's file reference), `servers` and
    `masterServer` (weak pointer to one of them). Its name is its label. */
class Session : public zek::Object
{
public:
    Session();

    zek::StringObject label;
    FileReference projectFile;
    zek::OwnedVector<SessionServer> servers;
    zek::WeakPointer<SessionServer> masterServer;

    juce::String getName() const override           { return label.get(); }
    /** The first server, in order, that is this machine, or null. */
    SessionServer* findLocalServer() const;
    /** The first server, in order, that is another machine whose address host is host (an address
        as a socket names its peer), or null; an empty host is no member's. */
    SessionServer* findMemberAt (const juce::String& host) const;

    /** Whether an executed message is shared with the other members: a mirrored change that did
        not itself come from a member (those arrive from the service named sharingServiceName). */
    bool acceptsMessageForSharing (const zek::Message& message) const;
    /** Sends message States to every member that is not this machine, through sendToMember; each
        member that cannot be reached is reported as an error naming it. False when one failed. */
    bool sendToMembers (const zek::MessageStates& states, zek::ExecutionContext& context);
    /** Keeps the document of `projectFile` the one project document in graphics use: resolves the
        path and moves the graphics user when the file changed. */
    void updateProjectDocument();

    // Document contents
    /** Sends the loaded contents of the project's documents: pushFileContents on the file that
        `projectFile` points to (its path resolved first when needed); nothing without one. */
    void pushDocumentContents (zek::MessageProcessor* target);
    /** Sends file's content as a DocumentContentMessage when file is a document whose content is
        loaded (to target when given, else to the other servers), then does the same
        for each of its composite sub-files, in order, depth first. The content is borrowed while it
        is sent and given back to its document. The thread that owns the data tree. */
    void pushFileContents (File& file, zek::MessageProcessor* target);

    /** The name members send shared messages from. */
    static const char* const sharingServiceName;
    /** Sends States to one member (installed by whoever owns the connections to the members);
        false when they could not be sent. Without it nothing can be sent. */
    static zek::Hook<bool (SessionServer&, const zek::MessageStates&)> sendToMember;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** "allServers" 0, "masterServer" 1, "singleServer" 2. */
class SessionServerSelectorMode : public zek::Enumeration
{
public:
    enum : int { allServers = 0, masterServer = 1, singleServer = 2 };
    explicit SessionServerSelectorMode (juce::int64 initialValue = allServers);

    static zek::Class* getStaticClass() noexcept;
};

/** Chooses the servers of a session that something applies to: all of them, the master only, or
    the one `singleServer`. The type of a tool's `runOnServer`. */
class SessionServerSelector : public zek::Object
{
public:
    SessionServerSelector();

    SessionServerSelectorMode mode;
    zek::WeakPointer<SessionServer> singleServer;

    /** Whether server is chosen: any server; the master only; the single server only. */
    bool accepts (SessionServer& server);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "SessionServer". */
class SessionServerClass : public zek::CppClassOf<SessionServer, SessionServerClass>
{ public: SessionServerClass(); };
/** The meta-class "Session". */
class SessionClass : public zek::CppClassOf<Session, SessionClass>
{ public: SessionClass(); };
/** The meta-class "SessionServerSelectorMode": its elements, in value order, with no labels. */
class SessionServerSelectorModeClass : public zek::EnumerationClassOf<SessionServerSelectorMode, SessionServerSelectorModeClass>
{ public: SessionServerSelectorModeClass(); };
/** The meta-class "SessionServerSelector". */
class SessionServerSelectorClass : public zek::CppClassOf<SessionServerSelector, SessionServerSelectorClass>
{ public: SessionServerSelectorClass(); };

} // namespace palvo
