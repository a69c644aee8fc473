#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Network/HostIdentifier.h"
#include "Zek/Network/LocalNetworkAddress.h"

namespace palvo
{

//==============================================================================
/**
    The network section of an engine configuration (its variable `network`). Variables, in order:
    runServer (Boolean, true), address (LocalNetworkAddress, 0.0.0.0:5186: where the engine server
    listens), disablePerServerContentLoading, disablePerServerToolsLoading, detachedFromSession
    (Booleans, false), enableNDIRemoteViewport and ndiRemoteViewportAsynchronous (Booleans, true),
    ndiRemoteViewportGroup and ndiSourceGroup (Strings, empty) and customNdiSourceIps
    (OwnedVector(HostIdentifier), empty).
    Older configurations name disablePerServerContentLoading "disablePerServerLoading". The two NDI
    viewport details are editable only while enableNDIRemoteViewport is on. Changed by the user
    interface and by mirroring, read by the rendering thread; one thread at a time.
*/
class EngineNetworkConfiguration : public zek::Object
{
public:
    EngineNetworkConfiguration();
    ~EngineNetworkConfiguration() override;

    /** The engine server's port when the configuration says nothing else. */
    static constexpr int defaultServerPort = 5186;

    zek::Boolean runServer;
    zek::LocalNetworkAddress address;
    zek::Boolean disablePerServerContentLoading;
    zek::Boolean disablePerServerToolsLoading;
    zek::Boolean detachedFromSession;
    zek::Boolean enableNDIRemoteViewport;
    zek::Boolean ndiRemoteViewportAsynchronous;
    zek::StringObject ndiRemoteViewportGroup;
    zek::StringObject ndiSourceGroup;
    zek::OwnedVector<zek::HostIdentifier> customNdiSourceIps;

    /** "disablePerServerLoading" finds disablePerServerContentLoading; other names as Object. */
    zek::Object* findVariable (const juce::String& name) const override;
    /** ndiRemoteViewportAsynchronous and ndiRemoteViewportGroup follow enableNDIRemoteViewport (after
        the base rule); the others as Object. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    /** The registered meta-class, null while the library is not built. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "EngineNetworkConfiguration" (base "Object"). */
class EngineNetworkConfigurationClass : public zek::CppClassOf<EngineNetworkConfiguration, EngineNetworkConfigurationClass>
{
public:
    EngineNetworkConfigurationClass();
};

} // namespace palvo
