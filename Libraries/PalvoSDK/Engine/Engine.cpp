/*
 * Assembles the parts of a running engine into one object tree and reacts to changes in it. The
 * constructor parents each part to the engine, and findEngine later climbs those links from a part
 * back to here. variableChanged regroups the device list by kind, or restarts the frame timing
 * when the external clock source changes. The searches for devices and factories go through their
 * lists in order and return the first match or null. The destructor closes the server before the
 * parts go.
 */
#include "PalvoSDK/Engine/Engine.h"

#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/StaticClass.h"

#include <algorithm>

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (Engine)

Engine::Engine()
    : Object (EngineClass::getInstance())
{
    // Each variable declared in EngineClass is listed here too; a new one has to be added in both
    // places, as findEngine reaches the engine by climbing from a variable through its parents.
    for (auto* variable : std::initializer_list<zek::Object*> { &configuration, &systemStats, &graphicsContextProperties,
                                                               &server, &deviceFactories, &devices, &graphicsWindows,
                                                               &pipeGraphicsOutputs, &renderingContext,
                                                               &flushUnreferencedObjects, &shouldRestart,
                                                               &invalidateConfiguration, &enforceAutoSave, &working,
                                                               &tasks, &issues, &memoryBlockDescription,
                                                               &currentlyDiffusedTextureGenerator, &mirroringTimeCurve,
                                                               &updateTimeCurve, &renderTimeCurve, &ioChannel,
                                                               &objectsChangedWhileDetached })
        variable->setParent (this);

    // Not a declared variable, hence apart from the list, but it needs the same parent to be
    // traced back to the engine.
    pendingDeviceSelectors.setParent (this);
}

Engine::~Engine()
{
    // The server's connections reach the engine's lookups until they are closed.
    zek::ToStringExecutionContext context;
    // Members are destroyed after this body, in reverse order of declaration, so devices and
    // renderingContext would be gone before server itself. Stopping here ends the connections
    // while the members still exist.
    server.stop (context);
}

//==============================================================================
Device* Engine::findDevice (const DeviceIdentifier* identifier) const
{
    for (int i = 0; i < devices.getNumElements(); ++i)
    {
        auto* device = devices.getTypedElement (i);

        if (device == nullptr)
            continue;

        const auto* own = device->identifier.get();

        // The conditional covers the whole || test: if either side is null, the pointers are
        // compared, which is true only when both are null; otherwise the identifiers' values
        // decide. A device without identifier thus matches a null search and no other.
        if (own == nullptr || identifier == nullptr ? own == identifier : own->equalsSameClass (*identifier))
            return device;
    }

    return nullptr;
}

DeviceFactory* Engine::findDeviceFactory (const juce::String& name) const
{
    for (int i = 0; i < deviceFactories.getNumElements(); ++i)
        if (auto* factory = deviceFactories.getTypedElement (i); factory != nullptr && factory->isNamed (name))
            return factory;

    return nullptr;
}

// Orders by kind name, descending: a device of kind "B" goes before one of kind "A". Two devices
// of one kind compare as 0, so neither goes first and the stable sort keeps their existing order.
bool Engine::isDeviceBefore (const Device& a, const Device& b)
{
    auto* kindOfA = Device::getKindClass (const_cast<Device&> (a).getClass());
    auto* kindOfB = Device::getKindClass (const_cast<Device&> (b).getClass());

    return kindOfA != nullptr && kindOfB != nullptr
            && kindOfA != ClockDeviceClass::getInstance()
            && kindOfA->getName().compare (kindOfB->getName()) > 0;
}

//==============================================================================
zek::Object* Engine::findVariable (const juce::String& name) const
{
    if (name == "currentFrame")
        return const_cast<FrameInformation*> (&renderingContext.frameInformation);

    return Object::findVariable (name);
}

void Engine::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Both must be the list itself: a change inside one of the devices has another changedObject
    // and causes no sort.
    if (&variable == &devices && &changedObject == &devices)
    {
        // A stable sort: the ordering leaves devices without a kind beside any other, which an
        // unstable sort may not be given safely.
        std::vector<zek::Object*> sorted;

        for (int i = 0; i < devices.getNumElements(); ++i)
            sorted.push_back (devices.getElement (i));

        std::stable_sort (sorted.begin(), sorted.end(), [] (zek::Object* a, zek::Object* b)
        {
            auto* deviceA = dynamic_cast<Device*> (a);
            auto* deviceB = dynamic_cast<Device*> (b);
            return deviceA != nullptr && deviceB != nullptr && isDeviceBefore (*deviceA, *deviceB);
        });

        // Sets the list only if sorting moved something. Should setElements report a change in
        // turn, this method would otherwise sort and set again without end.
        if (! devices.hasSameElements (sorted))
            devices.setElements (sorted, true);

        return;
    }

    auto& clockSource = configuration.general.renderingClockAdvancedParameters.externalClockSource;

    if (changedObject.isDescendantOf (clockSource, false) && isRunningInRenderingService())
    {
        FrameInformation fresh;
        // copyTo also carries over the declared variables, so outputToLog and rateCurveHistorySize
        // go back to a new object's values along with the last input time and the lock. The rate
        // windows are not copied and keep their stamps.
        fresh.copyTo (renderingContext.frameInformation);
    }
}

zek::Object* Engine::getTimeBase (zek::Object&)
{
    return &configuration.general.requestedFrameRate;
}

graphics::GraphicsContextConfiguration& Engine::getGraphicsContextConfiguration()
{
    return configuration.general.graphicsContextConfiguration;
}

graphics::GraphicsContextProperties& Engine::getGraphicsContextProperties()
{
    return graphicsContextProperties;
}

//==============================================================================
EngineClass::EngineClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (Engine, configuration, "EngineConfiguration", false),
                      ZEK_VARIABLE (Engine, systemStats, "SystemStats", true),
                      ZEK_VARIABLE (Engine, graphicsContextProperties, "GraphicsContextProperties", true),
                      ZEK_VARIABLE (Engine, server, "PalvoServer", false),
                      ZEK_VARIABLE (Engine, deviceFactories, "OwnedVector(DeviceFactory)", true),
                      ZEK_VARIABLE (Engine, devices, "OwnedVector(Device)", false),
                      ZEK_VARIABLE (Engine, graphicsWindows, "OwnedVector(GraphicsWindow)", true),
                      ZEK_VARIABLE (Engine, pipeGraphicsOutputs, "OwnedVector(GraphicsOutput)", false),
                      ZEK_VARIABLE (Engine, renderingContext, "RenderingContext", false),
                      ZEK_VARIABLE (Engine, flushUnreferencedObjects, "Trigger", false),
                      ZEK_VARIABLE (Engine, shouldRestart, "Trigger", false),
                      ZEK_VARIABLE (Engine, invalidateConfiguration, "Trigger", false),
                      ZEK_VARIABLE (Engine, enforceAutoSave, "Boolean", false),
                      ZEK_VARIABLE (Engine, working, "Boolean", true),
                      ZEK_VARIABLE (Engine, tasks, "RootGroupTask", false),
                      ZEK_VARIABLE (Engine, issues, "GroupIssue", false),
                      ZEK_VARIABLE (Engine, memoryBlockDescription, "MemoryBlockDescription", true),
                      ZEK_VARIABLE (Engine, currentlyDiffusedTextureGenerator, "ObjectWeakPointer", false),
                      ZEK_VARIABLE (Engine, mirroringTimeCurve, "SampledRealFunction", false),
                      ZEK_VARIABLE (Engine, updateTimeCurve, "SampledRealFunction", false),
                      ZEK_VARIABLE (Engine, renderTimeCurve, "SampledRealFunction", false),
                      ZEK_VARIABLE (Engine, ioChannel, "IOChannelAssignment", true),
                      ZEK_VARIABLE (Engine, objectsChangedWhileDetached, "ObjectSelection", false) } })
{
}

} // namespace palvo
