#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"

#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/RenderingEngine/ComputeFilePreviewsTask.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/StateObject.h"

namespace palvo
{

namespace
{
    constexpr juce::uint64 memoryReportPeriod = 50;
    const char* const disabledWhenOnAir = "Disabled when On Air";

    /** Whether the service that runs the calling thread runs: its thread does, or, driven by its
        caller, it was initialised on this very thread and is not being stopped (such a service has no
        thread of its own, and its engine must still serve and announce). */
    bool isServiceRunning (const zek::Service& service)
    {
        if (service.isRunning())
            return true;

        auto* rendering = dynamic_cast<const RenderingService*> (&service);
        return rendering != nullptr && rendering->isCallerDriven() && ! rendering->isStopping()
                && rendering->getServiceThreadId() == juce::Thread::getCurrentThreadId();
    }

    /** The server listens, or one of its broadcasters is still bound from a start that went half way. */
    bool holdsAnything (PalvoServer& server)
    {
        return server.running.getValue() || server.broadcasterA.isStarted() || server.broadcasterB.isStarted();
    }
}

std::atomic<juce::uint64> RenderingEngine::memoryReportCounter { 0 };

RenderingEngine::RenderingEngine() : deviceReconciliation (configuration, devices)
{
    setClass (Engine::getStaticClass());
}

RenderingEngine::~RenderingEngine() = default;

void RenderingEngine::update (graphics::GraphicsContext* graphicsContext, FrameInformation& frame)
{
    if (updateServerState())
        server.announce();

    deviceReconciliation.applyOutputConfiguration (zek::getCurrentExecutionContext(), *this, graphicsContext, frame);
    configureGraphicsWindows();
    renderingContext.updateElements();

    if (graphicsContext != nullptr)
    {
        graphicsContext->beginFrame ((graphics::GraphicsFrameNumber) frame.number.getValue());

        if (auto* glContext = dynamic_cast<graphics::GLGraphicsContext*> (graphicsContext))
        {
            auto& properties = glContext->getProperties();

            if (&properties != &graphicsContextProperties)
                properties.videoRamUsage.copyTo (graphicsContextProperties.videoRamUsage);
        }
    }

    updateMemoryReport (graphicsContext);
}

void RenderingEngine::updatePreviewTask()
{
    ComputeFilePreviewsTask* found = nullptr;

    for (int i = 0; i < tasks.tasks.getNumElements() && found == nullptr; ++i)
        found = dynamic_cast<ComputeFilePreviewsTask*> (tasks.tasks.getElement (i));

    if (configuration.general.enableAutomaticPreviews.getValue())
    {
        if (found == nullptr)
            tasks.tasks.append (new ComputeFilePreviewsTask(), true);
    }
    else if (found != nullptr)
    {
        tasks.tasks.remove (found, true);
    }
}

bool RenderingEngine::updateServerState()
{
    auto* service = zek::Service::getCurrent();
    auto& context = service != nullptr ? service->getExecutionContext() : zek::getCurrentExecutionContext();

    if (configuration.network.runServer.getValue() && service != nullptr && isServiceRunning (*service))
    {
        if (! server.running.getValue())
            server.start (context);
    }
    else if (holdsAnything (server))
    {
        server.stop (context);
    }

    return server.running.getValue();
}

void RenderingEngine::updateMemoryReport (graphics::GraphicsContext* graphicsContext)
{
    if (++memoryReportCounter % memoryReportPeriod != 0)
        return;

    if (configuration.general.onAir.getValue())
    {
        // Built once on going on air: the report stays as it is while the engine is on air.
        if (memoryBlockDescription.identifier.get() == disabledWhenOnAir)
            return;

        zek::MemoryBlockDescription (disabledWhenOnAir, 0).copyTo (memoryBlockDescription);
        return;
    }

    zek::MemoryBlockDescription report ("GPU Memory", 0);

    if (graphicsContext != nullptr)
        graphicsContext->collectMemoryUsage (report);

    auto windows = std::make_unique<zek::MemoryBlockDescription> ("Window Frame Buffer", 0);

    for (int i = 0; i < graphicsWindows.getNumElements(); ++i)
    {
        if (auto* window = graphicsWindows.getTypedElement (i))
        {
            auto node = std::make_unique<zek::MemoryBlockDescription>();
            window->describeMemory (*node);
            windows->addChild (std::move (node));
        }
    }

    windows->updateSizeFromChildren();
    report.addChild (std::move (windows));

    auto plugins = std::make_unique<zek::MemoryBlockDescription> ("Plugins", 0);

    DynamicallyLinkedPluginLibrary::reportPluginsMemory (*plugins);

    plugins->updateSizeFromChildren();

    if (plugins->sizeInBytes.getValue() != 0)
        report.addChild (std::move (plugins));

    report.updateSizeFromChildren();
    report.copyTo (memoryBlockDescription);
}

void RenderingEngine::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&changedObject == &flushUnreferencedObjects)
    {
        if (auto* service = dynamic_cast<RenderingService*> (zek::Service::getCurrent()))
            if (auto* graphicsContext = service->getGraphicsContext())
                graphicsContext->releaseContextObjects();
    }
    else if (&variable == &configuration)
    {
        auto& network = configuration.network;

        // The general settings and the windows are applied where they act; any other change of the
        // configuration (a device list, a device's settings) makes the devices be reconciled again.
        if (! changedObject.isDescendantOf (configuration.general, false)
             && ! changedObject.isDescendantOf (configuration.graphicsWindows, false)
             && dynamic_cast<zek::StateObject*> (&changedObject) == nullptr)
            deviceReconciliation.configurationChanged = true;

        if (&changedObject == &configuration.general.enableAutomaticPreviews)
            updatePreviewTask();

        // Not while the configuration is read into an engine that is not in its space yet.
        if (getParent() != nullptr)
        {
            if (&changedObject == &network.runServer)
            {
                updateServerState();
            }
            else if (changedObject.isDescendantOf (network.address, false) && server.running.getValue())
            {
                server.stop (zek::getCurrentExecutionContext());
                updateServerState();
            }
        }
    }
    else if (&changedObject == &invalidateConfiguration || &variable == &pendingDeviceSelectors
              || &changedObject == &pendingDeviceSelectors)
    {
        deviceReconciliation.configurationChanged = true;
    }

    Engine::variableChanged (variable, changedObject);
}

} // namespace palvo
