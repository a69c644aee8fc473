/*
 * Keeps what the OpenGL layer shares on Linux: a native-context manager made on first request and
 * a pointer to the main window, each behind its own lock. Making the manager calls back into
 * getMainWindow, so managerLock is taken before windowLock and the opposite order could deadlock.
 * A window must be announced through windowCreated before the manager is made if the root context
 * is to be built on that window's connection.
 */
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"

#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"
#include "Graphics/OpenGL/native/X11GraphicsWindow.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Pedid/Vendor.h"

namespace graphics
{

// An option that is already enabled keeps its value. Otherwise the default is written into it: 8
// for an NVIDIA card when the host's current context is not used, 0 in the other cases.
LinuxGraphicsDevice::LinuxGraphicsDevice (zek::Option<zek::PositiveInteger>& option, bool useCurrent,
                                          const juce::String& card)
    : poolSizeOption (option), useCurrentContext (useCurrent), cardName (card)
{
    // Only NVIDIA's drivers gain from a pool of shared contexts; the system's version needs no test
    // here (every Linux the engine runs on has what the pool needs).
    if (! poolSizeOption.isEnabled())
        if (auto* value = poolSizeOption.getTypedValue())
            value->setValue (! useCurrentContext && pedid::isVendorNvidia (cardName) ? 8 : 0);
}

LinuxGraphicsDevice::~LinuxGraphicsDevice()
{
    const juce::ScopedLock lock (managerLock);
    manager.reset();
}

LinuxNativeGraphicsContextManager& LinuxGraphicsDevice::getNativeContextManager()
{
    const juce::ScopedLock lock (managerLock);

    if (manager == nullptr)
        manager = std::make_unique<LinuxNativeGraphicsContextManager> (*this);

    return *manager;
}

LinuxNativeGraphicsContextManager* LinuxGraphicsDevice::getNativeContextManagerIfCreated()
{
    const juce::ScopedLock lock (managerLock);
    return manager.get();
}

std::unique_ptr<X11GraphicsWindow> LinuxGraphicsDevice::createWindow()
{
    return std::make_unique<X11GraphicsWindow> (*this);
}

void LinuxGraphicsDevice::windowCreated (GlxWindowSurface& window)
{
    const juce::ScopedLock lock (windowLock);

    if (mainWindow == nullptr)
        mainWindow = &window;
}

void LinuxGraphicsDevice::windowDestroyed (GlxWindowSurface& window)
{
    const juce::ScopedLock lock (windowLock);

    // Only the main window clears the pointer. Windows still open are not promoted, so the role
    // stays empty until the next windowCreated.
    if (mainWindow == &window)
        mainWindow = nullptr;
}

GlxWindowSurface* LinuxGraphicsDevice::getMainWindow()
{
    const juce::ScopedLock lock (windowLock);
    return mainWindow;
}

std::unique_ptr<GLGraphicsContext> LinuxGraphicsDevice::createGraphicsContext (zek::ExecutionContext& executionContext,
                                                                           GraphicsContextConfiguration& configuration,
                                                                           GraphicsContextProperties& properties,
                                                                           const ShaderInterfaceDescription& shaderInterface)
{
    auto context = std::make_unique<GLGraphicsContext> (*this, configuration, properties, shaderInterface);

    // On failure the half-made context is destroyed on return and the caller gets null.
    if (! context->initialize (executionContext, cardName, configuration.enforceOSEnvironment.getValue()))
        return {};

    return context;
}

int LinuxGraphicsDevice::getPoolSize() const
{
    auto* value = poolSizeOption.getTypedValue();
    // A missing value counts as 0 and a negative one is raised to 0, since the manager sizes its
    // pool with this number.
    return value != nullptr ? juce::jmax (0, (int) value->getValue()) : 0;
}

} // namespace graphics
