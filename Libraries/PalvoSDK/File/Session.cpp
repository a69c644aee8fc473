#include "PalvoSDK/File/Session.h"

#include "PalvoSDK/Engine/PalvoServerInformation.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/MessageOrigin.h"
#include "Zek/Network/MirroringMessage.h"

namespace palvo
{

zek::Hook<int (const SessionServer&)> SessionServer::localServerPort;

SessionServer::SessionServer()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &hostName, &address, &spareOf, &devices })
        variable->setParent (this);
}

bool SessionServer::isLocal() const
{
    if (address.host.get().isEmpty() && address.port.getValue() == 1)
        return true;

    const auto port = localServerPort.callOr (PalvoServerInformation::defaultServerPort, *this);
    return hostName.get() == juce::SystemStats::getComputerName() && address.port.getValue() == port;
}

bool SessionServer::isMaster()
{
    for (auto* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
        if (auto* session = dynamic_cast<Session*> (ancestor))
            return session->masterServer.get() == this;

    return false;
}

Session::Session()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &label, &projectFile, &servers, &masterServer })
        variable->setParent (this);
}

SessionServer* Session::findLocalServer() const
{
    for (int i = 0; i < servers.getNumElements(); ++i)
        if (auto* server = servers.getTypedElement (i); server != nullptr && server->isLocal())
            return server;

    return nullptr;
}

const char* const Session::sharingServiceName = "session";
zek::Hook<bool (SessionServer&, const zek::MessageStates&)> Session::sendToMember;

bool Session::acceptsMessageForSharing (const zek::Message& message) const
{
    if (dynamic_cast<const zek::MirroringMessage*> (&message) == nullptr)
        return false;

    // A member's own change sent back would echo between the machines for ever.
    auto* origin = message.getOrigin();
    return origin == nullptr || origin->getOriginName() != sharingServiceName;
}

bool Session::sendToMembers (const zek::MessageStates& states, zek::ExecutionContext& context)
{
    if (states.empty())
        return true;

    auto allSent = true;

    for (int i = 0; i < servers.getNumElements(); ++i)
    {
        auto* server = servers.getTypedElement (i);

        if (server == nullptr || server->isLocal())
            continue;

        if (! sendToMember.callOr (false, *server, states))
        {
            context.error ("Could not send the session's changes to " + server->hostName.get());
            allSent = false;
        }
    }

    return allSent;
}

void Session::updateProjectDocument()
{
    projectFile.updateGraphicsUser();
}

SessionServerSelectorMode::SessionServerSelectorMode (juce::int64 initialValue)
    : Enumeration (SessionServerSelectorModeClass::getInstance(), initialValue)
{
}

SessionServerSelector::SessionServerSelector()
{
    mode.setParent (this);
    singleServer.setParent (this);
}

bool SessionServerSelector::accepts (SessionServer& server)
{
    switch (mode.getValue())
    {
        case SessionServerSelectorMode::allServers:    return true;
        case SessionServerSelectorMode::masterServer:  return server.isMaster();
        case SessionServerSelectorMode::singleServer:  return singleServer.get() == &server;
        default:                                       return false;
    }
}

PALVO_DEFINE_STATIC_CLASS (SessionServer)
PALVO_DEFINE_STATIC_CLASS (Session)
PALVO_DEFINE_STATIC_CLASS (SessionServerSelectorMode)
PALVO_DEFINE_STATIC_CLASS (SessionServerSelector)

SessionServerClass::SessionServerClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (SessionServer, hostName, "HostIdentifier", true),
                      ZEK_VARIABLE (SessionServer, address, "NetworkAddress", true),
                      ZEK_VARIABLE (SessionServer, spareOf, "WeakPointer(SessionServer)", false, { { "textWhenEmpty", "\"None\"" } }),
                      ZEK_VARIABLE (SessionServer, devices, "OwnedVector(PalvoServerDeviceInformation)", true) } })
{
}

SessionClass::SessionClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (Session, label, "String", false),
                      ZEK_VARIABLE (Session, projectFile, "FileReference", false),
                      ZEK_VARIABLE (Session, servers, "OwnedVector(SessionServer)", false),
                      ZEK_VARIABLE (Session, masterServer, "WeakPointer(SessionServer)", false) } })
{
}

SessionServerSelectorModeClass::SessionServerSelectorModeClass()
{
    addElement ("allServers", {}, SessionServerSelectorMode::allServers);
    addElement ("masterServer", {}, SessionServerSelectorMode::masterServer);
    addElement ("singleServer", {}, SessionServerSelectorMode::singleServer);
}

SessionServerSelectorClass::SessionServerSelectorClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (SessionServerSelector, mode, "SessionServerSelectorMode", false),
                      ZEK_VARIABLE (SessionServerSelector, singleServer, "WeakPointer(SessionServer)", false) } })
{
}

} // namespace palvo
