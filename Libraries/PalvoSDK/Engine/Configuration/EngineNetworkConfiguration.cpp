/*
 * Holds the settings for an engine's server and its NDI viewport, and answers two questions about
 * them: which member a name means, and whether a member may be edited now. The constructor sets
 * the starting values and makes the section the parent of its members. Loading by name goes
 * through findVariable, so an old name ends in the current member. The class description repeats
 * the constructor's defaults as text.
 */
#include "PalvoSDK/Engine/Configuration/EngineNetworkConfiguration.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (EngineNetworkConfiguration)

EngineNetworkConfiguration::EngineNetworkConfiguration()
    : Object (EngineNetworkConfigurationClass::getInstance()),
      runServer (true),
      address (zek::anyLocalIp, defaultServerPort),
      enableNDIRemoteViewport (true),
      ndiRemoteViewportAsynchronous (true)
{
    // The members are listed in declaration order, as in the class description; a new variable
    // belongs in both lists.
    for (auto* variable : std::initializer_list<zek::Object*> { &runServer, &address, &disablePerServerContentLoading,
                                                               &disablePerServerToolsLoading, &detachedFromSession,
                                                               &enableNDIRemoteViewport, &ndiRemoteViewportAsynchronous,
                                                               &ndiRemoteViewportGroup, &ndiSourceGroup, &customNdiSourceIps })
        variable->setParent (this);
}

EngineNetworkConfiguration::~EngineNetworkConfiguration() = default;

// Returns the live member, so a value loaded under the old name lands in
// disablePerServerContentLoading. The cast is needed because the lookup is const but hands out a
// mutable object.
zek::Object* EngineNetworkConfiguration::findVariable (const juce::String& name) const
{
    if (name == "disablePerServerLoading")
        return const_cast<zek::Boolean*> (&disablePerServerContentLoading);

    return Object::findVariable (name);
}

bool EngineNetworkConfiguration::isVariableEditable (const zek::Object& variable,
                                                     zek::VariableDependenciesDeclarator& declarator) const
{
    // The base rule comes first, so turning the viewport on cannot make editable what Object
    // refuses.
    if (! Object::isVariableEditable (variable, declarator))
        return false;

    if (&variable == &ndiRemoteViewportAsynchronous || &variable == &ndiRemoteViewportGroup)
    {
        // Declared before the value is read, so that the asker knows the answer changes with this
        // switch.
        declarator.declareDependency (const_cast<zek::Boolean&> (enableNDIRemoteViewport));
        return enableNDIRemoteViewport.getValue();
    }

    return true;
}

// The address is written out here as text, so changing defaultServerPort means changing 5186 in
// this default too; otherwise a new object would differ from its declared default.
EngineNetworkConfigurationClass::EngineNetworkConfigurationClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (EngineNetworkConfiguration, runServer, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (EngineNetworkConfiguration, address, "LocalNetworkAddress", false,
                                    { { "default", "{localIp = \"0.0.0.0\", localPort = 5186}" } }),
                      ZEK_VARIABLE (EngineNetworkConfiguration, disablePerServerContentLoading, "Boolean", false),
                      ZEK_VARIABLE (EngineNetworkConfiguration, disablePerServerToolsLoading, "Boolean", false),
                      ZEK_VARIABLE (EngineNetworkConfiguration, detachedFromSession, "Boolean", false),
                      ZEK_VARIABLE (EngineNetworkConfiguration, enableNDIRemoteViewport, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (EngineNetworkConfiguration, ndiRemoteViewportAsynchronous, "Boolean", false,
                                    { { "default", "true" } }),
                      ZEK_VARIABLE (EngineNetworkConfiguration, ndiRemoteViewportGroup, "String", false),
                      ZEK_VARIABLE (EngineNetworkConfiguration, ndiSourceGroup, "String", false),
                      ZEK_VARIABLE (EngineNetworkConfiguration, customNdiSourceIps, "OwnedVector(HostIdentifier)", false) } })
{
}

} // namespace palvo
