/*
 * Draws a rendered frame into the part of the engine's window 0 that a configured desktop
 * rectangle covers, and registers the device and its factory by class name. For each frame,
 * sendFrame checks that window 0 is the one being drawn, turns both desktop rectangles into a
 * viewport, draws, and restores the window's viewport. A check that fails ends the call before any
 * state is changed.
 */
#include "StandardVideoOutput/StandardVideoOutputDevice.h"

#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Context/NativeGraphicsContextManager.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"

#include <algorithm>
#include <limits>

namespace palvo
{

namespace
{
    // Pins a value beyond 32 bits to the nearest limit, where a plain cast would not keep it:
    // 2147483650 becomes 2147483647.
    juce::int32 clampToInt32 (juce::int64 value) noexcept
    {
        return (juce::int32) std::clamp<juce::int64> (value, std::numeric_limits<juce::int32>::min(),
                                                      std::numeric_limits<juce::int32>::max());
    }
}

//==============================================================================
StandardVideoOutputDevice::StandardVideoOutputDevice()
{
    position.setParent (this);
}

StandardVideoOutputDevice::~StandardVideoOutputDevice() = default;

bool StandardVideoOutputDevice::getViewportInWindow (const VideoOutputRectangle& output, const VideoOutputRectangle& window,
                                                     graphics::GraphicsRectangle& viewport)
{
    if (output.isEmpty() || window.isEmpty())
        return false;

    // Desktop y runs down, the viewport's up from the window's bottom edge.
    const auto left = (juce::int64) output.x - window.x;
    const auto top = (juce::int64) output.y - window.y;
    // With a window 720 high and an output 360 high at its top, top is 0 and bottom is 720 - (0 +
    // 360) = 360.
    const auto bottom = (juce::int64) window.height - (top + output.height);

    // Edges that only touch do not meet: in a window 200 wide, an output at left 200 is out, as is
    // one 40 wide at left -40.
    if (left >= window.width || left + output.width <= 0 || top >= window.height || top + output.height <= 0)
        return false;

    // The size is not cropped to the window: an output 40 wide at left -10 keeps its 40, so the
    // picture is cut off at the edge, not squeezed.
    viewport = { clampToInt32 (left), clampToInt32 (bottom), output.width, output.height };
    return true;
}

graphics::GraphicsWindow* StandardVideoOutputDevice::findCurrentMainWindow (graphics::GraphicsContext& context) const
{
    auto* engine = findEngine (*this);
    auto* window = engine != nullptr ? engine->graphicsWindows.getTypedElement (0) : nullptr;
    auto* manager = context.getNativeContextManager();

    // Without the test for a missing native context, a window that has none would match a thread
    // with no current context, null against null.
    if (window == nullptr || manager == nullptr || window->getNativeContext() == nullptr
         || manager->getThreadCurrentContext() != window->getNativeContext())
        return nullptr;

    return window;
}

void StandardVideoOutputDevice::sendFrame (GraphicsRenderer& renderer, Texture& texture)
{
    auto* context = renderer.getGraphicsContext();

    // A renderer drawing into a frame buffer draws no window.
    if (context == nullptr || renderer.getFrameBufferRenderer() != nullptr)
        return;

    auto* window = findCurrentMainWindow (*context);

    if (window == nullptr)
        return;

    const auto& bounds = window->configuration.bounds;
    const VideoOutputRectangle windowRectangle { bounds.position.x.getValue(), bounds.position.y.getValue(),
                                                 bounds.size.width.getValue(), bounds.size.height.getValue() };
    graphics::GraphicsRectangle viewport;

    if (! getViewportInWindow (getVideoOutputRectangle (this), windowRectangle, viewport))
        return;

    // The renderer takes its target size from the viewport; both go back to the window's after.
    const auto windowViewport = context->getViewport();
    context->setViewport (viewport);
    // The frame buffer is null already; the call makes the renderer take its target size again, so
    // it must follow setViewport.
    renderer.setFrameBufferRenderer (nullptr);
    renderer.renderTexture (&texture, 1.0);
    context->setViewport (windowViewport);
    renderer.setFrameBufferRenderer (nullptr);
}

PALVO_DEFINE_STATIC_CLASS (StandardVideoOutputDevice)

StandardVideoOutputDeviceClass::StandardVideoOutputDeviceClass()
    : CppClassOf ({ "VideoOutputDevice", false, {},
                    { ZEK_VARIABLE (StandardVideoOutputDevice, position, "PixelPoint", false) } })
{
}

//==============================================================================
juce::String StandardVideoOutputDeviceFactory::getDeviceTypeName() const
{
    return EngineConfiguration::standardVideoOutputFactoryName;
}

PALVO_DEFINE_STATIC_CLASS (StandardVideoOutputDeviceFactory)

StandardVideoOutputDeviceFactoryClass::StandardVideoOutputDeviceFactoryClass()
    : CppClassOf ({ "DeviceFactory", false,
                    { { "deviceClass", pluginClassNames::standardVideoOutputDevice },
                      { "deviceIdentifierClass", "StringDeviceIdentifier" },
                      { "producesNullDevice", "false" } },
                    {} })
{
}

//==============================================================================
StandardVideoOutputLibrary::StandardVideoOutputLibrary()
{
    // The factory's deviceClass attribute uses this same constant, so both names stay equal.
    addClass<StandardVideoOutputDeviceClass> (pluginClassNames::standardVideoOutputDevice);
    addClass<StandardVideoOutputDeviceFactoryClass> ("StandardVideoOutputDeviceFactory");
}

} // namespace palvo
