/*
 * Keeps the state of a session in which several engines work on one project, and carries messages
 * between those machines. A session owns its servers in host name order, and a server opens its
 * client connection only when something is sent or a connect is asked for. User interface edits
 * that concern the session or its project pass the forwarding test and then go out through the
 * processor of each connection. Changes to the session on the rendering service load the project,
 * mark its pipeline dirty and trigger a save that is delivered later. Device lists announced by
 * other machines pass a size check before they are copied or turned into video outputs.
 */
#include "PalvoSDK/File/Session.h"

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerInformation.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/Message/FileMessage.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "PalvoSDK/Project/Pipeline/VideoOutput.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/Canvas.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/MessageOrigin.h"
#include "Zek/Network/MessageProcessor.h"
#include "Zek/Network/MirroringMessage.h"
#include "Zek/Network/NetworkMessageProcessor.h"

#include <algorithm>
#include <set>

namespace palvo
{

namespace
{
    /** Whether object is ancestor itself or lies below it. */
    bool isSessionObjectAtOrBelow (const zek::Object* object, const zek::Object& ancestor)
    {
        // The walk starts at object itself, so an object counts as below itself, and a null object
        // gives false without a step.
        for (; object != nullptr; object = object->getParent())
            if (object == &ancestor)
                return true;

        return false;
    }

    /** What a weak pointer resolves to, read from a const owner (resolving updates only its cache). */
    template <class Pointer>
    auto* resolveSessionPointer (const Pointer& pointer)
    {
        // The const methods below need this because get is called on a non-const pointer here, as
        // it may refresh the pointer's cache.
        return const_cast<Pointer&> (pointer).get();
    }

    /** The nearest object of class T at or above object (itself included when includeSelf). */
    template <class T>
    T* findSessionAncestor (const zek::Object& object, bool includeSelf)
    {
        // With includeSelf false the search starts at the parent, so an object that is itself a T
        // does not find itself.
        for (auto* o = includeSelf ? &object : object.getParent(); o != nullptr; o = o->getParent())
            if (auto* found = dynamic_cast<const T*> (o))
                return const_cast<T*> (found);

        return nullptr;
    }

    /** Why a server's announced device list may not be used, or empty when it may. */
    juce::String announcedDevicesProblem (const zek::OwnedVector<PalvoServerDeviceInformation>& list)
    {
        // The count is tested first, so the name loop never runs over more than 64 records. 64
        // devices pass and 65 are refused; a name of 256 characters passes and one of 257 is
        // refused. Null records are skipped in the loop but still count towards the limit.
        if (list.getNumElements() > SessionServer::maxAnnouncedDevices)
            return "more than " + juce::String (SessionServer::maxAnnouncedDevices) + " devices";

        for (int i = 0; i < list.getNumElements(); ++i)
            if (auto* device = list.getTypedElement (i); device != nullptr && device->name.get().length() > SessionServer::maxDeviceNameLength)
                return "a device name longer than " + juce::String (SessionServer::maxDeviceNameLength) + " characters";

        return {};
    }

    // Call this only for a list that announcedDevicesProblem refuses: the problem text is computed
    // again here and would be empty for an acceptable list.
    void warnAboutRefusedDevices (const SessionServer& server, const zek::OwnedVector<PalvoServerDeviceInformation>& list)
    {
        zek::getCurrentExecutionContext().warning ("Session server " + server.getName() + " announces "
                                                   + announcedDevicesProblem (list) + ": its devices are ignored");
    }

    // A null class gives false, so a device whose class does not resolve is left out of both the
    // collected devices and the created outputs.
    bool isSessionVideoOutputClass (zek::Class* deviceClass)
    {
        auto* videoOutput = VideoOutputDevice::getStaticClass();
        return deviceClass != nullptr && videoOutput != nullptr && deviceClass->inheritsFrom (videoOutput);
    }

    /** Whether following `spareOf` from start comes back to server. A chain that loops elsewhere
        ends at its first repeat. */
    bool sessionSpareChainReaches (const SessionServer* start, const SessionServer& server)
    {
        // The set guards against a loop that does not contain server. If A backs up B and B backs
        // up A, a search for C starting at A visits A and B, meets A again and ends with false
        // instead of running forever.
        std::set<const SessionServer*> seen;

        for (auto* s = start; s != nullptr; s = resolveSessionPointer (s->spareOf))
        {
            // This test comes before the step to the next server, so a server named as its own
            // spare is found at once.
            if (s == &server)
                return true;

            if (! seen.insert (s).second)
                return false;
        }

        return false;
    }
}

//==============================================================================
SessionServerClient::SessionServerClient()
{
    // The connection reports to this same object, which is why the destructor has to take the
    // listener away again.
    connection.setListener (this);
}

SessionServerClient::~SessionServerClient()
{
    // The connection thread must not call into the listener half of an object being destroyed.
    connection.setListener (nullptr);
}

void SessionServerClient::messageReceived (zek::NetworkConnection&, juce::MemoryBlock& block)
{
    connection.processReceivedData (block);
}

//==============================================================================
SessionServer::SessionServer()
{
    // The client gets no parent here, unlike the declared variables. The parent links are what
    // isMaster follows to find the session from a server.
    for (auto* variable : std::initializer_list<zek::Object*> { &hostName, &address, &spareOf, &devices })
        variable->setParent (this);

    // Port 1 with the empty host is the encoding isLocal recognises first, so a server built
    // without an announcement counts as this machine.
    address.port.setValue (1, zek::Notify::no);
}

SessionServer::SessionServer (const PalvoServerInformation& information) : SessionServer()
{
    // The name and address are set before the devices are checked, because the warning about a
    // refused list calls getName on this half-built server.
    hostName.set (information.hostName.get(), zek::Notify::no);
    address.host.set (information.address.host.get(), zek::Notify::no);
    address.port.setValue (information.address.port.getValue(), zek::Notify::no);

    // A refused list leaves devices empty rather than cut to the limit, so acceptsAnnouncedDevices
    // later accepts this server and simply finds nothing on it.
    if (announcedDevicesProblem (information.devices).isNotEmpty())
        warnAboutRefusedDevices (*this, information.devices);
    else
        zek::copyObjectThroughState (information.devices, devices, zek::getCurrentExecutionContext());
}

SessionServer::~SessionServer()
{
    disconnect();
}

juce::String SessionServer::getName() const
{
    // The chain of spares, up to a primary server, to the first server met a second time, or to
    // maxNamedSpares servers (a session from a peer may hold a chain of thousands).
    std::vector<const SessionServer*> chain;

    // The size is tested before each push, so the chain holds at most 17 servers: this one and 16
    // that it backs up in turn. The search through the vector stays cheap because of that bound.
    for (auto* server = this; server != nullptr && (int) chain.size() <= maxNamedSpares
                              && std::find (chain.begin(), chain.end(), server) == chain.end();
         server = resolveSessionPointer (server->spareOf))
        chain.push_back (server);

    auto ownName = [] (const SessionServer& server)
    {
        auto name = server.hostName.get();
        const auto port = server.address.port.getValue();

        if (port != 1 && port != PalvoServerInformation::defaultServerPort)
            name << ":" << juce::String (port);

        return name;
    };

    // The name is built from the far end of the chain inwards, without recursion. For gamma on
    // port 6000 backing up beta, which backs up alpha, both on port 5186, the steps give "alpha",
    // then "beta (Spare of alpha)", then "gamma:6000 (Spare of beta (Spare of alpha))".
    auto name = ownName (*chain.back());

    for (auto i = (int) chain.size() - 1; --i >= 0;)
        name = ownName (*chain[(size_t) i]) + " (Spare of " + name + ")";

    return name;
}

bool SessionServer::acceptsAnnouncedDevices()
{
    if (announcedDevicesProblem (devices).isEmpty())
    {
        // An acceptable list rearms the warning, so a later bad list is reported again.
        warnedAboutDevices = false;
        return true;
    }

    // Collecting devices and creating outputs both call this for a server, so without the flag one
    // bad list would be reported on every pass.
    if (! warnedAboutDevices)
        warnAboutRefusedDevices (*this, devices);

    warnedAboutDevices = true;
    return false;
}

bool SessionServer::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &hostName || &variable == &address || &variable == &devices)
        return false;

    return zek::Object::isVariableEditable (variable, declarator);
}

void SessionServer::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    zek::Object::variableChanged (variable, changedObject);

    if (&variable != &spareOf)
        return;

    // The base class has already handled the change, so spareOf holds the new target here and the
    // check runs on the chain as edited.
    auto* target = spareOf.get();

    if (! sessionSpareChainReaches (target, *this))
    {
        // Remembered without notification, as this is only the value to return to and not a change
        // of the server.
        acceptedSpareOf.set (target, false);
        return;
    }

    // A cycle of spares would leave no primary server to back up: the edit is refused.
    auto* previous = acceptedSpareOf.get();

    // The remembered value was accepted when the chain looked different, and edits of other
    // servers may since have made it lead back here. Restoring it would then close a cycle too, so
    // the server falls back to having no spare target.
    if (previous != nullptr && sessionSpareChainReaches (previous, *this))
        previous = nullptr;

    // This set notifies, so the method is entered again with the restored value. That value is
    // null or closes no cycle, so the nested call accepts it and the recursion ends there.
    spareOf.set (previous, true);
}

bool SessionServer::isLocal() const
{
    // This machine's encoding, shared with the machine selectors.
    if (address.host.get().isEmpty() && address.port.getValue() == 1)
        return true;

    auto port = PalvoServerInformation::defaultServerPort;

    if (auto* configuration = dynamic_cast<EngineConfiguration*> (findEngineConfiguration (*this)))
        port = (int) configuration->network.address.localPort.getValue();

    // The port tells apart several engines on one computer. With a configured local port of 6000,
    // a server with this computer's name is local on port 6000 and remote on port 5186.
    return hostName.get() == juce::SystemStats::getComputerName() && address.port.getValue() == port;
}

bool SessionServer::isMaster() const
{
    if (auto* session = findSessionAncestor<Session> (*this, false))
        return session->masterServer.get() == this;

    return false;
}

void SessionServer::connect()
{
    // This makes repeated calls harmless, which sendMessage and forwardMessageStates rely on when
    // they call connect before each send.
    if (client.get() != nullptr)
        return;

    // The client stays out of the data tree (its pointer has no parent): its connection changes
    // its own variables on the connection thread.
    auto* newClient = new SessionServerClient();
    client.set (newClient, false);
    // The description is set before connect so that the connection already carries it when it
    // starts.
    newClient->connection.description.set ("Session " + getName(), zek::Notify::no);
    newClient->connect (hostName, address);
}

void SessionServer::disconnect()
{
    if (auto* current = client.get())
    {
        // The thread is stopped before the pointer is emptied, so the client is not taken away
        // while its connection is still at work.
        current->stop (disconnectTimeoutMs);
        client.set (nullptr, false);
    }
}

zek::MessageProcessor* SessionServer::getMessageProcessor()
{
    auto* current = client.get();
    // The remote and the local service share one name, since rendering services talk to each other
    // directly. A caller that wants a processor must call connect first.
    return current != nullptr ? current->connection.getMessageProcessor (Session::serviceName, Session::serviceName)
                              : nullptr;
}

PalvoServerDeviceInformation* SessionServer::findDevice (const juce::String& deviceName) const
{
    for (int i = 0; i < devices.getNumElements(); ++i)
        if (auto* device = devices.getTypedElement (i); device != nullptr && device->name.get() == deviceName)
            return device;

    return nullptr;
}

//==============================================================================
SessionMachineDevice::SessionMachineDevice (const RemoteMachineSelector& m, const juce::String& name)
    : deviceName (name)
{
    // The selector is filled through setMachine from the host name and port. The copy constructor
    // and the assignment take the same path, which lets a std::vector copy these values when it
    // grows.
    machine.setMachine (m.hostName, m.port);
}

SessionMachineDevice::SessionMachineDevice (const SessionMachineDevice& other)
    : SessionMachineDevice (other.machine, other.deviceName)
{
}

SessionMachineDevice& SessionMachineDevice::operator= (const SessionMachineDevice& other)
{
    if (this != &other)
    {
        machine.setMachine (other.machine.hostName, other.machine.port);
        deviceName = other.deviceName;
    }

    return *this;
}

//==============================================================================
Session::Session()
{
    // These parent links are what concernsObject climbs to recognise a variable of the session, or
    // anything inside a server, as part of it.
    for (auto* variable : std::initializer_list<zek::Object*> { &label, &projectFile, &servers, &masterServer, &saveTrigger })
        variable->setParent (this);

    // A change inside a server is a change of the session's servers (and of its master).
    servers.setFlag (zek::Object::propagateChildrenChanges, true);
    masterServer.setFlag (zek::Object::propagateChildrenChanges, true);
}

Session::~Session() = default;

bool Session::load (zek::ObjectImporter& importer)
{
    const auto loaded = zek::Object::load (importer);
    // Cancelling has to follow the load, since changes made while loading can reach
    // variableChanged and trigger a save of what was just read.
    saveTrigger.untrig();
    return loaded;
}

void Session::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    zek::Object::variableChanged (variable, changedObject);

    // Outside the rendering service the session only stores its values: no project is activated,
    // no pipeline is marked and nothing is saved.
    if (! isRunningInRenderingService())
        return;

    // Both tests are needed: only a change of the file pointer itself counts, not a change
    // elsewhere in the reference such as its path.
    if (&variable == &projectFile && &changedObject == &projectFile.file)
    {
        projectFile.updateUser();

        if (auto* file = projectFile.file.get())
        {
            // A file that did not load is reported and stays referenced, and the change still goes
            // on to trigger a save below.
            if (! file->isLoaded())
            {
                // A reference given its file first (setFile) takes its path just after.
                const auto path = projectFile.getPath().isNotEmpty() ? projectFile.getPath() : getDataTreePath (*file);
                zek::getCurrentExecutionContext().error ("Could not load current project " + path);
            }
            else if (auto* document = dynamic_cast<Document*> (file))
                if (auto* element = dynamic_cast<Element*> (document->getContent()))
                    element->activation.setValue (zek::ActivationState::active);
        }
    }
    else if (&variable == &servers)
    {
        // The video outputs follow the servers.
        if (auto* document = dynamic_cast<Document*> (projectFile.file.get()))
            if (auto* content = document->getContent())
                if (auto* pipeline = findPipeline (*content))
                    pipeline->pipelineDirty.trig();
    }

    // This is a separate test and not a further else, so changes of projectFile and servers also
    // reach the trigger. Saving takes two passes: a change of another variable triggers
    // saveTrigger, and its delivery comes back here as the variable that saves. Several changes
    // before one delivery thus lead to one save.
    if (&variable == &saveTrigger)
    {
        // A session that is not the one held by its data root writes nothing, so a detached or
        // replaced session cannot overwrite the saved configuration.
        auto* program = zek::Program::getInstance();
        auto* dataRoot = getDataRootDirectory (this);

        // The configuration holds the data root's pointer, as the start reads it back.
        if (program != nullptr && dataRoot != nullptr && dataRoot->getSession() == this)
            program->saveConfiguration (zek::getCurrentExecutionContext(), "Session", dataRoot->session);
    }
    else
    {
        saveTrigger.trig();
    }
}

SessionServer* Session::findLocalServer() const
{
    for (int i = 0; i < servers.getNumElements(); ++i)
        if (auto* server = servers.getTypedElement (i); server != nullptr && server->isLocal())
            return server;

    return nullptr;
}

SessionServer* Session::findServer (const zek::HostIdentifier& host, int port) const
{
    for (int i = 0; i < servers.getNumElements(); ++i)
        if (auto* server = servers.getTypedElement (i);
             server != nullptr && server->hostName.equals (host) && server->address.port.getValue() == port)
            return server;

    return nullptr;
}

SessionServer* Session::findMemberAt (const juce::String& host) const
{
    // Without this, a server with an empty host and a port other than 1 could match an empty
    // search, as isLocal does not recognise it by its address.
    if (host.isEmpty())
        return nullptr;

    for (int i = 0; i < servers.getNumElements(); ++i)
        if (auto* server = servers.getTypedElement (i); server != nullptr && server->address.host.get() == host && ! server->isLocal())
            return server;

    return nullptr;
}

void Session::insertServer (SessionServer* server)
{
    jassert (server != nullptr);   // the session takes a server to own, never nothing

    if (server == nullptr)
        return;

    // Inserting "B" into "A", "a", "b" passes "A", stops at "a" because 97 is greater than 66, and
    // places the server at index 1. When no name is greater, the loop ends at the element count
    // and the server goes last.
    const auto& name = server->hostName.get();
    int index = 0;

    // Character codes, so that "B" comes before "a"; equal names keep their order of arrival.
    for (; index < servers.getNumElements(); ++index)
        if (auto* existing = servers.getTypedElement (index); existing != nullptr && existing->hostName.get().compare (name) > 0)
            break;

    servers.insert (index, server, true);
}

bool Session::removeServer (const zek::HostIdentifier& host, int port)
{
    auto* server = findServer (host, port);

    if (server == nullptr)
        return false;

    // The index search cannot miss, because findServer returned a pointer taken from this same
    // vector.
    servers.removeAt (servers.indexOf (server), true);
    return true;
}

void Session::sendMessage (zek::Message& message, bool includeLocal)
{
    for (int i = 0; i < servers.getNumElements(); ++i)
    {
        auto* server = servers.getTypedElement (i);

        if (server == nullptr || (! includeLocal && server->isLocal()))
            continue;

        // Connecting comes first because getMessageProcessor gives null while there is no client,
        // and the server would then be skipped.
        server->connect();

        if (auto* processor = server->getMessageProcessor())
            processor->sendMessage (message);
    }
}

void Session::forwardMessageStates (const zek::MessageStates& states, bool includeLocal)
{
    // The test comes before the loop so that an empty list does not open connections to the other
    // machines.
    if (states.empty())
        return;

    for (int i = 0; i < servers.getNumElements(); ++i)
    {
        auto* server = servers.getTypedElement (i);

        if (server == nullptr || (! includeLocal && server->isLocal()))
            continue;

        server->connect();

        if (auto* processor = dynamic_cast<zek::NetworkMessageProcessor*> (server->getMessageProcessor()))
            processor->processMessages (states, processor);
    }
}

void Session::sendMirroring (zek::Object& target, bool includeLocal)
{
    // The message lives only for this call, which suffices because sending exports it before
    // anything is queued.
    zek::MirroringMessage message (target);
    sendMessage (message, includeLocal);
}

void Session::connectServers()
{
    for (int i = 0; i < servers.getNumElements(); ++i)
        if (auto* server = servers.getTypedElement (i); server != nullptr && ! server->isLocal())
            server->connect();
}

void Session::disconnectServers()
{
    for (int i = 0; i < servers.getNumElements(); ++i)
        if (auto* server = servers.getTypedElement (i); server != nullptr && ! server->isLocal())
            server->disconnect();
}

bool Session::shouldForwardMessage (const zek::Message& message) const
{
    auto* origin = message.getOrigin();
    // Only messages from the user interface service are passed on. The machines address each other
    // under the rendering service name, so a message received from another member is not sent out
    // again and cannot circle between them.
    const auto fromUserInterface = origin != nullptr && origin->getOriginName() == userInterfaceServiceName;

    if (auto* mirroring = dynamic_cast<const zek::MirroringMessage*> (&message))
    {
        auto* target = resolveSessionPointer (mirroring->pointer);
        return target != nullptr && fromUserInterface && concernsObject (*target);
    }

    if (auto* save = dynamic_cast<const SaveDocumentMessage*> (&message))
    {
        auto* dataRoot = getDataRootDirectory (this);
        auto* project = resolveSessionPointer (projectFile.file);

        if (dataRoot == nullptr || project == nullptr || ! fromUserInterface)
            return false;

        // The path is resolved to a file and its place in the tree is tested, so a save of a
        // sub-file of the project is forwarded while a save of an unrelated document is not.
        auto* file = dataRoot->findFile (save->path.get(), nullptr, false, false);
        return file != nullptr && isSessionObjectAtOrBelow (file, *project);
    }

    return false;
}

bool Session::concernsObject (const zek::Object& object) const
{
    if (isSessionObjectAtOrBelow (&object, *this))
        return true;

    auto* document = findSessionAncestor<Document> (object, false);

    // Lying under a document is not enough: the object must be in its content. Variables of the
    // document itself therefore do not concern the session.
    if (document == nullptr || document->getContent() == nullptr || ! isSessionObjectAtOrBelow (&object, *document->getContent()))
        return false;

    // The search includes the document itself, so content of the project document and content of
    // documents nested in it both lead to the same project.
    auto* projectDocument = findSessionAncestor<ProjectDocument> (*document, true);
    return projectDocument != nullptr && projectDocument == resolveSessionPointer (projectFile.file);
}

void Session::collectVideoOutputDevices (zek::VariableDependenciesDeclarator& declarator,
                                         std::vector<SessionMachineDevice>& result)
{
    for (int i = 0; i < servers.getNumElements(); ++i)
    {
        auto* server = servers.getTypedElement (i);

        if (server == nullptr)
            continue;

        // Declared before the value is read and before a spare is skipped, so that a spare which
        // later becomes a primary server makes the list be computed again.
        declarator.declareDependency (server->spareOf);

        if (server->spareOf.get() != nullptr)
            continue;

        RemoteMachineSelector machine;
        machine.setMachine (server->hostName, server->address.port);
        // Declared ahead of the acceptance test for the same reason: a refused list that is
        // replaced by an acceptable one must bring the devices back.
        declarator.declareDependency (server->devices);

        if (! server->acceptsAnnouncedDevices())
            continue;

        for (int d = 0; d < server->devices.getNumElements(); ++d)
        {
            if (auto* device = server->devices.getTypedElement (d); device != nullptr && isSessionVideoOutputClass (device->deviceClass.getClass()))
            {
                declarator.declareDependency (device->name);
                result.emplace_back (machine, device->name.get());
            }
        }
    }
}

void Session::createVideoOutputs (Pipeline& pipeline, bool localOnly)
{
    // With a single server, or with localOnly, the selector below keeps its default and the
    // outputs mean this machine. With two servers each output needs its host and port, since both
    // may have a device of the same name.
    const auto namesServers = ! localOnly && servers.getNumElements() > 1;
    auto appended = false;

    for (int i = 0; i < servers.getNumElements(); ++i)
    {
        auto* server = servers.getTypedElement (i);

        // Spares are not skipped here, unlike in collectVideoOutputDevices, so their video devices
        // get outputs too.
        if (server == nullptr || (localOnly && ! server->isLocal()) || ! server->acceptsAnnouncedDevices())
            continue;

        for (int d = 0; d < server->devices.getNumElements(); ++d)
        {
            auto* device = server->devices.getTypedElement (d);

            if (device == nullptr || ! isSessionVideoOutputClass (device->deviceClass.getClass()))
                continue;

            RemoteMachineSelector machine;

            if (namesServers)
                machine.setMachine (server->hostName, server->address.port);

            auto* output = new VideoOutput();
            output->outputDevice.setMachineAndDeviceName (machine, device->name.get());
            // Appended without notification, so two servers with three video devices each give six
            // outputs but one change at the end. Outputs already in the pipeline are kept.
            pipeline.outputs.append (output, false);
            appended = true;
        }
    }

    // Without a new output there is no change to signal, and listeners of the pipeline are left
    // alone.
    if (appended)
        pipeline.outputs.changed();
}

void Session::clearProjectFile()
{
    projectFile.clear();
}

void Session::updateProjectDocument()
{
    projectFile.updateGraphicsUser();
}

Session* getCurrentSession (const zek::Object& object)
{
    auto* dataRoot = getDataRootDirectory (&object);
    return dataRoot != nullptr ? dataRoot->getSession() : nullptr;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (SessionServerClient)
PALVO_DEFINE_STATIC_CLASS (SessionServer)
PALVO_DEFINE_STATIC_CLASS (Session)

SessionServerClientClass::SessionServerClientClass()
    : CppClassOf ({ "NetworkClient", false, {}, {} })
{
}

// The client, the remembered spare and the warning flag are left out of this list, so they stay
// private to the running engine.
SessionServerClass::SessionServerClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (SessionServer, hostName, "HostIdentifier", false),
                      ZEK_VARIABLE (SessionServer, address, "NetworkAddress", false),
                      ZEK_VARIABLE (SessionServer, spareOf, "WeakPointer(SessionServer)", false, { { "textWhenEmpty", "\"None\"" } }),
                      ZEK_VARIABLE (SessionServer, devices, "OwnedVector(PalvoServerDeviceInformation)", false) } })
{
}

// The save trigger is deliberately absent from the declared variables: it is a pending action of
// this engine and not part of the session's data.
SessionClass::SessionClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (Session, label, "String", false),
                      ZEK_VARIABLE (Session, projectFile, "FileReference(Project)", false),
                      ZEK_VARIABLE (Session, servers, "OwnedVector(SessionServer)", false),
                      ZEK_VARIABLE (Session, masterServer, "WeakPointer(SessionServer)", false) } })
{
}

} // namespace palvo
