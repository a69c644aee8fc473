#pragma once

#include "Zek/Atomic/Integer.h"
#include "Zek/Container/ObjectOption.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace zek
{
class ExecutionContext;
}

namespace graphics
{

class GLGraphicsContext;
class GlxWindowSurface;
class GraphicsContextConfiguration;
class GraphicsContextProperties;
class LinuxNativeGraphicsContextManager;
class X11GraphicsWindow;
struct ShaderInterfaceDescription;

//==============================================================================
/**
    The graphics device of the engine's rendering service on Linux: it holds the configuration's
    off-screen pool size, whether the host made a context current for it, the chosen card's name,
    the main output window, and lazily one native-context manager.

    The manager uses GLX on the main window's connection and configuration once there has been a
    main window (the contexts stay there when it goes), the host's current context when useCurrentContext is set, else EGL surfaceless.

    Any thread; the window and the manager are each guarded by a lock of their own.
*/
class LinuxGraphicsDevice
{
public:
    /** Stores them. When poolSizeOption is not enabled, sets its value (notifying) to 8 for a device
        of its own (useCurrentContext false) on a card whose name is NVIDIA's, else to 0; an enabled
        option keeps its value. The option is not owned and must outlive the device. */
    LinuxGraphicsDevice (zek::Option<zek::PositiveInteger>& poolSizeOption, bool useCurrentContext,
                         const juce::String& cardName);
    /** Destroys the manager, which releases every context it made. */
    ~LinuxGraphicsDevice();

    /** The manager, made (and initialised) on the first call. */
    LinuxNativeGraphicsContextManager& getNativeContextManager();
    /** The manager when it exists; null before the first getNativeContextManager. */
    LinuxNativeGraphicsContextManager* getNativeContextManagerIfCreated();

    /** A new output window bound to this device, not created yet: the caller fills its configuration,
        then creates it (ensureCreated or renderFrame). The device must outlive it. */
    std::unique_ptr<X11GraphicsWindow> createWindow();

    /** A window of this device now exists: it becomes the main window when there is none. The window
        is not owned; it calls windowDestroyed before it goes. */
    void windowCreated (GlxWindowSurface& window);
    /** Forgets window when it is the main window. */
    void windowDestroyed (GlxWindowSurface& window);
    GlxWindowSurface* getMainWindow();

    /** A new graphics context of this device, initialised with executionContext, the device's card name
        and the configuration's enforceOSEnvironment; null (nothing left behind) when it cannot start.
        Owned by the caller; configuration and properties must outlive it. */
    std::unique_ptr<GLGraphicsContext> createGraphicsContext (zek::ExecutionContext& executionContext,
                                                              GraphicsContextConfiguration& configuration,
                                                              GraphicsContextProperties& properties,
                                                              const ShaderInterfaceDescription& shaderInterface);

    zek::Option<zek::PositiveInteger>& getPoolSizeOption() const noexcept   { return poolSizeOption; }
    /** The option's value, whether or not it is enabled (0 when it has none). */
    int getPoolSize() const;
    bool usesCurrentContext() const noexcept                                { return useCurrentContext; }
    const juce::String& getCardName() const noexcept                        { return cardName; }

private:
    zek::Option<zek::PositiveInteger>& poolSizeOption;
    const bool useCurrentContext;
    const juce::String cardName;
    juce::CriticalSection windowLock;
    GlxWindowSurface* mainWindow = nullptr;
    juce::CriticalSection managerLock;
    std::unique_ptr<LinuxNativeGraphicsContextManager> manager;

    JUCE_DECLARE_NON_COPYABLE (LinuxGraphicsDevice)
};

} // namespace graphics
