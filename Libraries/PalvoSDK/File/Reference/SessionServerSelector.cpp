/*
 * Decides whether a given server is covered by a selection made of a mode and a weakly held
 * server. The mode is read first, and the held server counts only under singleServer, so one left
 * over from another mode changes nothing. Editing follows the same rule, which keeps the server
 * field locked while it has no effect. The meta-classes at the end give the enumeration its
 * element names and declare the two variables.
 */
#include "PalvoSDK/File/Reference/SessionServerSelector.h"

#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

SessionServerSelectorMode::SessionServerSelectorMode (juce::int64 initialValue)
    : Enumeration (SessionServerSelectorModeClass::getInstance(), initialValue)
{
}

SessionServerSelector::SessionServerSelector()
{
    mode.setParent (this);
    singleServer.setParent (this);
}

SessionServerSelector::~SessionServerSelector() = default;

bool SessionServerSelector::matches (const SessionServer& server) const
{
    switch (mode.getValue())
    {
        case SessionServerSelectorMode::allServers:    return true;
        case SessionServerSelectorMode::masterServer:  return server.isMaster();
        // Compares addresses, not contents. Once the weak pointer is empty it yields null, which
        // equals no server's address, so nothing matches.
        case SessionServerSelectorMode::singleServer:  return const_cast<zek::WeakPointer<SessionServer>&> (singleServer).get() == &server;
        default:                                       return false;
    }
}

bool SessionServerSelector::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &singleServer)
    {
        // Declared before the early return, so the dependency on the mode is recorded whether the
        // answer is yes or no.
        declarator.declareDependency (const_cast<SessionServerSelectorMode&> (mode));

        if (mode.getValue() != SessionServerSelectorMode::singleServer)
            return false;
    }

    return zek::Object::isVariableEditable (variable, declarator);
}

PALVO_DEFINE_STATIC_CLASS (SessionServerSelectorMode)
PALVO_DEFINE_STATIC_CLASS (SessionServerSelector)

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
