/*
 * Opens and closes the engine's windows, and keeps its devices in step with what its configuration
 * and the pending selectors ask for. Windows are made by the graphics device and then owned by the
 * engine, so the later steps find them through the engine's list. Devices are made by factories,
 * which initializeDevices() must register before updateDevices() can look them up. updateDevices()
 * then drops what is no longer requested and has createDevice() make what is missing. At the end
 * destroyDevices() removes the devices before it shuts their factories down.
 */
#include "PalvoSDK/Engine/RenderingService.h"

#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "PalvoSDK/Engine/Device/NullAudioDeviceFactory.h"
#include "PalvoSDK/Engine/Device/Video/VideoInputDevice.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"
#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Context/NativeGraphicsContext.h"
#include "Graphics/Context/NativeGraphicsContextScope.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"
#include "Graphics/OpenGL/native/X11GraphicsWindow.h"
#include "Graphics/Type/GraphicsWindowConfiguration.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Library.h"

#include <algorithm>

namespace palvo
{

namespace
{
    /** Boards whose drivers misplace a window first shown at its full size: their windows open at 16 x
        16 and take their bounds once their context is set up. */
    bool opensWindowsSmall (const zek::SystemStats& stats)
    {
        const auto manufacturer = stats.motherBoardManufacturer.get();

        // The first manufacturer is matched anywhere in the name and with every board, the second
        // only by its exact name together with one product name.
        return manufacturer.contains ("Micro-Star International")
            || (manufacturer == "Alienware" && stats.motherBoardProductName.get() == "02XRCM");
    }

    void setBounds (zek::PixelRectangle& bounds, juce::int32 x, juce::int32 y, juce::int32 width, juce::int32 height)
    {
        bounds.position.x.setValue (x);
        bounds.position.y.setValue (y);
        bounds.size.width.setValue (width);
        bounds.size.height.setValue (height);
    }
}

graphics::NativeGraphicsContext* RenderingService::getMainNativeContext()
{
    // A caller-driven service has no window, so its own off-screen context stands in for the main
    // window's.
    if (isCallerDriven())
        return callerNativeContext.get();

    if (graphicsDevice == nullptr)
        return nullptr;

    auto* window = dynamic_cast<graphics::GraphicsWindow*> (graphicsDevice->getMainWindow());
    return window != nullptr ? window->getNativeContext() : nullptr;
}

bool RenderingService::createGraphicsWindows (zek::ExecutionContext& context,
                                              zek::OwnedVector<graphics::GraphicsWindowConfiguration>& windowConfigurations)
{
    auto* engine = getEngine();

    if (engine == nullptr)
        return false;

    const zek::ScopedExecutionSection section (context, "Create graphics windows");

    // The default window is appended to the caller's own vector, so it stays there as a
    // configuration after this call.
    if (windowConfigurations.isEmpty())
    {
        auto* configuration = new graphics::GraphicsWindowConfiguration();
        configuration->name.setValue ("Window", zek::Notify::no);
        configuration->bounds.size.width.setValue (1280, zek::Notify::no);
        configuration->bounds.size.height.setValue (720, zek::Notify::no);
        windowConfigurations.append (configuration, true);
    }

    // Windows are made by the device initialise creates; without one there is nothing to open them on.
    if (graphicsDevice == nullptr)
    {
        context.error ("No graphics device to open the windows on");
        return false;
    }

    // Turned false only by a failure of the first window; the loop still goes on to try the
    // others.
    bool result = true;

    for (int i = 0; i < windowConfigurations.getNumElements(); ++i)
    {
        auto* configuration = windowConfigurations.getTypedElement (i);

        if (configuration == nullptr)
            continue;

        std::unique_ptr<graphics::X11GraphicsWindow> window (graphicsDevice->createWindow());
        configuration->copyTo (window->configuration);
        // The wanted bounds are kept aside, because the window's own copy may be replaced by the
        // small ones until its context exists.
        zek::PixelRectangle savedBounds;
        configuration->bounds.copyTo (savedBounds);

        if (opensWindowsSmall (engine->systemStats))
            setBounds (window->configuration.bounds, 16, 16, 16, 16);
        else
            savedBounds.copyTo (window->configuration.bounds);

        window->setParent (&engine->graphicsWindows);
        window->ensureCreated (&context);

        // A window that was not created is still held by the unique pointer here, so moving on to
        // the next configuration deletes it.
        if (! window->isCreated())
        {
            // Only the first window is needed to run; a later one that cannot open is left out.
            if (i == 0)
                result = false;

            continue;
        }

        // From here on the engine's list owns the window; the plain pointer is only used to finish
        // setting it up.
        auto* created = window.release();
        engine->graphicsWindows.append (created, true);

        if (auto* manager = graphicsDevice->getNativeContextManagerIfCreated())
        {
            // The swap needs this window's context to be current. The scope ends with the block,
            // before the final bounds are set.
            const graphics::NativeGraphicsContextScope current (*manager, created->getNativeContext());

            if (current.hasSucceeded() && created->getNativeContext() != nullptr)
                created->getNativeContext()->swapBuffers();
        }

        // Gives the window its real bounds. On a board that opens windows small, a 1280 x 720
        // window goes from 16 x 16 to its full size here; elsewhere the values are the ones it
        // already had.
        savedBounds.copyTo (created->configuration.bounds);
    }

    return result;
}

void RenderingService::destroyGraphicsOutputs (zek::ExecutionContext& context)
{
    auto* engine = getEngine();

    if (engine == nullptr)
        return;

    const zek::ScopedExecutionSection section (context, "Destroy graphics outputs");
    auto& windows = engine->graphicsWindows;

    // Taking the last window each time keeps the remaining indices valid. The removal happens even
    // for an empty entry, so the loop comes to an end.
    while (! windows.isEmpty())
    {
        if (auto* window = windows.getTypedElement (windows.getNumElements() - 1))
            window->destroyIfCreated (&context);

        windows.removeLast (true);
    }
}

// The outputs stay in the engine's list; only what they had set up is taken down.
void RenderingService::deinitializePipeOutputs()
{
    auto* engine = getEngine();

    if (engine == nullptr)
        return;

    for (int i = 0; i < engine->pipeGraphicsOutputs.getNumElements(); ++i)
        if (auto* output = engine->pipeGraphicsOutputs.getTypedElement (i))
            output->destroyIfCreated();
}

// Must run before destroyGraphicsOutputs(), which empties the list this walks through. Each
// context is made current first, because the release applies to the objects of the current one; a
// window whose context cannot be made current is passed over.
void RenderingService::releaseWindowContexts (graphics::GraphicsContext& context)
{
    auto* engine = getEngine();
    auto* manager = context.getNativeContextManager();

    if (engine == nullptr || manager == nullptr)
        return;

    for (int i = engine->graphicsWindows.getNumElements(); --i >= 0;)
    {
        auto* window = engine->graphicsWindows.getTypedElement (i);
        auto* native = window != nullptr ? window->getNativeContext() : nullptr;

        if (native == nullptr)
            continue;

        const graphics::NativeGraphicsContextScope current (*manager, native);

        if (current.hasSucceeded())
            context.releaseNativeContextObjects();
    }
}

//==============================================================================
namespace
{
    /** Whether factory makes video outputs or inputs (its "deviceClass" derives from either). */
    bool makesVideoDevices (DeviceFactory& factory)
    {
        auto* factoryClass = factory.getClass();
        auto* deviceClass = factoryClass != nullptr ? factoryClass->getClassAttribute ("deviceClass", nullptr) : nullptr;

        return deviceClass != nullptr
            && (deviceClass->inheritsFrom (VideoOutputDevice::getStaticClass())
                || deviceClass->inheritsFrom (VideoInputDevice::getStaticClass()));
    }

    // Asks the factory's class for an attribute that is false unless declared; updateDevices()
    // makes no device for such a factory.
    bool producesNullDevice (DeviceFactory& factory)
    {
        auto* factoryClass = factory.getClass();
        return factoryClass != nullptr && factoryClass->getBooleanAttribute ("producesNullDevice", false);
    }

    /** What the engine is asked to run: an identifier and the configuration it came from, if any. */
    struct DeviceRequest
    {
        const DeviceIdentifier* identifier;
        DeviceConfiguration* configuration;
    };

    // Gathers the local configurations that name a device, then the pending selectors that name
    // another machine. The requests hold plain pointers into both, so they are good only while
    // those objects live, and updateDevices() does not keep them beyond its own run.
    std::vector<DeviceRequest> collectDeviceRequests (Engine& engine)
    {
        std::vector<DeviceRequest> requests;

        for (auto* configuration : engine.configuration.collectDeviceConfigurations())
            if (auto* identifier = configuration->deviceIdentifier.get())
                requests.push_back ({ identifier, configuration });

        for (auto* object : engine.pendingDeviceSelectors.getObjects())
        {
            auto* selector = dynamic_cast<RemoteDeviceIdentifier*> (object);

            if (selector == nullptr || selector->machine.isLocalMachine())
                continue;

            // Another machine's video outputs and inputs come over the network, never as a device here.
            if (auto* factory = engine.findDeviceFactory (selector->factory.get()); factory != nullptr && makesVideoDevices (*factory))
                continue;

            requests.push_back ({ selector, nullptr });
        }

        return requests;
    }

    // A device without an identifier matches no request, so updateDevices() removes it.
    bool isRequested (const Device& device, const std::vector<DeviceRequest>& requests)
    {
        const auto* own = device.identifier.get();

        if (own == nullptr)
            return false;

        return std::any_of (requests.begin(), requests.end(), [own] (const DeviceRequest& request)
        {
            return own->equalsSameClass (*request.identifier);
        });
    }
}

void RenderingService::initializeDevices (zek::ExecutionContext& context, Engine& engine, graphics::GraphicsContext* graphicsContext)
{
    const zek::ScopedExecutionSection section (context, "Initialize Devices");

    std::vector<zek::Class*> factoryClasses;

    if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating(); topLevel != nullptr && DeviceFactory::getStaticClass() != nullptr)
        topLevel->collectClasses (DeviceFactory::getStaticClass(), true, factoryClasses);

    for (auto* factoryClass : factoryClasses)
    {
        // The unique pointer deletes an object that turns out not to be a factory; a real one is
        // handed over to the engine at the end of the pass.
        std::unique_ptr<zek::Object> made (factoryClass->createObject());
        auto* factory = dynamic_cast<DeviceFactory*> (made.get());

        if (factory == nullptr)
            continue;

        {
            const zek::ScopedExecutionSection registering (context, "Registering device factory " + factory->getDeviceTypeName());
            juce::String message;

            // A factory that cannot work stays registered: the user sees why its devices are missing.
            if (! factory->initialize (engine, message))
                context.error (message);
            else if (message.isNotEmpty())
                context.warning (message);
        }

        engine.deviceFactories.append (made.release(), false);
    }

    if (! factoryClasses.empty())
        engine.deviceFactories.changed();

    // An audio input or output that already has an identifier keeps it; only a missing one is
    // filled with the null device's.
    for (auto* audio : std::initializer_list<AudioDeviceConfiguration*> { &engine.configuration.audioInput, &engine.configuration.audioOutput })
        if (audio->deviceIdentifier.get() == nullptr)
            audio->deviceIdentifier.set (new StringDeviceIdentifier (NullAudioDeviceFactory::factoryName, NullAudioDeviceFactory::factoryName), true);

    updateDevices (context, engine, graphicsContext);
}

// Runs in two passes, first closing and removing devices that are no longer requested, then making
// the missing ones. The list's change is announced once at the end instead of for each device.
void RenderingService::updateDevices (zek::ExecutionContext& context, Engine& engine, graphics::GraphicsContext* graphicsContext)
{
    const auto requests = collectDeviceRequests (engine);
    bool changed = false;

    for (int i = 0; i < engine.devices.getNumElements();)
    {
        auto* device = engine.devices.getTypedElement (i);

        // Storage devices stay whether or not anything requests them.
        if (device == nullptr || dynamic_cast<StorageDeviceIdentifier*> (device->identifier.get()) != nullptr
             || isRequested (*device, requests))
        {
            ++i;
            continue;
        }

        const zek::ScopedExecutionSection deleting (context, "Deleting device " + device->getName());
        device->closeIfOpen();
        // The index is not advanced after a removal, since the next device moves into this place:
        // with A, B and C, dropping B at 1 puts C at 1, which is looked at next.
        engine.devices.removeAt (i, false);
        changed = true;
    }

    for (auto& request : requests)
    {
        // Devices made earlier in this loop are already in the list, so a second request for the
        // same device finds the first one's.
        if (engine.findDevice (request.identifier) != nullptr)
            continue;

        if (auto* factory = engine.findDeviceFactory (request.identifier->factory.get()); factory != nullptr && producesNullDevice (*factory))
            changed = true;
        else if (createDevice (context, engine, graphicsContext, *request.identifier, request.configuration) != nullptr)
            changed = true;
    }

    if (changed)
        engine.devices.changed();
}

Device* RenderingService::createDevice (zek::ExecutionContext& context, Engine& engine, graphics::GraphicsContext* graphicsContext,
                                        const DeviceIdentifier& identifier, DeviceConfiguration* configuration)
{
    const auto identifierText = identifier.toString();
    const zek::ScopedExecutionSection section (context, "Creating device " + identifierText);
    const auto factoryName = identifier.factory.get();

    if (factoryName.isEmpty())
    {
        context.error ("Cannot create device " + identifierText + ": unspecified factory");
        return nullptr;
    }

    auto* factory = engine.findDeviceFactory (factoryName);

    // Being found does not mean that a factory works, as one that failed to initialize is
    // registered too; the check of the created device covers that case.
    if (factory == nullptr)
    {
        context.error ("Devices of type " + factoryName + " are unavailable");
        return nullptr;
    }

    auto* device = factory->createDevice (identifier, graphicsContext);

    if (device == nullptr)
    {
        context.error ("Could not create device " + factory->getDeviceTypeName());
        return nullptr;
    }

    // A device must carry what it was made for, or the next reconciliation would not know it and
    // would make it again.
    if (device->identifier.get() == nullptr)
        device->identifier.set (dynamic_cast<DeviceIdentifier*> (identifier.clone (nullptr)), false);

    engine.devices.append (device, false);

    // The configuration keeps the device's settings: a first creation records them, every later
    // one gets them back.
    if (configuration != nullptr)
    {
        configuration->updateDevicePointer();

        if (configuration->needsDeviceVariablesSnapshot (*device))
            configuration->saveDeviceVariables (*device, true);

        // Also runs right after a first snapshot. It comes before the opening, so that the device
        // opens with its settings in place.
        configuration->loadDeviceVariables (*device);
    }

    device->openIfClosed();
    return device;
}

// Closes all devices before any is deleted, and shuts the factories down only when no device made
// by them is left. The factories themselves stay in the engine's list.
void RenderingService::destroyDevices (Engine& engine)
{
    for (int i = 0; i < engine.devices.getNumElements(); ++i)
        if (auto* device = engine.devices.getTypedElement (i))
            device->closeIfOpen();

    engine.devices.clear (true);

    for (int i = 0; i < engine.deviceFactories.getNumElements(); ++i)
        if (auto* factory = engine.deviceFactories.getTypedElement (i))
            factory->shutdown();
}

} // namespace palvo
