// The window's video output on a real window (GLX on the virtual X server the tests run under,
// llvmpipe): made by its factory for an engine, it draws each frame over its rectangle of the
// engine's window 0, the frame's top row at the top, and nowhere else.

#include "StandardVideoOutput/StandardVideoOutputDevice.h"

#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/OpenGL/ShaderEngine.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"
#include "Graphics/OpenGL/native/X11GraphicsWindow.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Graphics/Type/GraphicsContextProperties.h"
#include "PalvoSDK/Engine/Device/DeviceIdentifier.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Type/RenderingParameters.h"
#include "Zek/Core/ExecutionContext.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <limits>
#include <optional>

namespace palvo
{
namespace
{

using Pixel = std::array<int, 3>;

constexpr Pixel orange { 255, 128, 0 }, blue { 0, 0, 128 }, black { 0, 0, 0 };

/** The SDK with the plug-in's library, as the engine program has it once its plug-ins loaded. */
class StandardVideoOutputModelTest : public test::SdkObjectModelTest
{
protected:
    StandardVideoOutputModelTest()
    {
        DynamicallyLinkedPluginLibrary::addStaticPlugin (*zek::TopLevelLibrary::getInstance(),
                                                         [] { return std::make_unique<StandardVideoOutputLibrary>(); });
    }

    ~StandardVideoOutputModelTest() override
    {
        DynamicallyLinkedPluginLibrary::unloadPlugins (*zek::TopLevelLibrary::getInstance());
    }
};

/** A window of the engine at windowBounds on the X server, its context current, a graphics context
    on it that draws as the engine's, and a rendering service current on the thread with standard
    resources; the engine has the window as its window 0 and one output made by the plug-in's factory. */
class StandardVideoOutputWindowTest : public StandardVideoOutputModelTest
{
protected:
    static constexpr VideoOutputRectangle windowBounds { 100, 60, 200, 120 };

    void SetUp() override
    {
        auto made = makeWindow();
        ASSERT_TRUE (made->isCreated() && made->getNativeContext() != nullptr)
            << "no GLX window (DISPLAY=" << juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}) << "): " << report.getText();
        window = made.get();
        engine->graphicsWindows.append (made.release(), true);

        scope.emplace (device.getNativeContextManager(), window->getNativeContext());
        ASSERT_TRUE (scope->hasSucceeded());
        context = std::make_unique<graphics::GLGraphicsContext> (device, configuration, properties, makeEngineShaderInterface());
        programs = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("StandardVideoOutput-" + juce::Uuid().toString());
        context->getShaderEngine().setProgramFolder (programs.getChildFile ("programs"));
        context->getShaderEngine().setDumpFolder (programs);
        ASSERT_TRUE (context->initialize (report, "Test Board", false)) << report.getText();
        ASSERT_TRUE (resources.initialize (*context));

        service.standardResources.set (&resources, false);
        onService.emplace (&service);

        madeFactory.reset (dynamic_cast<DeviceFactory*> (zek::findClass ("StandardVideoOutputDeviceFactory")->createObject()));
        ASSERT_NE (madeFactory, nullptr);
        output = dynamic_cast<StandardVideoOutputDevice*> (madeFactory->createDevice (StringDeviceIdentifier ("Standard Video Output", "Main"),
                                                                                       context.get()));
        ASSERT_NE (output, nullptr);
        engine->devices.append (output, true);
        output->openIfClosed();
    }

    void TearDown() override
    {
        content.reset();
        renderer.reset();

        if (output != nullptr)
            output->closeIfOpen();

        engine->devices.clear (true);
        onService.reset();
        service.standardResources.release();

        if (context != nullptr)
            resources.release (*context);

        context.reset();
        scope.reset();

        if (window != nullptr)
            window->destroyIfCreated (&report);

        engine->graphicsWindows.clear (true);
        engine.reset();
        programs.deleteRecursively();
    }

    /** A new window of the device at windowBounds, its output on, created on the X server. */
    std::unique_ptr<graphics::X11GraphicsWindow> makeWindow()
    {
        auto made = device.createWindow();
        auto& bounds = made->configuration.bounds;
        bounds.position.x.setValue (windowBounds.x);
        bounds.position.y.setValue (windowBounds.y);
        bounds.size.width.setValue (windowBounds.width);
        bounds.size.height.setValue (windowBounds.height);
        made->configuration.enableOutput.setValue (true);
        made->ensureCreated (&report);
        return made;
    }

    /** Sets the output's rectangle on the desktop. */
    void placeOutput (const VideoOutputRectangle& r)
    {
        output->position.x.setValue (r.x);
        output->position.y.setValue (r.y);
        output->resolution.setSize (r.width, r.height);
    }

    /** A width × height picture, orange over its top half and dark blue below. */
    Texture& makeContent (int width, int height)
    {
        content = std::make_unique<FrameBufferRenderer>();
        content->initialize (context.get(), nullptr, "StandardVideoOutputContent", false);
        // Rendered at gamma 2.2, as the engine renders what it sends to its outputs.
        RenderingParameters parameters;
        parameters.gammaValue.setValue (2.2);
        content->configure (parameters, { (float) width, (float) height }, true, false);
        auto& drawing = *content->getGraphicsRenderer();
        drawing.setStandardResources (&resources);
        EXPECT_TRUE (content->beginRendering());
        content->bindAndClear ({ 0.0f, 0.0f, 128.0f / 255.0f, 1.0f }, false);

        // Window coordinates run from the top left, y down: the quad's upper half.
        drawing.pushWindowMatrix (glm::scale (glm::mat4 (1.0f), glm::vec3 (1.0f, 0.5f, 1.0f)));

        if (drawing.beginDrawWithColor ({ 1.0f, 128.0f / 255.0f, 0.0f, 1.0f }))
        {
            drawing.drawQuad();
            drawing.endDraw();
        }

        drawing.popWindowMatrix();
        auto* texture = content->endRenderingAndGetTextures (1);
        EXPECT_NE (texture, nullptr);
        return *texture;
    }

    /** One frame of the window as the engine draws it: black, then the output sends the content. */
    void drawFrame (Texture& picture, int width, int height)
    {
        context->resetRenderState();
        context->setViewport ({ 0, 0, windowBounds.width, windowBounds.height });
        context->clearColor ({ 0.0f, 0.0f, 0.0f, 1.0f });

        if (renderer == nullptr)
            renderer = ConcreteGraphicsRenderer::create (*context, false);

        // The engine's outputs get their content at the output's own gamma: no conversion pass.
        renderer->setRenderingGamma (graphics::GammaValue (2.2));

        output->outputFrame (*renderer, &picture, (float) width, (float) height);
        context->finish();
    }

    /** The colour of the window's back buffer at a point of the desktop. */
    Pixel readDesktopPixel (int x, int y)
    {
        auto& gl = window->getNativeContext()->getFunctionTable().gl();
        gl.BindFramebuffer (GL_READ_FRAMEBUFFER, 0);
        gl.ReadBuffer (GL_BACK);
        std::array<juce::uint8, 4> rgba {};
        gl.ReadPixels (x - windowBounds.x, windowBounds.height - 1 - (y - windowBounds.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return { rgba[0], rgba[1], rgba[2] };
    }

    static bool isNear (const Pixel& a, const Pixel& b)
    {
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs (a[i] - b[i]) > 2)
                return false;

        return true;
    }

    static std::string text (const Pixel& p)
    {
        return std::to_string (p[0]) + " " + std::to_string (p[1]) + " " + std::to_string (p[2]);
    }

    zek::ToStringExecutionContext report;
    graphics::GraphicsContextConfiguration configuration;
    graphics::GraphicsContextProperties properties;
    graphics::LinuxGraphicsDevice device { configuration.customOffscreenContextPoolSize, false, "Test Board" };
    std::unique_ptr<RenderingEngine> engine = std::make_unique<RenderingEngine>();
    graphics::X11GraphicsWindow* window = nullptr;
    std::optional<graphics::NativeGraphicsContextScope> scope;
    std::unique_ptr<graphics::GLGraphicsContext> context;
    juce::File programs;
    GraphicsStandardResources resources;
    RenderingService service;
    std::optional<zek::Service::ScopedCurrent> onService;
    std::unique_ptr<DeviceFactory> madeFactory;
    StandardVideoOutputDevice* output = nullptr;
    std::unique_ptr<FrameBufferRenderer> content;
    std::unique_ptr<ConcreteGraphicsRenderer> renderer;
};

//==============================================================================
TEST_F (StandardVideoOutputModelTest, TheFactoryIsNamedAsTheEngineLooksForItAndMakesOneOutputPerIdentifier)
{
    auto* factoryClass = zek::findClass ("StandardVideoOutputDeviceFactory");
    ASSERT_NE (factoryClass, nullptr);
    std::unique_ptr<DeviceFactory> factory (dynamic_cast<DeviceFactory*> (factoryClass->createObject()));
    ASSERT_NE (factory, nullptr);
    EXPECT_EQ (factory->getDeviceTypeName(), EngineConfiguration::standardVideoOutputFactoryName);
    EXPECT_TRUE (factory->isNamed ("Standard Video Output"));
    EXPECT_FALSE (factory->enumeratesDevices());

    // A new identifier for a configuration names the factory; each identifier gets a device of its own.
    std::unique_ptr<DeviceIdentifier> identifier (factory->createIdentifier (nullptr));
    ASSERT_NE (dynamic_cast<StringDeviceIdentifier*> (identifier.get()), nullptr);
    EXPECT_EQ (identifier->factory.get(), "Standard Video Output");

    std::unique_ptr<Device> main (factory->createDevice (StringDeviceIdentifier ("Standard Video Output", "Main"), nullptr));
    std::unique_ptr<Device> side (factory->createDevice (StringDeviceIdentifier ("Standard Video Output", "Side"), nullptr));
    ASSERT_NE (dynamic_cast<StandardVideoOutputDevice*> (main.get()), nullptr);
    ASSERT_NE (dynamic_cast<StandardVideoOutputDevice*> (side.get()), nullptr);
    EXPECT_EQ (main->getClassName(), pluginClassNames::standardVideoOutputDevice);
    EXPECT_EQ (main->identifier->toString(), "Main");
    EXPECT_EQ (side->identifier->toString(), "Side");

    // Its rectangle is what the engine spans window 0 over: `position` and the inherited `resolution`.
    auto& standard = static_cast<StandardVideoOutputDevice&> (*main);
    standard.position.x.setValue (40);
    standard.position.y.setValue (-30);
    standard.resolution.setSize (320, 200);
    const auto r = getVideoOutputRectangle (main.get());
    EXPECT_EQ (juce::String (r.x) + " " + juce::String (r.y) + " " + juce::String (r.width) + " " + juce::String (r.height), "40 -30 320 200");
}

TEST (StandardVideoOutputDevice, AnOutputsViewportIsItsPlaceInTheWindowFromTheWindowsBottomEdge)
{
    constexpr auto maxInt = std::numeric_limits<int>::max();
    constexpr auto minInt = std::numeric_limits<int>::min();
    const struct { const char* name; VideoOutputRectangle output, window; const char* viewport; } cases[] = {
        { "the whole window",              { 0, 0, 1280, 720 },     { 0, 0, 1280, 720 },      "0 0 1280 720" },
        { "top left quarter",              { 0, 0, 640, 360 },      { 0, 0, 1280, 720 },      "0 360 640 360" },
        { "right of a window that moved",  { 1960, 30, 100, 50 },   { 1920, 0, 200, 100 },    "40 20 100 50" },
        { "over the left edge",            { -10, 0, 40, 100 },     { 0, 0, 200, 100 },       "-10 0 40 100" },
        { "below the window",              { 0, 100, 40, 10 },      { 0, 0, 200, 100 },       nullptr },
        { "right of the window",           { 200, 0, 40, 10 },      { 0, 0, 200, 100 },       nullptr },
        { "above, touching",               { 0, -10, 40, 10 },      { 0, 0, 200, 100 },       nullptr },
        { "no width",                      { 0, 0, 0, 10 },         { 0, 0, 200, 100 },       nullptr },
        { "a window of no height",         { 0, 0, 10, 10 },        { 0, 0, 200, 0 },         nullptr },
        { "far off, never wrapping",       { maxInt - 5, 0, 100, 10 }, { minInt, 0, maxInt, 100 }, nullptr },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        graphics::GraphicsRectangle v;
        const auto meets = StandardVideoOutputDevice::getViewportInWindow (c.output, c.window, v);
        EXPECT_EQ (meets, c.viewport != nullptr);

        if (meets && c.viewport != nullptr)
            EXPECT_EQ (juce::String (v.x) + " " + juce::String (v.y) + " " + juce::String (v.width) + " " + juce::String (v.height),
                       c.viewport);
    }
}

TEST_F (StandardVideoOutputWindowTest, AFrameCoversTheOutputsRectangleOfWindowZeroTopRowAtTheTop)
{
    // Inside the window, and hanging over its left edge: the window shows what lies in it.
    const struct { const char* name; VideoOutputRectangle output; } cases[] = {
        { "inside", { 120, 70, 64, 32 } },
        { "over the left edge", { 90, 140, 64, 32 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        placeOutput (c.output);
        auto& picture = makeContent (64, 32);
        drawFrame (picture, 64, 32);

        const auto& o = c.output;
        const auto left = std::max (o.x, windowBounds.x);
        const struct { int x, y; Pixel expected; } points[] = {
            { left + 1, o.y + 1, orange },              // top row, top left
            { o.x + o.width - 2, o.y + 1, orange },     // top row, top right
            // The renderer's texture draw softens the one row on either side of the halves' edge.
            { left + 1, o.y + 14, orange },             // the upper half's end
            { left + 1, o.y + 17, blue },               // the lower half's start
            { o.x + o.width - 2, o.y + o.height - 1, blue }, // bottom row
            { left + 1, o.y - 1, black },               // above
            { left + 1, o.y + o.height, black },        // below
            { o.x + o.width, o.y + 1, black },          // right
        };

        for (auto& p : points)
        {
            const auto got = readDesktopPixel (p.x, p.y);
            EXPECT_TRUE (isNear (got, p.expected)) << "(" << p.x << ", " << p.y << ") " << text (got) << ", expected " << text (p.expected);
        }

        if (o.x > windowBounds.x)
            EXPECT_TRUE (isNear (readDesktopPixel (o.x - 1, o.y + 1), black)) << "left";
    }
}

TEST_F (StandardVideoOutputWindowTest, ItDrawsNothingOutsideWindowZeroOrIntoAFrameBuffer)
{
    placeOutput ({ 100, 60, 200, 120 });
    auto& picture = makeContent (200, 120);

    // Another window of the same place comes first: the one drawn now is not the output's.
    {
        auto* other = makeWindow().release();
        ASSERT_TRUE (other->isCreated() && other->getNativeContext() != nullptr) << report.getText();
        engine->graphicsWindows.insert (0, other, true);
        {
            const graphics::NativeGraphicsContextScope drawing (device.getNativeContextManager(), window->getNativeContext());
            ASSERT_TRUE (drawing.hasSucceeded());
            drawFrame (picture, 200, 120);
            EXPECT_TRUE (isNear (readDesktopPixel (150, 70), black)) << text (readDesktopPixel (150, 70));
        }
        other->destroyIfCreated (&report);
        engine->graphicsWindows.removeAt (0, true);
    }

    // A renderer drawing into a frame buffer: no window.
    FrameBufferRenderer elsewhere;
    elsewhere.initialize (context.get(), nullptr, "Elsewhere", false);
    RenderingParameters parameters;
    elsewhere.configure (parameters, { 8.0f, 8.0f }, true, false);
    renderer = ConcreteGraphicsRenderer::create (*context, false);
    renderer->setFrameBufferRenderer (&elsewhere);
    drawFrame (picture, 200, 120);
    renderer->setFrameBufferRenderer (nullptr);
    EXPECT_TRUE (isNear (readDesktopPixel (150, 70), black)) << text (readDesktopPixel (150, 70));

    // Window 0 again: the frame shows.
    drawFrame (picture, 200, 120);
    EXPECT_TRUE (isNear (readDesktopPixel (150, 70), orange)) << text (readDesktopPixel (150, 70));
    EXPECT_TRUE (isNear (readDesktopPixel (150, 170), blue)) << text (readDesktopPixel (150, 170));
}

} // namespace
} // namespace palvo
