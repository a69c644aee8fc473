// The engine's frame with the example show Resources/Examples/Stage on a real output window: one
// 1280 x 720 GLX window (llvmpipe under xvfb-run), unpaced (swap interval 0), that the engine has
// as its window 0, configured by the example's engine configuration (the window's output "Main")
// and showing Stage.project as the session's project. An engine frame is the rendering engine's
// update (devices, windows, the project's pre-pass, pipeline and master scene) followed by the
// window's frame (the project callback: the map rendered and sent to "Main", which draws it over
// the window) and the swap. The reference is a plain GL frame that draws the same picture the
// shortest way: the map's two quads into a frame buffer, then that texture over the window, and
// the swap. Both run alternately in runs of frames; "ratio" is the median engine frame over the
// median plain frame. The engine's network server does not run (its cost is EngineFrameBenchmark's).

#include "BenchmarkGlProgram.h"
#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"
#include "Graphics/OpenGL/native/X11GraphicsWindow.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Project/Project.h"
#include "StandardVideoOutput/StandardVideoOutputDevice.h"
#include "Zek/Application/Program.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

constexpr int stageWidth = 1280, stageHeight = 720;
constexpr int stageFramesPerRun = 20;

double stageSecondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

/** The median time of one frame over a run of count frames, and the run's time. */
struct StageRun
{
    double median = 0.0, total = 0.0;
};

template <typename Frame>
StageRun timeStageFrames (int count, Frame&& frame)
{
    std::vector<double> samples;
    const auto runStart = std::chrono::steady_clock::now();

    for (int i = 0; i < count; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        frame();
        samples.push_back (stageSecondsSince (start));
    }

    return { zek::benchmarks::median (samples), stageSecondsSince (runStart) };
}

//==============================================================================
const char* const plainVertexSource = R"(#version 330 core
layout (location = 0) in vec2 corner;
uniform vec4 rectangle;
out vec2 uv;
void main()
{
    uv = corner;
    gl_Position = vec4 (mix (rectangle.xy, rectangle.zw, corner), 0.0, 1.0);
}
)";

const char* const plainColourSource = R"(#version 330 core
uniform vec4 colour;
out vec4 result;
void main()
{
    result = colour;
}
)";

const char* const plainTextureSource = R"(#version 330 core
in vec2 uv;
uniform sampler2D image;
out vec4 result;
void main()
{
    result = texture (image, uv);
}
)";

/** The plain GL frame: the two quads of the example into a 1280 x 720 frame buffer, the blue one over
    all of it and the orange one over its top-left quarter, then that texture over the window. It
    leaves nothing bound and the context's state cache forgotten, so that the engine's frames that
    follow find the context as they expect. */
class PlainStageFrame
{
public:
    explicit PlainStageFrame (graphics::GLFunctionTable& functions) : table (functions)
    {
        auto& gl = table.gl();
        colourProgram = zek::benchmarks::linkGlProgram (gl, plainVertexSource, plainColourSource);
        textureProgram = zek::benchmarks::linkGlProgram (gl, plainVertexSource, plainTextureSource);

        const float corners[] = { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f };
        gl.GenVertexArrays (1, &vertexArray);
        gl.BindVertexArray (vertexArray);
        gl.GenBuffers (1, &vertexBuffer);
        gl.BindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
        gl.BufferData (GL_ARRAY_BUFFER, sizeof (corners), corners, GL_STATIC_DRAW);
        gl.EnableVertexAttribArray (0);
        gl.VertexAttribPointer (0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

        gl.GenTextures (1, &texture);
        gl.BindTexture (GL_TEXTURE_2D, texture);
        gl.TexImage2D (GL_TEXTURE_2D, 0, GL_RGBA8, stageWidth, stageHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.TexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.GenFramebuffers (1, &frameBuffer);
        gl.BindFramebuffer (GL_FRAMEBUFFER, frameBuffer);
        gl.FramebufferTexture2D (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        complete = gl.CheckFramebufferStatus (GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        unbind();
    }

    ~PlainStageFrame()
    {
        auto& gl = table.gl();
        gl.DeleteFramebuffers (1, &frameBuffer);
        gl.DeleteTextures (1, &texture);
        gl.DeleteBuffers (1, &vertexBuffer);
        gl.DeleteVertexArrays (1, &vertexArray);
        gl.DeleteProgram (colourProgram);
        gl.DeleteProgram (textureProgram);
        table.resetCache();
    }

    bool isReady() const noexcept       { return complete && colourProgram != 0 && textureProgram != 0; }

    /** One frame drawn into the window's back buffer (not swapped). */
    void draw()
    {
        auto& gl = table.gl();
        zek::benchmarks::setPlainGlDrawState (gl);
        gl.BindVertexArray (vertexArray);

        // The map: its top row is drawn at the top of the texture (y up in normalised coordinates).
        gl.BindFramebuffer (GL_FRAMEBUFFER, frameBuffer);
        gl.Viewport (0, 0, stageWidth, stageHeight);
        gl.ClearColor (0.0f, 0.0f, 0.0f, 0.0f);
        gl.Clear (GL_COLOR_BUFFER_BIT);
        gl.UseProgram (colourProgram);
        quad (colourProgram, { -1.0f, -1.0f, 1.0f, 1.0f }, { 0.0f, 0.0f, 128 / 255.0f, 1.0f });
        quad (colourProgram, { -1.0f, 0.0f, 0.0f, 1.0f }, { 1.0f, 128 / 255.0f, 0.0f, 1.0f });

        // The window: black, then the map over all of it.
        gl.BindFramebuffer (GL_FRAMEBUFFER, 0);
        gl.Viewport (0, 0, stageWidth, stageHeight);
        gl.ClearColor (0.0f, 0.0f, 0.0f, 1.0f);
        gl.Clear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.UseProgram (textureProgram);
        gl.ActiveTexture (GL_TEXTURE0);
        gl.BindSampler (0, 0);
        gl.BindTexture (GL_TEXTURE_2D, texture);
        gl.Uniform1i (gl.GetUniformLocation (textureProgram, "image"), 0);
        quad (textureProgram, { -1.0f, -1.0f, 1.0f, 1.0f }, {});
        unbind();
    }

private:
    graphics::GLFunctionTable& table;
    GLuint colourProgram = 0, textureProgram = 0, vertexArray = 0, vertexBuffer = 0, texture = 0, frameBuffer = 0;
    bool complete = false;

    void quad (GLuint program, const std::array<float, 4>& rectangle, const std::array<float, 4>& colour)
    {
        auto& gl = table.gl();
        gl.Uniform4f (gl.GetUniformLocation (program, "rectangle"), rectangle[0], rectangle[1], rectangle[2], rectangle[3]);

        if (program == colourProgram)
            gl.Uniform4f (gl.GetUniformLocation (program, "colour"), colour[0], colour[1], colour[2], colour[3]);

        gl.DrawArrays (GL_TRIANGLE_STRIP, 0, 4);
    }

    void unbind()
    {
        auto& gl = table.gl();
        gl.BindTexture (GL_TEXTURE_2D, 0);
        gl.BindFramebuffer (GL_FRAMEBUFFER, 0);
        gl.BindVertexArray (0);
        gl.BindBuffer (GL_ARRAY_BUFFER, 0);
        gl.UseProgram (0);
        table.resetCache();
    }
};

//==============================================================================
/** The example show on an engine: the program (whose version opens the project and through which
    its references resolve), a rendering service current on this thread holding the engine and a
    data root, the output window as the engine's window 0 with its context current and the graphics
    context on it, the example's engine configuration with its output made by the window output's
    factory, and the session's project Stage.project, loaded and shown. */
struct StageOnAWindow
{
    StageOnAWindow()
    {
        program.softwareVersion.set ("Palvo", "9.1", 9, 1, 8, {});
        engine = new palvo::RenderingEngine();
        service.engineSpace.setRootObject (engine, true);
        dataRoot = new palvo::DataRootDirectory();
        service.dataSpace.setRootObject (dataRoot, true);

        const juce::File example (PALVO_STAGE_EXAMPLE_FOLDER);

        if (! zek::loadObjectFromFile (engine->configuration, report, example.getChildFile ("configs/Engine_9_1_8.configuration")))
        {
            problem = "the example's engine configuration did not load";
            return;
        }

        std::unique_ptr<graphics::X11GraphicsWindow> made (device.createWindow());
        engine->configuration.graphicsWindows.getTypedElement (0)->copyTo (made->configuration);
        made->configuration.bounds.size.width.setValue (stageWidth);
        made->configuration.bounds.size.height.setValue (stageHeight);
        made->ensureCreated (&report);

        if (! made->isCreated() || made->getNativeContext() == nullptr)
        {
            problem = "no GLX output window: " + report.getText();
            return;
        }

        window = made.get();
        engine->graphicsWindows.append (made.release(), true);
        native = window->getNativeContext();
        scope = std::make_unique<graphics::NativeGraphicsContextScope> (device.getNativeContextManager(), native);

        if (! scope->hasSucceeded())
        {
            problem = "the window's context could not be made current";
            return;
        }

        native->setSwapInterval (0);
        // Made as the rendering service makes it: initialised, its programs following the engine's
        // shader interface.
        context = device.createGraphicsContext (report, configuration, properties, palvo::makeEngineShaderInterface());

        if (context == nullptr)
        {
            problem = "no graphics context: " + report.getText();
            return;
        }

        service.graphicsContext.set (context.get(), false);

        // The engine's standard resources, which its renderers draw with, as the rendering service
        // makes them once its context exists.
        auto* resources = new palvo::GraphicsStandardResources();
        service.standardResources.set (resources, true);

        if (! resources->initialize (*context))
        {
            problem = "the standard graphics resources could not be made";
            return;
        }

        palvo::RenderingService::initializeDevices (report, *engine, context.get());

        // The session's project, brought in as the engine brings in the project it is started with.
        auto* session = new palvo::Session();
        dataRoot->session.set (session, true);
        session->projectFile.setPath (example.getChildFile ("Stage.project").getFullPathName());
        dataRoot->bringSessionProjectIn();
        auto* document = dynamic_cast<palvo::Document*> (session->projectFile.getFile (true));
        project = document != nullptr ? dynamic_cast<palvo::Project*> (document->getContent()) : nullptr;

        if (project == nullptr)
            problem = "Stage.project did not open: " + report.getText();
    }

    ~StageOnAWindow()
    {
        plain.reset();
        service.dataSpace.clear();

        if (window != nullptr)
            window->destroyIfCreated (&report);

        engine = nullptr;
        service.engineSpace.clear();
        if (auto* resources = dynamic_cast<palvo::GraphicsStandardResources*> (service.standardResources.get()))
            resources->release (*context);

        service.standardResources.set (nullptr, true);
        service.graphicsContext.release();
        context.reset();
        scope.reset();
    }

    bool ok() const             { return problem.isEmpty(); }

    void engineFrame()
    {
        native->makeCurrent();
        auto& frame = engine->renderingContext.frameInformation;
        frame.number.setValue (frame.number.getValue() + 1);
        engine->update (context.get(), frame);
        window->renderFrame (*context);
        native->swapBuffers();
    }

    void plainFrame()
    {
        native->makeCurrent();
        plain->draw();
        native->swapBuffers();
    }

    /** The colour of the back buffer at a point of the window (top row 0). */
    std::array<int, 4> pixelAt (int x, int y)
    {
        auto& gl = native->getFunctionTable().gl();
        std::array<GLubyte, 4> rgba {};
        gl.BindFramebuffer (GL_READ_FRAMEBUFFER, 0);
        gl.ReadPixels (x, stageHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        native->getFunctionTable().resetCache();
        return { rgba[0], rgba[1], rgba[2], rgba[3] };
    }

    /** Whether the back buffer shows the example: orange in the top-left quarter, blue elsewhere. */
    bool showsTheExample (juce::String& seen)
    {
        const struct { int x, y; std::array<int, 3> colour; } points[] =
        {
            { 320, 180, { 255, 128, 0 } }, { 960, 540, { 0, 0, 128 } }, { 320, 540, { 0, 0, 128 } }, { 960, 180, { 0, 0, 128 } },
        };
        bool all = true;

        for (const auto& point : points)
        {
            const auto pixel = pixelAt (point.x, point.y);
            seen << "(" << point.x << ", " << point.y << ") " << pixel[0] << " " << pixel[1] << " " << pixel[2] << "; ";

            for (size_t i = 0; i < 3; ++i)
                all = all && std::abs (pixel[i] - point.colour[i]) <= 2;
        }

        return all;
    }

    struct ServiceOnThisThread : public palvo::RenderingService
    {
        ServiceOnThisThread() : palvo::RenderingService (palvo::RenderingService::serviceName, {}) {}
    };

    zek::Program program { "EngineProjectFrameBenchmark" };
    graphics::GraphicsContextConfiguration configuration;
    graphics::GraphicsContextProperties properties;
    zek::ToStringExecutionContext report;
    graphics::LinuxGraphicsDevice device { configuration.customOffscreenContextPoolSize, false, "Benchmark" };
    ServiceOnThisThread service;
    zek::Service::ScopedCurrent current { &service };
    palvo::RenderingEngine* engine = nullptr;
    palvo::DataRootDirectory* dataRoot = nullptr;
    palvo::Project* project = nullptr;
    graphics::X11GraphicsWindow* window = nullptr;
    graphics::NativeGraphicsContext* native = nullptr;
    std::unique_ptr<graphics::NativeGraphicsContextScope> scope;
    std::unique_ptr<graphics::GLGraphicsContext> context;
    std::unique_ptr<PlainStageFrame> plain;
    juce::String problem;
};

//==============================================================================
void EngineProjectFrame (benchmark::State& state)
{
    StageOnAWindow setup;

    if (! setup.ok())
    {
        state.SkipWithError (setup.problem.toRawUTF8());
        return;
    }

    // The first frames load what the project draws with and settle the context; then the window
    // must show the example, drawn by the engine and then by the plain frame.
    for (int i = 0; i < stageFramesPerRun; ++i)
        setup.engineFrame();

    setup.native->makeCurrent();
    setup.engine->update (setup.context.get(), setup.engine->renderingContext.frameInformation);
    setup.window->renderFrame (*setup.context);
    juce::String seen;

    if (! setup.showsTheExample (seen))
    {
        state.SkipWithError (("the engine's frame does not show the example: " + seen).toRawUTF8());
        return;
    }

    setup.native->swapBuffers();
    setup.plain = std::make_unique<PlainStageFrame> (setup.native->getFunctionTable());

    if (! setup.plain->isReady())
    {
        state.SkipWithError ("the plain frame's programs or frame buffer could not be made");
        return;
    }

    setup.plain->draw();
    seen.clear();

    if (! setup.showsTheExample (seen))
    {
        state.SkipWithError (("the plain frame does not show the example: " + seen).toRawUTF8());
        return;
    }

    setup.native->swapBuffers();
    std::vector<double> engineSeconds, plainSeconds;

    for (auto _ : state)
    {
        plainSeconds.push_back (timeStageFrames (stageFramesPerRun, [&] { setup.plainFrame(); }).median);
        const auto engineRun = timeStageFrames (stageFramesPerRun, [&] { setup.engineFrame(); });
        engineSeconds.push_back (engineRun.median);
        state.SetIterationTime (engineRun.total);
    }

    zek::benchmarks::reportMedianRatio (state, "engine_project_frame", engineSeconds, "plain_gl_frame", plainSeconds,
                                        zek::benchmarks::milliseconds);
}

BENCHMARK (EngineProjectFrame)->UseManualTime()->Unit (benchmark::kMillisecond)->MinTime (zek::benchmarks::minTime (2.0));

} // namespace

int main (int argc, char** argv)
{
    return runSdkBenchmarks (argc, argv, std::make_unique<palvo::StandardVideoOutputLibrary>());
}
