/*
 * Brings a running engine's devices, channel totals and windows in line with its configuration, in
 * two passes that RenderingEngine::update makes one after the other. The first fits window
 * configuration 0 to the video outputs, updates the devices and, only when configurationChanged is
 * set, reconciles them. The second copies the window configurations into the live windows, so a
 * main window resized by the first pass gets its new bounds in the same update. Configurations and
 * windows are paired by index.
 */
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"

#include "PalvoSDK/Engine/Device/Video/VideoInputDevice.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngineGraphicsOutputCallback.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngineOutputSupport.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/PluginClassNames.h"
#include "Zek/Core/Accessor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace palvo
{

namespace
{
    juce::int32 clampToInt32 (juce::int64 value) noexcept
    {
        return (juce::int32) juce::jlimit<juce::int64> (std::numeric_limits<juce::int32>::min(),
                                                        std::numeric_limits<juce::int32>::max(), value);
    }

    VideoOutputRectangle readRectangle (const zek::PixelRectangle& bounds) noexcept
    {
        return { bounds.position.x.getValue(), bounds.position.y.getValue(),
                 bounds.size.width.getValue(), bounds.size.height.getValue() };
    }

    bool operator== (const VideoOutputRectangle& a, const VideoOutputRectangle& b) noexcept
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }

    /** Writes r into bounds; each coordinate notifies only when it changes. */
    void writeRectangle (zek::PixelRectangle& bounds, const VideoOutputRectangle& r)
    {
        bounds.position.x.setValue (r.x);
        bounds.position.y.setValue (r.y);
        bounds.size.width.setValue (r.width);
        bounds.size.height.setValue (r.height);
    }

    /** The smallest rectangle holding both; sums are made wide so that far-off outputs cannot wrap. */
    VideoOutputRectangle unite (const VideoOutputRectangle& a, const VideoOutputRectangle& b) noexcept
    {
        // For {0, 0, 1920, 1080} and {1920, -200, 1280, 1024} the edges are left 0, top -200,
        // right 3200 and bottom 1080, which gives {0, -200, 3200, 1280}. An empty rectangle would
        // still count with its position, so callers must leave those out.
        const auto left = std::min (a.x, b.x);
        const auto top = std::min (a.y, b.y);
        const auto right = std::max ((juce::int64) a.x + a.width, (juce::int64) b.x + b.width);
        const auto bottom = std::max ((juce::int64) a.y + a.height, (juce::int64) b.y + b.height);
        return { left, top, clampToInt32 (right - left), clampToInt32 (bottom - top) };
    }

    /** The number held by object's variable of that name, limited to 32 bits (0 when there is none
        or it is not a finite number). */
    int readNumber (const zek::Object& object, const char* name)
    {
        if (auto* number = dynamic_cast<const zek::Number*> (object.findVariable (name)))
        {
            const auto value = number->getValueAsDouble();

            // Clamped as a double before the cast, because converting an out-of-range double to
            // int is undefined. The cast drops the fraction: 1920.7 reads as 1920.
            if (std::isfinite (value))
                return (int) juce::jlimit ((double) std::numeric_limits<juce::int32>::min(),
                                           (double) std::numeric_limits<juce::int32>::max(), value);
        }

        return 0;
    }

    void setIfDifferent (zek::ObjectWeakPointer& pointer, zek::Object* target)
    {
        if (pointer.get() != target)
            pointer.set (target, false);
    }

    /** The content of the session's project document, or null. */
    zek::Object* findSessionProject (const zek::Object& engine)
    {
        // Any missing link, be it the data root, the session or the document, ends in null, and
        // the windows then draw the composition instead of a project.
        auto* dataRoot = getDataRootDirectory (&engine);
        auto* session = dataRoot != nullptr ? dataRoot->getSession() : nullptr;
        auto* document = session != nullptr ? dynamic_cast<Document*> (session->projectFile.getFile (true)) : nullptr;
        return document != nullptr ? document->getContent() : nullptr;
    }

    /** The running totals of one kind of device. */
    struct ChannelTally
    {
        // Kept in 64 bits so that adding up many devices cannot wrap; the result is narrowed once,
        // when it is stored in the engine.
        juce::int64 allocated = 0, consumed = 0;

        void add (const IOChannelAssignment& channels) noexcept
        {
            allocated += channels.allocated.getValue();
            consumed += channels.consumed.getValue();
        }
    };
}

//==============================================================================
void DeviceReconciliation::applyOutputConfiguration (zek::ExecutionContext& context, Engine& engine,
                                                     graphics::GraphicsContext* graphicsContext, FrameInformation& frame)
{
    // The bounds written here lie under configuration.graphicsWindows, which
    // RenderingEngine::variableChanged leaves out when it sets configurationChanged, so fitting
    // the window does not cause a reconciliation.
    fitMainWindowToVideoOutputs();
    updateDevicesAndChannels (engine, frame);

    if (! configurationChanged)
        return;

    // A configuration change made by the steps from here on is covered by the reset at the end, so
    // a reconciliation does not set off another one in the next frame.
    RenderingService::updateDevices (context, engine, graphicsContext);

    for (int i = 0; i < engine.deviceFactories.getNumElements(); ++i)
        if (auto* factory = engine.deviceFactories.getTypedElement (i))
            if (factory->enumeratesDevices())
                factory->refreshEnumeration (engine);

    // Skipped when no such factory is registered or when EDID management is switched off in the
    // general settings.
    if (auto* vantor = engine.findDeviceFactory ("Vantor Video Output"))
    {
        if (! configuration.general.disableEdidManagement.getValue())
        {
            const zek::ScopedExecutionSection section (context, "Apply vantor outputs configuration");
            vantor->applyOutputsConfiguration();
        }
    }

    // Cleared whatever the reconciliation reported: the next attempt waits for the next change.
    configurationChanged = false;
}

void DeviceReconciliation::updateDevicesAndChannels (Engine& engine, FrameInformation& frame)
{
    ChannelTally videoInputs, videoOutputs, others;

    // By index: a device's update may not add or remove devices, but an index never dangles.
    for (int i = 0; i < devices.getNumElements(); ++i)
    {
        auto* device = devices.getTypedElement (i);

        if (device == nullptr)
            continue;

        // Muted devices are updated too; muting only keeps them out of the totals. The channels
        // are read after this call, so the sums reflect the current frame's update.
        device->processFrame (frame);

        if (device->mute.getValue())
            continue;

        if (dynamic_cast<VideoInputDevice*> (device) != nullptr)
            videoInputs.add (device->ioChannel);
        else if (dynamic_cast<VideoOutputDevice*> (device) != nullptr)
            videoOutputs.add (device->ioChannel);
        else
            others.add (device->ioChannel);
    }

    // The kinds are compared, not added: with 4 allocated by inputs, 5 by outputs and 1 by others,
    // the engine reports 5. The two maxima are independent, so allocated and consumed may come
    // from different kinds.
    const auto allocated = std::max ({ videoInputs.allocated, videoOutputs.allocated, others.allocated });
    const auto consumed = std::max ({ videoInputs.consumed, videoOutputs.consumed, others.consumed });
    engine.ioChannel.allocated.setValue (clampToInt32 (allocated));
    engine.ioChannel.consumed.setValue (clampToInt32 (consumed));
}

VideoOutputRectangle getVideoOutputRectangle (const Device* device)
{
    if (device == nullptr)
        return {};

    // The device is recognised by class name and its variables are looked up by name, so no C++
    // type of either output is needed here. A device without a class object falls back to its own
    // class name.
    auto* cls = const_cast<Device*> (device)->getClass();
    const auto className = cls != nullptr ? cls->getClassExpressionText() : device->getClassName();

    if (className != pluginClassNames::standardVideoOutputDevice && className != pluginClassNames::vantorVideoOutputDevice)
        return {};

    VideoOutputRectangle r;

    // A missing position leaves the output at 0, 0, where it still counts. A missing resolution
    // leaves it 0 by 0, which is empty, and the caller then ignores it.
    if (auto* position = device->findVariable ("position"))
    {
        r.x = readNumber (*position, "x");
        r.y = readNumber (*position, "y");
    }

    if (auto* resolution = device->findVariable ("resolution"))
    {
        r.width = readNumber (*resolution, "width");
        r.height = readNumber (*resolution, "height");
    }

    return r;
}

void DeviceReconciliation::fitMainWindowToVideoOutputs()
{
    auto* window = configuration.graphicsWindows.getTypedElement (0);

    if (window == nullptr)
        return;

    // Empty means that no output has been found yet.
    VideoOutputRectangle all;

    for (auto* outputs : { &configuration.additionalVideoOutputs, &configuration.builtinVideoOutputs })
    {
        for (int i = 0; i < outputs->getNumElements(); ++i)
        {
            auto* output = outputs->getTypedElement (i);

            if (output == nullptr)
                continue;

            auto* device = output->getDevicePointer();

            if (device != nullptr && device->mute.getValue())
                continue;

            // An output without a device gets an empty rectangle here and drops out below.
            const auto r = getVideoOutputRectangle (device);

            // The first rectangle is taken as it is, since uniting it with the empty start would
            // pull in the origin: a lone 1280 by 720 output at 1920, 0 would become 3200 by 720 at
            // 0, 0.
            if (! r.isEmpty())
                all = all.isEmpty() ? r : unite (all, r);
        }
    }

    // Only the size is scaled, the top left corner stays: a span of 40000 by 10000 becomes 32768
    // by 8192.
    const auto size = fitToOutputLimits (all.width, all.height);
    auto& bounds = window->bounds;

    if (size.x > 0 && size.y > 0)
    {
        const zek::VolatileTransactionScope scope (bounds);
        writeRectangle (bounds, { all.x, all.y, size.x, size.y });
    }
    else
    {
        // No output to span: the window shrinks to nothing where it stands.
        const zek::VolatileTransactionScope scope (bounds.size);
        bounds.size.width.setValue (0);
        bounds.size.height.setValue (0);
    }
}

//==============================================================================
void RenderingEngine::configureGraphicsWindows()
{
    auto& windowConfigurations = configuration.graphicsWindows;
    // Looked up once per call and shared by all windows.
    auto* project = findSessionProject (*this);

    for (int i = 0; i < graphicsWindows.getNumElements(); ++i)
    {
        auto* window = graphicsWindows.getTypedElement (i);

        if (window == nullptr)
            continue;

        auto* callback = dynamic_cast<RenderingEngineGraphicsOutputCallback*> (window->callback.get());

        // Also true when the window holds a callback of another type, which is then replaced. Once
        // set, the callback stays with its window, and later calls only refresh its pointers.
        if (callback == nullptr)
        {
            callback = new RenderingEngineGraphicsOutputCallback (*this);
            window->callback.set (callback, true);
        }

        // A null project is stored as well; that is what makes the callback go back to the
        // composition.
        setIfDifferent (callback->projectCallback.project, project);
        setIfDifferent (callback->compoCallback.textureGenerator, currentlyDiffusedTextureGenerator.get());

        auto* c = windowConfigurations.getTypedElement (i);

        // A window with no configuration at its index still has its callback and draws, but keeps
        // the settings it has.
        if (c == nullptr)
            continue;

        auto& k = window->configuration;

        if (k.name.get() != c->name.get())
            k.name.set (c->name.get());

        // The configuration itself is clamped, so that what it says is what the window shows.
        auto b = readRectangle (c->bounds);
        const auto fitted = fitToOutputLimits (b.width, b.height);

        if (fitted.x != b.width || fitted.y != b.height)
        {
            b.width = fitted.x;
            b.height = fitted.y;
            const zek::VolatileTransactionScope scope (c->bounds);
            writeRectangle (c->bounds, b);
        }

        // The copy goes one way, so bounds changed on the window itself are overwritten by the
        // configuration's in the next update.
        if (! (readRectangle (k.bounds) == b))
            writeRectangle (k.bounds, b);

        k.verticalSynchronization.setValue (c->verticalSynchronization.getValue());
        k.ejectMouseCursor.setValue (c->ejectMouseCursor.getValue());

        // Full screen is written only when the output switch flips, so a full-screen state changed
        // elsewhere lasts until the next flip.
        if (c->enableOutput.getValue() != k.enableOutput.getValue())
        {
            k.enableOutput.setValue (c->enableOutput.getValue());
            k.graphicsDeviceParameters.fullScreen.setValue (c->enableOutput.getValue());
        }
    }
}

} // namespace palvo
