#pragma once

// For the tests that look at what the engine's output callback sends: a video output that draws each
// frame it is sent into a frame buffer of its own, which the test reads back, made by one of the
// engine's output configurations.

#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Type/RenderingParameters.h"

namespace palvo::enginetest
{

/** A width × height video output that draws each frame it is sent into `screen`, cleared to
    transparent black first, and counts them. */
class TestScreenOutput : public VideoOutputDevice
{
public:
    TestScreenOutput (int width, int height)
    {
        resolution.width.setValue (width, zek::Notify::no);
        resolution.height.setValue (height, zek::Notify::no);
    }

    bool handlesGammaConversion() const override    { return true; }

    void sendFrame (GraphicsRenderer&, Texture& texture) override
    {
        ++frames;

        if (! screen.beginRendering())
            return;

        screen.bindAndClear ({ 0.0f, 0.0f, 0.0f, 0.0f }, false);
        screen.getGraphicsRenderer()->renderTexture (&texture, 1.0);
        screen.endRendering (1);
    }

    FrameBufferRenderer screen;
    int frames = 0;
};

/** A new open screen of width × height, 8 bits at gamma, on context (its renderer drawing with
    resources), owned by engine's devices and made by the engine's additional video output
    configuration configurationName. */
inline TestScreenOutput& addTestScreen (Engine& engine, graphics::GraphicsContext& context, GraphicsStandardResources& resources,
                                        const juce::String& configurationName, int width, int height, double gamma)
{
    auto* screen = new TestScreenOutput (width, height);
    screen->setClass (VideoOutputDevice::getStaticClass());
    screen->identifier.set (new StringDeviceIdentifier ("Test Screen", configurationName), false);
    screen->initialized.setValue (true);
    screen->screen.initialize (&context, nullptr, "TestScreenOutput", false);
    RenderingParameters parameters;
    parameters.gammaValue.setValue (gamma);
    screen->screen.configure (parameters, { (float) width, (float) height }, true, false);
    screen->screen.getGraphicsRenderer()->setStandardResources (&resources);
    engine.devices.append (screen, false);

    auto* configuration = new VideoOutputDeviceConfiguration();
    configuration->name.set (configurationName);
    configuration->deviceIdentifier.set (new StringDeviceIdentifier ("Test Screen", configurationName), false);
    engine.configuration.additionalVideoOutputs.append (configuration, true);
    return *screen;
}

} // namespace palvo::enginetest
