/*
 * Gathers what an engine server announces about itself: its session, its load and the devices it
 * shares. The update method rewrites these variables from the data root and the engine at each
 * call, with the base's part filled first because a later step compares against it. The device
 * list is built aside and then handed over whole. The getName method makes the label from the host
 * name or address and the port.
 */
#include "PalvoSDK/Engine/Configuration/PalvoServerInformation.h"

#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PalvoServerInformation::PalvoServerInformation()
{
    // Only the variables this class adds are linked; hostName and address come from the base.
    for (auto* variable : std::initializer_list<zek::Object*> { &session, &sessionFriendlyName, &masterServer,
                                                               &currentProjectPath, &gpuRamUsage, &sharedRamUsage,
                                                               &gpuRate, &devices })
        variable->setParent (this);
}

// With hostName "stage", port 5186 gives "stage" and port 6000 gives "stage:6000". An empty
// hostName puts the address's host in its place.
juce::String PalvoServerInformation::getName() const
{
    auto name = hostName.get().isNotEmpty() ? hostName.get() : address.host.get();
    const auto port = address.port.getValue();

    if (port != defaultServerPort)
        name << ":" << juce::String (port);

    return name;
}

void PalvoServerInformation::update (DataRootDirectory& dataRoot, Engine& engine)
{
    // Must run before the master test below, which compares the hostName set here.
    fill();

    auto* currentSession = dataRoot.getSession();
    session.set (currentSession, true);
    // Without a session both texts are emptied, so nothing of an earlier session stays in the
    // record.
    sessionFriendlyName.setValue (currentSession != nullptr ? currentSession->label.get() : juce::String());
    currentProjectPath.setValue (currentSession != nullptr ? currentSession->projectFile.getPath() : juce::String());

    auto isMaster = false;

    // Host name and port must both match, so two servers on one host, at ports 5186 and 6000, are
    // told apart. No session or no master server leaves the answer false.
    if (currentSession != nullptr)
        if (auto* master = currentSession->masterServer.get())
            isMaster = master->hostName.get() == hostName.get() && master->address.port.getValue() == address.port.getValue();

    masterServer.setValue (isMaster);

    gpuRate.setValue (engine.renderingContext.frameInformation.rate.getValue());
    auto& properties = engine.getGraphicsContextProperties();
    properties.videoRamUsage.copyTo (gpuRamUsage);
    properties.sharedRamUsage.copyTo (sharedRamUsage);

    std::vector<zek::Object*> shared;

    // A device is announced only if it passes each test in turn: it has a configuration that
    // shares it, its class has a concrete "Server" class, and that class names a base class.
    for (int i = 0; i < engine.devices.getNumElements(); ++i)
    {
        auto* device = engine.devices.getTypedElement (i);
        // A null element gives a null configuration, so the next test skips it before device is
        // dereferenced.
        auto* configuration = device != nullptr ? engine.configuration.findDeviceConfigurationOfDevice (*device) : nullptr;

        if (configuration == nullptr || configuration->networkSharing.getValue() == DeviceNetworkSharingMode::none)
            continue;

        auto* deviceClass = device->getClass();
        auto* serverClass = deviceClass != nullptr ? deviceClass->findAssociatedClass ("Server") : nullptr;

        if (serverClass == nullptr || serverClass->isAbstract())
            continue;

        // This base class is what gets announced, not the device's own class.
        auto* baseClass = serverClass->getClassAttribute ("deviceBaseClass", nullptr);

        if (baseClass == nullptr)
            continue;

        // Created only after the last test, so a skipped device leaves no record without an owner.
        auto* information = new PalvoServerDeviceInformation();
        information->name.setValue (configuration->name.get());
        information->deviceClass.setClass (baseClass, zek::Notify::yes);
        information->visibleInFullNetwork.setValue (configuration->networkSharing.getValue() == DeviceNetworkSharingMode::fullNetwork);
        shared.push_back (information);
    }

    // The vector takes over the new records. Since shared starts empty at each call, a device no
    // longer shared drops out of the announcement.
    devices.setElements (shared, true);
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
