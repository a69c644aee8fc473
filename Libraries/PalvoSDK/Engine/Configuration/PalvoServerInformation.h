#pragma once

#include "PalvoSDK/Element/FramePerSecond.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerDeviceInformation.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Network/NetworkServerInformation.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/BoundedMemorySize.h"

namespace palvo
{

class DataRootDirectory;
class Engine;

//==============================================================================
/**
    An engine server's announcement: the record it broadcasts once a second, which the console reads
    for each machine's engine figures. Its variables, after those of NetworkServerInformation:
    session (ObjectWeakPointer: the engine's session, or none), sessionFriendlyName (String),
    masterServer (Boolean), currentProjectPath (String), gpuRamUsage and sharedRamUsage
    (BoundedMemorySize, unit "Gb"), gpuRate (FramePerSecond) and devices
    (OwnedVector(PalvoServerDeviceInformation), children's changes propagated). Used by one thread at
    a time, like every object.
*/
class PalvoServerInformation : public zek::NetworkServerInformation
{
public:
    PalvoServerInformation();

    /** The engine servers' TCP port: a record from another port names it after the host. */
    static constexpr int defaultServerPort = 5186;

    zek::ObjectWeakPointer session;
    zek::StringObject sessionFriendlyName;
    zek::Boolean masterServer;
    zek::StringObject currentProjectPath;
    zek::BoundedMemorySize gpuRamUsage;
    zek::BoundedMemorySize sharedRamUsage;
    FramePerSecond gpuRate;
    zek::OwnedVector<PalvoServerDeviceInformation> devices;

    /** hostName, or the address's host when hostName is empty, followed by ":" and the address's
        port when that port is not the engine servers' own. */
    juce::String getName() const override;

    /** Fills the record for an engine: the base's host name, version and time; the data root's
        session (its label, its project's path, whether this machine is its master server); the
        engine's frame rate and graphics memory; and the engine's devices shared on the network (those
        whose configuration shares them and whose class has a "Server" class naming a
        "deviceBaseClass"). The address is left as constructed. */
    void update (DataRootDirectory& dataRoot, Engine& engine);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PalvoServerInformation" (base "NetworkServerInformation"). */
class PalvoServerInformationClass : public zek::CppClassOf<PalvoServerInformation, PalvoServerInformationClass>
{
public:
    PalvoServerInformationClass();
};

} // namespace palvo
