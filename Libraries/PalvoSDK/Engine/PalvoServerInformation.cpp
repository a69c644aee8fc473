/*
 * Holds what a server tells about itself: the constructor ties the variables to the record, the
 * meta-class table describes the same ones to the object model, and getName derives a display name
 * from the host and port.
 */
#include "PalvoSDK/Engine/PalvoServerInformation.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PalvoServerInformation::PalvoServerInformation()
{
    // These are the same eight variables as in the meta-class table below; a new variable needs an
    // entry in both.
    for (auto* variable : std::initializer_list<zek::Object*> { &session, &sessionFriendlyName, &masterServer,
                                                               &currentProjectPath, &gpuRamUsage, &sharedRamUsage,
                                                               &gpuRate, &devices })
        variable->setParent (this);
}

// The host name wins over the address's host, and the port is added only when it is not the
// default. Host "studio" gives "studio" on the default port and "studio:6000" on a port 6000 that
// differs from it.
juce::String PalvoServerInformation::getName() const
{
    auto name = hostName.get().isNotEmpty() ? hostName.get() : address.host.get();
    const auto port = address.port.getValue();

    if (port != defaultServerPort)
        name << ":" << juce::String (port);

    return name;
}

PALVO_DEFINE_STATIC_CLASS (PalvoServerInformation)

PalvoServerInformationClass::PalvoServerInformationClass()
    : CppClassOf ({ "NetworkServerInformation", false, {},
                    { ZEK_VARIABLE (PalvoServerInformation, session, "ObjectWeakPointer", false),
                      ZEK_VARIABLE (PalvoServerInformation, sessionFriendlyName, "String", false),
                      ZEK_VARIABLE (PalvoServerInformation, masterServer, "Boolean", false),
                      ZEK_VARIABLE (PalvoServerInformation, currentProjectPath, "String", false),
                      ZEK_VARIABLE (PalvoServerInformation, gpuRamUsage, "BoundedMemorySize", false, { { "unit", "\"Gb\"" } }),
                      ZEK_VARIABLE (PalvoServerInformation, sharedRamUsage, "BoundedMemorySize", false, { { "unit", "\"Gb\"" } }),
                      ZEK_VARIABLE (PalvoServerInformation, gpuRate, "FramePerSecond", false),
                      ZEK_VARIABLE (PalvoServerInformation, devices, "OwnedVector(PalvoServerDeviceInformation)", false,
                                    { { "propagateChildrenChanges", "true" } }) } })
{
}

} // namespace palvo
