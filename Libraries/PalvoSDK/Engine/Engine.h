#pragma once

#include "Graphics/Output/GraphicsWindow.h"
#include "Graphics/Type/GraphicsCardPropertiesHost.h"
#include "Graphics/Type/GraphicsContextProperties.h"
#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/Engine/PalvoServer.h"
#include "PalvoSDK/Engine/Frame/RenderingContext.h"
#include "PalvoSDK/Engine/RootGroupTask.h"
#include "PalvoSDK/Tool/Function/SampledRealFunction.h"
#include "Zek/Application/SystemStats.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Network/GroupIssue.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/MemoryBlockDescription.h"

namespace palvo
{

//==============================================================================
/**
    One running engine: its configuration, the reports on its machine and graphics context, its
    server, its device factories, devices, windows and pipe outputs, its rendering context, its task
    tree, its issues and its three timing curves. The rendering service makes one (a RenderingEngine)
    the root of its object space "engine"; the rest of the SDK reaches it through findEngine.
    Declared variables, in order: configuration, systemStats (read-only), graphicsContextProperties
    (read-only), server, deviceFactories (read-only), devices (kept grouped by device kind),
    graphicsWindows (read-only), pipeGraphicsOutputs, renderingContext, flushUnreferencedObjects,
    shouldRestart, invalidateConfiguration (Triggers), enforceAutoSave, working (read-only), tasks,
    issues, memoryBlockDescription (read-only), currentlyDiffusedTextureGenerator,
    mirroringTimeCurve, updateTimeCurve, renderTimeCurve, ioChannel (read-only) and
    objectsChangedWhileDetached. The name "currentFrame" finds the rendering context's frame
    information. Its time base is the configuration's requestedFrameRate.
    Used on the rendering thread.
*/
class Engine : public zek::Object,
               public zek::TimeBaseProvider,
               public graphics::GraphicsCardPropertiesHost
{
public:
    Engine();
    ~Engine() override;

    EngineConfiguration configuration;
    zek::SystemStats systemStats;
    graphics::GraphicsContextProperties graphicsContextProperties;
    PalvoServer server;
    zek::OwnedVector<DeviceFactory> deviceFactories;
    zek::OwnedVector<Device> devices;
    zek::OwnedVector<graphics::GraphicsWindow> graphicsWindows;
    /** The pipe outputs (their class comes with the graphics module; any graphics output until then). */
    zek::OwnedVector<graphics::GraphicsOutput> pipeGraphicsOutputs;
    RenderingContext renderingContext;
    zek::Trigger flushUnreferencedObjects;
    zek::Trigger shouldRestart;
    zek::Trigger invalidateConfiguration;
    zek::Boolean enforceAutoSave;
    zek::Boolean working;
    RootGroupTask tasks;
    zek::GroupIssue issues;
    zek::MemoryBlockDescription memoryBlockDescription;
    /** The texture generator the windows show when no project is set (its class comes with the layer
        module; any object until then). */
    zek::ObjectWeakPointer currentlyDiffusedTextureGenerator;
    SampledRealFunction mirroringTimeCurve;
    SampledRealFunction updateTimeCurve;
    SampledRealFunction renderTimeCurve;
    IOChannelAssignment ioChannel;
    zek::ObjectSelection objectsChangedWhileDetached;

    /** The device selectors that name a device the engine does not have (not a declared variable). */
    zek::ObjectSelection pendingDeviceSelectors;

    /** The first device whose identifier equals identifier (two nulls are equal), or null. */
    Device* findDevice (const DeviceIdentifier* identifier) const;
    /** The first device factory answering to name, or null. */
    DeviceFactory* findDeviceFactory (const juce::String& name) const;

    /** Whether device a goes before device b in `devices`: both have a kind, a's is not the clock
        devices' and a's kind name is greater than b's. */
    static bool isDeviceBefore (const Device& a, const Device& b);

    /** "currentFrame" finds the rendering context's frame information; other names as Object. */
    zek::Object* findVariable (const juce::String& name) const override;
    /** A change of the device list sorts it by kind; a change below the external clock source, on
        the rendering thread, restarts the frame timing. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    zek::Object* getTimeBase (zek::Object& object) override;
    graphics::GraphicsContextConfiguration& getGraphicsContextConfiguration() override;
    graphics::GraphicsContextProperties& getGraphicsContextProperties() override;

    /** The registered meta-class, null while the library is not built. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Engine" (base "Object"). */
class EngineClass : public zek::CppClassOf<Engine, EngineClass>
{
public:
    EngineClass();
};

} // namespace palvo
