#pragma once

#include "PalvoSDK/Engine/Engine.h"

#include <atomic>

namespace graphics
{
class GraphicsContext;
}

namespace zek
{
class ExecutionContext;
}

namespace palvo
{

class FrameInformation;

//==============================================================================
/**
    What the rendering engine keeps of its devices between frames: the engine's configuration and
    device list, and whether the device configuration must be applied again.
*/
struct DeviceReconciliation
{
    DeviceReconciliation (EngineConfiguration& configurationToUse, zek::OwnedVector<Device>& devicesToUse) noexcept
        : configuration (configurationToUse), devices (devicesToUse) {}

    EngineConfiguration& configuration;
    zek::OwnedVector<Device>& devices;
    bool configurationChanged = false;

    /** Once a frame: sizes the main window over the video outputs, updates the devices and their
        channel totals, and, when the configuration changed, reconciles the devices. */
    void applyOutputConfiguration (zek::ExecutionContext& context, Engine& engine, graphics::GraphicsContext* graphicsContext,
                                   FrameInformation& frame);
    /** Each device's per-frame update; the engine's channel totals are the largest of the video
        inputs', video outputs' and other devices' sums of the unmuted devices. */
    void updateDevicesAndChannels (Engine& engine, FrameInformation& frame);
    /** The first window configuration spans the enabled standard and vantor video outputs. */
    void fitMainWindowToVideoOutputs();
};

/** A rectangle in pixels: empty unless width > 0 and height > 0. */
struct VideoOutputRectangle
{
    int x = 0, y = 0, width = 0, height = 0;
    bool isEmpty() const noexcept   { return width <= 0 || height <= 0; }
};

/** The output rectangle of a video output device (none: an empty rectangle). */
VideoOutputRectangle getVideoOutputRectangle (const Device* device);

//==============================================================================
/**
    The engine a rendering service runs: an Engine with the per-frame work of a running engine
    (the server switch, the devices and windows kept in line with the configuration, the element
    pass, the graphics frame, the memory report, the automatic-preview task). It has no class of its
    own: it is written and mirrored as an "Engine". Made by the rendering service, never by name.
    Rendering thread.
*/
class RenderingEngine : public Engine
{
public:
    RenderingEngine();
    ~RenderingEngine() override;

    DeviceReconciliation deviceReconciliation;

    /** The per-frame update (the rendering service calls it with its graphics context, which may be
        null when a test runs the engine without one, and the rendering context's frame). */
    void update (graphics::GraphicsContext* graphicsContext, FrameInformation& frame);
    /** Keeps one automatic-preview task among the tasks while enableAutomaticPreviews holds. */
    void updatePreviewTask();
    /** Starts or stops the server as runServer and the calling service say; true when it runs. */
    bool updateServerState();
    /** Every 50th call (process-wide), rebuilds the memory report: on air, once, a single block
        "Disabled when On Air"; otherwise "GPU Memory" with the graphics context's blocks (none
        without a context), "Window Frame Buffer" with one block per window, and "Plugins" with what
        the plug-in libraries report, left out when they report nothing. */
    void updateMemoryReport (graphics::GraphicsContext* graphicsContext);
    /** Copies each window configuration into its window, with the callback it draws through. */
    void configureGraphicsWindows();

    /** flushUnreferencedObjects releases the calling service's unreferenced graphics objects; a change
        of the configuration outside its general settings and windows, invalidateConfiguration and the
        pending device selectors make the devices be reconciled again; enableAutomaticPreviews updates
        the preview task; once the engine is in its space, runServer switches the server and a new
        address restarts a running one. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** The calls of updateMemoryReport in the process, all rendering engines together. */
    static std::atomic<juce::uint64> memoryReportCounter;
};

} // namespace palvo
