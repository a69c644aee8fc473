#pragma once

#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"
#include "Zek/Standard/PixelPoint.h"

namespace graphics
{
struct GraphicsRectangle;
}

namespace palvo
{

//==============================================================================
/**
    A video output shown in the engine's main window: the window stands in for the screens a video
    card would drive. Its declared variable, after those of VideoOutputDevice: `position`
    (PixelPoint, 0 0), the desktop pixel where its top-left corner lies; with the inherited
    `resolution` it makes the output's rectangle, which the engine spans window 0 over (with every
    other such output).

    sendFrame draws the fitted frame over that rectangle of window 0, the frame's top row at the top,
    where the window's desktop rectangle says the output lies; it draws only while window 0's native
    context is current (the engine draws each of its windows in turn, and this output belongs to the
    first), and nothing while the renderer draws into a frame buffer.

    Rendering thread, like every video output.
*/
class StandardVideoOutputDevice : public VideoOutputDevice
{
public:
    StandardVideoOutputDevice();
    ~StandardVideoOutputDevice() override;

    zek::PixelPoint position;

    /** Draws texture over the output's rectangle of window 0 (see the class). */
    void sendFrame (GraphicsRenderer& renderer, Texture& texture) override;

    /** The viewport (origin at the bottom left, as the graphics context takes it) of an output at
        output (desktop pixels, y down) in a window at window; false when they do not meet, or a side
        is empty. Far-off rectangles are computed wide and never wrap. */
    static bool getViewportInWindow (const VideoOutputRectangle& output, const VideoOutputRectangle& window,
                                     graphics::GraphicsRectangle& viewport);

    static zek::Class* getStaticClass() noexcept;

private:
    /** Window 0 of the engine this output works for, when its native context is the current one. */
    graphics::GraphicsWindow* findCurrentMainWindow (graphics::GraphicsContext& context) const;
};

//==============================================================================
/**
    The factory "Standard Video Output": one StandardVideoOutputDevice per identifier asked for
    (class attribute "deviceIdentifierClass" StringDeviceIdentifier; its `value` tells outputs
    apart). It lists no devices: outputs exist as configured.
*/
class StandardVideoOutputDeviceFactory : public DeviceFactory
{
public:
    /** EngineConfiguration::standardVideoOutputFactoryName. */
    juce::String getDeviceTypeName() const override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    The plug-in's class library, "StandardVideoOutput": the device and its factory, registered as
    "StandardVideoOutputDevice" and "StandardVideoOutputDeviceFactory". The module's entry point makes
    it; a program that links the classes adds it with DynamicallyLinkedPluginLibrary::addStaticPlugin.
*/
class StandardVideoOutputLibrary : public PluginLibrary
{
public:
    StandardVideoOutputLibrary();

    static constexpr const char* libraryName = "StandardVideoOutput";
    juce::String getLibraryName() const override    { return libraryName; }
};

//==============================================================================
/** The meta-class "StandardVideoOutputDevice" (base "VideoOutputDevice", variable position). */
class StandardVideoOutputDeviceClass : public zek::CppClassOf<StandardVideoOutputDevice, StandardVideoOutputDeviceClass>
{ public: StandardVideoOutputDeviceClass(); };

/** The meta-class "StandardVideoOutputDeviceFactory" (base "DeviceFactory"; class attributes
    deviceClass StandardVideoOutputDevice, deviceIdentifierClass StringDeviceIdentifier). */
class StandardVideoOutputDeviceFactoryClass : public zek::CppClassOf<StandardVideoOutputDeviceFactory, StandardVideoOutputDeviceFactoryClass>
{ public: StandardVideoOutputDeviceFactoryClass(); };

} // namespace palvo
