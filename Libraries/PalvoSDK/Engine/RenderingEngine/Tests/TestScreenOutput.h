#pragma once

// For the tests that look at what the engine's output callback sends: a video output that draws each
// frame it is sent into a frame buffer of its own, which the test reads back, made by one of the
// engine's output configurations; and a fixture with an engine and a window on llvmpipe.

#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Type/RenderingParameters.h"
#include "Graphics/Output/GraphicsWindow.h"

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

/** An engine in the engine space of a rendering service current on the thread, whose graphics
    context is the test's (EGL surfaceless), with one window that stands for the window the output
    callback draws; the spaces are emptied at tear-down. */
class EngineOutputGpuTest : public layertest::LayerGpuTest
{
protected:
    void SetUp() override
    {
        LayerGpuTest::SetUp();
        makeRenderingServiceCurrent();
        service->graphicsContext.set (gpu->context.get(), false);
        engine = new Engine();
        service->engineSpace.setRootObject (engine, true);
        window = new graphics::GraphicsWindow();
        engine->graphicsWindows.append (window, true);
    }

    void TearDown() override
    {
        if (service != nullptr)
        {
            service->dataSpace.clear();
            service->engineSpace.clear();
            service->graphicsContext.release();
        }

        LayerGpuTest::TearDown();
    }

    /** Steps the engine's frame number and updates the registered elements, as the engine's frame
        does before it renders its outputs. */
    void runEngineFrame()
    {
        auto& frame = engine->renderingContext.frameInformation;
        frame.number.setValue (frame.number.getValue() + 1);
        engine->renderingContext.updateElements();
    }

    Engine* engine = nullptr;
    graphics::GraphicsWindow* window = nullptr;
};

} // namespace palvo::enginetest
