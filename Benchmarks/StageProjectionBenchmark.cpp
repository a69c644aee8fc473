// A stage lit by video projectors on Mesa's llvmpipe (EGL surfaceless), 1280 x 720, in two shapes:
// - 20 surfaces (1 m planes in a 5 x 4 wall 6 m ahead) lit by 4 projectors;
// - 5 surfaces in a row lit by 1 projector.
// The stage is drawn in simulation as a frame does it: each projector's depth pass at its compo's
// resolution (1280 x 720; redrawn every frame, as the frame number moves), then the surfaces drawn
// by their lit renderer under the projectors' lights (the tests' projector light, which throws the
// white texture through each projector's frustum). The reference draws the same planes with the
// same camera and model matrices through the flat test renderer's colour, without projection.
// Target ratio (projected over plain) at most 3 for the 20 x 4 stage. Each iteration times both
// sides, in turn first; "ratio" is the median of the first named over the median of the second.
// The program fails when a lit surface does not show the projectors' light, a gap between surfaces
// shows anything, or the reference does not show the planes.

#include "BenchmarkEngineCompo.h"
#include "BenchmarkRendererPass.h"
#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "Graphics/Type/GeometryType.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Layer/Geometry/PlaneGeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Stage/RenderStage.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Project/Stage/Surface.h"
#include "PalvoSDK/Project/Stage/Tests/TestVideoProjectorLight.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"
#include "Zek/Network/Service.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

constexpr int projectionWidth = 1280, projectionHeight = 720;
bool projectionFailed = false;

/** The planes' colour in the reference. */
const glm::vec4 projectionPlaneColour { 0.6f, 0.3f, 0.15f, 1.0f };

void failProjection (benchmark::State& state, const char* message)
{
    projectionFailed = true;
    std::fprintf (stderr, "%s\n", message);
    state.SkipWithError (message);
}

class StageProjectionBenchLibrary : public zek::Library
{
public:
    StageProjectionBenchLibrary()
    {
        addClass<palvo::test::TestVideoProjectorLightClass> (palvo::pluginClassNames::videoProjectorLightShader);
        addClass<palvo::test::TestOpaqueLitShaderClass> ("TestOpaqueLitShader");
        addClass<palvo::test::TestOpaqueLitGeometryRendererClass> (palvo::pluginClassNames::pbrSurfaceGeometryRenderer);
        addClass<palvo::test::TestGeometryRendererClass> ("TestGeometryRenderer");
    }

    juce::String getLibraryName() const override    { return "StageProjectionBenchmark"; }
};

/** A rendering service current on the thread with an engine, as the stage's elements expect. */
struct StageProjectionEngine
{
    palvo::RenderingService service { "rendering", { true, {} } };
    const zek::Service::ScopedCurrent onRendering { &service };

    StageProjectionEngine()     { service.engineSpace.setRootObject (new palvo::Engine(), true); }
    ~StageProjectionEngine()    { service.engineSpace.clear(); }
};

/** The pass, a pipeline whose stage holds the shape's surfaces and projectors, and the camera. */
struct StageProjectionBench : StageProjectionEngine, zek::benchmarks::RendererPassContext
{
    std::unique_ptr<palvo::Pipeline> pipeline;
    std::vector<palvo::Surface*> surfaces;
    std::vector<palvo::VideoProjector*> projectors;
    palvo::StageRenderingOptions simulation;
    glm::mat4 projection { 1.0f };
    juce::int64 frame = 0;
    int columns = 0, rows = 0;

    StageProjectionBench (int surfaceColumns, int surfaceRows, int projectorCount)
        : RendererPassContext ("StageProjectionBenchmark", projectionWidth, projectionHeight, "Benchmark stage projection"),
          columns (surfaceColumns), rows (surfaceRows)
    {
        if (problem.isNotEmpty())
            return;

        // The surfaces generate their geometry on the service's context; both are lent to it.
        service.standardResources.set (&resources, false);
        service.graphicsContext.set (gpu.context.get(), false);
        pipeline.reset (zek::benchmarks::makeObjectOfClass<palvo::Pipeline> ("Pipeline"));

        if (pipeline == nullptr)
        {
            problem = "no pipeline";
            return;
        }

        for (int row = 0; row < rows && problem.isEmpty(); ++row)
            for (int column = 0; column < columns && problem.isEmpty(); ++column)
                addSurface (getSurfaceCentre (column, row));

        // The projectors side by side at the origin's height, each looking down -z.
        for (int i = 0; i < projectorCount && problem.isEmpty(); ++i)
            addProjector ({ (float) i * 0.8f - 0.4f * (float) (projectorCount - 1), (float) (i % 2) * 0.4f - 0.2f, 0.0f });

        if (problem.isNotEmpty())
            return;

        // The stage is not loaded here: its elements get the matrices the root would write (it
        // stands without placement).
        for (auto* surface : surfaces)
            surface->worldMatrix.setMatrix (surface->getPlacementMatrix());

        for (auto* projector : projectors)
            projector->worldMatrix.setMatrix (projector->getPlacementMatrix());

        simulation.renderingMode.setValue (palvo::StageRenderingMode::simulation);
        projection = palvo::Frustum::getClipToTextureMatrix()
                     * glm::perspective (glm::radians (60.0f), (float) projectionWidth / (float) projectionHeight, 0.1f, 100.0f);

        for (auto* projector : projectors)
        {
            projector->optics.updateAspectRatioFromCanvas();
            projector->depthRenderer.initialize (gpu.context.get(), projector, "Benchmark projector depth", false);

            if (auto* depthRenderer = projector->depthRenderer.getGraphicsRenderer())
            {
                depthRenderer->setStandardResources (&resources);
                depthRenderer->setHelperRecording (palvo::ConcreteGraphicsRenderer::HelperRecording::never);
            }
        }
    }

    ~StageProjectionBench()
    {
        for (auto* projector : projectors)
            projector->depthRenderer.releaseFrameBuffer();

        pipeline.reset();
        // The resources are the pass context's: the service only borrowed them.
        service.standardResources.release();
        service.graphicsContext.release();
    }

    /** The centre of surface (column, row) of the wall 6 m ahead, 1.2 m apart. */
    glm::vec3 getSurfaceCentre (int column, int row) const
    {
        return { ((float) column - 0.5f * (float) (columns - 1)) * 1.2f, ((float) row - 0.5f * (float) (rows - 1)) * 1.2f, -6.0f };
    }

    void addSurface (glm::vec3 centre)
    {
        auto* surface = zek::benchmarks::makeObjectOfClass<palvo::Surface> ("Surface");
        auto* plane = zek::benchmarks::makeObjectOfClass<palvo::PlaneGeometryGenerator> ("PlaneGeometryGenerator");
        auto* placement = surface != nullptr ? dynamic_cast<palvo::PositionOrientation3dPlacement*> (surface->placement.get()) : nullptr;

        if (placement == nullptr || plane == nullptr || surface->renderer.get() == nullptr)
        {
            delete surface;
            delete plane;
            problem = "a surface could not be made, or has no lit renderer";
            return;
        }

        plane->size.setSize (1.0, 1.0);
        surface->geometry.set (plane, true);
        placement->position.setComponents (centre.x, centre.y, centre.z);
        placement->orientation.x.setValue (juce::MathConstants<double>::halfPi);
        pipeline->stage.elements.append (surface, true);
        surfaces.push_back (surface);
    }

    void addProjector (glm::vec3 position)
    {
        auto* projector = zek::benchmarks::makeObjectOfClass<palvo::VideoProjector> ("VideoProjector");
        auto* placement = projector != nullptr ? dynamic_cast<palvo::PositionOrientation3dPlacement*> (projector->placement.get()) : nullptr;

        if (placement == nullptr)
        {
            delete projector;
            problem = "a projector could not be made";
            return;
        }

        projector->processor.rasterizer.resolution.setSize (projectionWidth, projectionHeight);
        projector->optics.throwRatio.setValue (1.0);
        placement->position.setComponents (position.x, position.y, position.z);
        pipeline->stage.elements.append (projector, true);
        projectors.push_back (projector);
    }

    /** One frame of the stage in simulation: the depth passes due again, then the lit drawing,
        finished on the card. */
    bool projectedPass()
    {
        palvo::FrameBufferRenderer::resetAllLastRenderedFrames();

        if (! pass.beginRendering())
            return false;

        pass.bindAndClear ({ 0.0f, 0.0f, 0.0f, 0.0f }, false);
        auto& renderer = *pass.getGraphicsRenderer();
        renderer.setCamera (projection, glm::mat4 (1.0f), nullptr);
        palvo::renderStage (pipeline->stage, renderer, simulation, nullptr, false, false);
        pass.endRendering (++frame);
        gpu.context->finish();
        return true;
    }

    /** The same planes through the same camera in the reference colour, without light. */
    bool plainPass()
    {
        if (! pass.beginRendering())
            return false;

        pass.bindAndClear ({ 0.0f, 0.0f, 0.0f, 0.0f }, false);
        auto& renderer = *pass.getGraphicsRenderer();
        renderer.setCamera (projection, glm::mat4 (1.0f), nullptr);
        renderer.enterCamera();
        renderer.pushBlendingMode (palvo::BlendingMode::normal);
        renderer.pushDepthState (true, true);

        for (auto* surface : surfaces)
        {
            auto* geometry = surface->geometry->generateGeometry (renderer);

            if (geometry == nullptr)
                return false;

            renderer.pushModelMatrix (surface->worldMatrix.getMatrix());
            renderer.renderGeometry (renderer.getUniformColorizer (projectionPlaneColour), *geometry, graphics::GeometryType::triangles,
                                     nullptr, palvo::SurfaceSide::front);
            renderer.popModelMatrix();
        }

        renderer.popDepthState();
        renderer.popBlendingMode();
        renderer.leaveCamera();
        pass.endRendering (++frame);
        gpu.context->finish();
        return true;
    }

    /** The pixel of the pass where the centre of the surface (column, row) shows, 8 bits a channel. */
    std::array<int, 4> pixelAt (glm::vec3 point)
    {
        const auto projected = projection * glm::vec4 (point, 1.0f);
        const auto u = projected.x / projected.w, v = projected.y / projected.w;
        const auto x = juce::jlimit (0, projectionWidth - 1, (int) (u * (float) projectionWidth));
        const auto y = juce::jlimit (0, projectionHeight - 1, (int) ((1.0f - v) * (float) projectionHeight));
        std::array<GLubyte, 4> pixel {};
        auto* frameBuffer = pass.getFrameBuffer();

        if (frameBuffer == nullptr || ! frameBuffer->bind())
            return { -1, -1, -1, -1 };

        GLint drawn = 0;
        gl().GetIntegerv (GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
        gl().BindFramebuffer (GL_READ_FRAMEBUFFER, (GLuint) drawn);
        gl().ReadPixels (x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        frameBuffer->unbind();
        return { pixel[0], pixel[1], pixel[2], pixel[3] };
    }

    /** In the projected picture the middle surface is lit white by the projectors and the gap
        beside it is empty; in the plain one it shows the planes' colour. */
    bool picturesAreRight()
    {
        const auto centre = getSurfaceCentre (columns / 2, rows / 2);
        const auto gap = centre + glm::vec3 (0.6f, 0.0f, 0.0f);

        if (! projectedPass())
            return false;

        const auto lit = pixelAt (centre), beside = pixelAt (gap);

        if (lit[1] < 200 || lit[3] != 255 || beside[3] != 0)
        {
            std::fprintf (stderr, "projected: surface %d %d %d %d, gap %d %d %d %d\n", lit[0], lit[1], lit[2], lit[3],
                          beside[0], beside[1], beside[2], beside[3]);
            return false;
        }

        if (! plainPass())
            return false;

        const auto plain = pixelAt (centre);

        if (std::abs (plain[0] - (int) (projectionPlaneColour.r * 255.0f + 0.5f)) > 1 || plain[3] != 255)
        {
            std::fprintf (stderr, "plain: surface %d %d %d %d\n", plain[0], plain[1], plain[2], plain[3]);
            return false;
        }

        return true;
    }
};

//==============================================================================
void projectedAgainstPlain (benchmark::State& state)
{
    BenchmarkSdkObjectModel objectModel (std::make_unique<StageProjectionBenchLibrary>());
    StageProjectionBench bench ((int) state.range (0), (int) state.range (1), (int) state.range (2));

    if (bench.problem.isNotEmpty())
        return failProjection (state, bench.problem.toRawUTF8());

    // Both once before timing (programs compiled, planes built, frame buffers made).
    if (! bench.projectedPass() || ! bench.plainPass())
        return failProjection (state, "the stage or the plain planes could not be drawn");

    if (! bench.picturesAreRight())
        return failProjection (state, "the projected stage or the plain planes draw a wrong picture");

    std::vector<double> projectedSeconds, plainSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
        if (! zek::benchmarks::timeSideBySide (state, turns, [&] { return bench.projectedPass(); },
                                               [&] { return bench.plainPass(); }, projectedSeconds, plainSeconds))
            return failProjection (state, "a pass could not begin");

    zek::benchmarks::reportMedianRatio (state, "projected_simulation", projectedSeconds, "plain_planes", plainSeconds,
                                        zek::benchmarks::microseconds);
    state.counters["surfaces"] = (double) bench.surfaces.size();
    state.counters["projectors"] = (double) bench.projectors.size();

    if (! bench.picturesAreRight())
        failProjection (state, "after the timing, the projected stage or the plain planes draw a wrong picture");
}

} // namespace

int main (int argc, char** argv)
{
    // The stage, and a small one so that the speed is not tuned to one shape.
    benchmark::RegisterBenchmark ("StageProjection/SimulationAgainstPlainPlanes/1280x720", projectedAgainstPlain)
        ->ArgNames ({ "columns", "rows", "projectors" })->Args ({ 5, 4, 4 })->Args ({ 5, 1, 1 })
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (20));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (projectionFailed)
        std::fprintf (stderr, "the projected stage could not be drawn, or drew another picture than expected\n");

    return ran && ! projectionFailed ? 0 : 1;
}
