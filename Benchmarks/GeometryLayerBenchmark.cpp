// Geometry layers on Mesa's llvmpipe (EGL surfaceless), 512 x 288, in two shapes, each rendered for
// a frame (clear, camera, layer walk, the renderers' road) against the same planes drawn straight
// into a frame-buffer renderer through the same camera, with the same model matrices and colour
// (clear and one geometry draw a plane), all drawn by the test geometry renderer in one plain colour
// (its depth settings off, as the pass has no depth buffer):
// - a composition of 100 geometry layers, each a 0.25 m plane standing in a 10 x 10 grid before the
//   default camera. Target ratio (composition over straight) at most 1.5.
// - a composition holding one 2 m plane layer of 100 x 100 quads inside two nested 3D groups without
//   modifiers. Target ratio at most 1.2.
// Each iteration times both sides, in turn first; "ratio" is the median of the first named over the
// median of the second. Both pictures are compared after the timing: the program fails when they
// differ or show no plane.

#include "BenchmarkEngineCompo.h"
#include "BenchmarkRendererPass.h"
#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "Graphics/Type/GeometryType.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Layer/Geometry/PlaneGeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/Tests/TestGeometryRenderer.h"
#include "PalvoSDK/Graphics/Geometry/PlaneGeometry.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

constexpr int geometryLayerWidth = 512, geometryLayerHeight = 288;
constexpr int geometryLayerGrid = 10;
bool geometryLayerFailed = false;

/** The planes' colour. */
const glm::vec4 geometryLayerColour { 0.6f, 0.3f, 0.15f, 1.0f };

class GeometryLayerBenchLibrary : public zek::Library
{
public:
    GeometryLayerBenchLibrary()                     { addClass<palvo::test::TestGeometryRendererClass> ("TestGeometryRenderer"); }
    juce::String getLibraryName() const override    { return "GeometryLayerBenchmark"; }
};

//==============================================================================
/** What the composition holds: 100 small plane layers, or one fine plane layer in two 3D groups. */
enum class GeometryLayerShape { hundredPlanes, finePlaneInGroups };

/** The renderer pass context of the picture's size and a composition of the same size holding the
    plane layers of the shape, attached to an engine of a rendering service of the calling thread,
    drawing on the pass context's card. */
struct GeometryLayerBench : zek::benchmarks::RendererPassContext
{
    zek::benchmarks::BenchmarkEngineCompo engineCompo { geometryLayerWidth, geometryLayerHeight };
    palvo::Compo* compo = engineCompo.compo;
    std::vector<palvo::GeometryLayer*> layers;
    juce::int64 frame = 0;

    explicit GeometryLayerBench (GeometryLayerShape shape)
        : RendererPassContext ("GeometryLayerBenchmark", geometryLayerWidth, geometryLayerHeight, "Benchmark straight planes")
    {
        if (problem.isNotEmpty())
            return;

        if (compo == nullptr)
        {
            problem = "the composition could not be made";
            return;
        }

        if (shape == GeometryLayerShape::finePlaneInGroups)
            addFinePlaneInGroups();
        else
            addHundredPlanes();

        if (problem.isNotEmpty())
            return;

        if (! engineCompo.attachPass (gpu.context.get(), resources))
            problem = "the composition's pass has no renderer";

        palvo::FrameInformation information;
        compo->postUpdateContent (information);
    }

    void addHundredPlanes()
    {
        for (int row = 0; row < geometryLayerGrid; ++row)
        {
            for (int column = 0; column < geometryLayerGrid; ++column)
            {
                auto* layer = makePlaneLayer ((float) column * 0.3f - 1.35f, (float) row * 0.3f - 1.35f);

                if (layer == nullptr)
                {
                    problem = "a plane layer could not be made";
                    return;
                }

                compo->layers.append (layer, true);
                layers.push_back (layer);
            }
        }
    }

    /** A 2 m plane of 100 x 100 quads at the origin, inside a 3D group inside another, neither with
        modifiers nor a placement that moves. */
    void addFinePlaneInGroups()
    {
        auto* outer = zek::benchmarks::makeObjectOfClass<palvo::Group3dLayer> ("Group3dLayer");
        auto* inner = zek::benchmarks::makeObjectOfClass<palvo::Group3dLayer> ("Group3dLayer");
        auto* layer = makePlaneLayer (0.0f, 0.0f, 2.0);
        auto* plane = layer != nullptr ? dynamic_cast<palvo::PlaneGeometryGenerator*> (layer->generator.get()) : nullptr;
        auto* mesh = plane != nullptr ? dynamic_cast<palvo::PlaneGeometry*> (plane->getGeometryObject()) : nullptr;

        if (outer == nullptr || inner == nullptr || mesh == nullptr)
        {
            delete outer;
            delete inner;
            delete layer;
            problem = "the grouped plane layer could not be made";
            return;
        }

        mesh->precision.x.setValue (100);
        mesh->precision.y.setValue (100);
        inner->layers.append (layer, true);
        outer->layers.append (inner, true);
        compo->layers.append (outer, true);
        layers.push_back (layer);
    }

    /** A layer of a plane of that side (0.25 m by default) stood up (a quarter turn about x) at
        (x, y), drawn by the test renderer in the planes' colour without depth settings. */
    static palvo::GeometryLayer* makePlaneLayer (float x, float y, double side = 0.25)
    {
        std::unique_ptr<palvo::GeometryLayer> layer (zek::benchmarks::makeObjectOfClass<palvo::GeometryLayer> ("GeometryLayer"));
        auto* plane = zek::benchmarks::makeObjectOfClass<palvo::PlaneGeometryGenerator> ("PlaneGeometryGenerator");
        auto* renderer = zek::benchmarks::makeObjectOfClass<palvo::test::TestGeometryRenderer> ("TestGeometryRenderer");
        auto* placement = layer != nullptr ? dynamic_cast<palvo::PositionOrientation3dPlacement*> (layer->placement.get()) : nullptr;

        if (placement == nullptr || plane == nullptr || renderer == nullptr)
        {
            delete plane;
            delete renderer;
            return nullptr;
        }

        plane->size.setSize (side, side);
        placement->position.setComponents (x, y, 0.0);
        placement->orientation.x.setValue (juce::MathConstants<double>::halfPi);
        renderer->colour = geometryLayerColour;
        renderer->depthBuffer.test.setValue (false);
        renderer->depthBuffer.write.setValue (false);
        renderer->depthBuffer.alphaThreshold.setValue (0.0);
        layer->generator.set (plane, true);
        layer->renderer.set (renderer, true);
        return layer.release();
    }

    /** The next frame of the engine with the composition changed (its background's red between two
        values, in the last bit), its texture generated and the card finished. */
    bool generateFrame()                    { return engineCompo.generateFrame (*gpu.context, true, 0.001); }

    /** One straight pass through the composition's camera: cleared, the 100 planes drawn with their
        layers' matrices (the renderers' placements are the identity) and the planes' colour,
        finished on the card. */
    bool straightPass()
    {
        if (! pass.beginRendering())
            return false;

        pass.bindAndClear ({ (float) compo->background.red.getValue(), 0.0f, 0.0f, 1.0f }, false);
        auto& renderer = *pass.getGraphicsRenderer();
        auto& camera = compo->getCurrentCamera();
        renderer.setCamera (camera.getProjectionMatrix(), camera.getViewMatrix(), &camera);
        renderer.enterCamera();
        renderer.pushBlendingMode (palvo::BlendingMode::normal);

        for (auto* layer : layers)
        {
            auto* geometry = layer->generator->generateGeometry (renderer);

            if (geometry == nullptr)
                return false;

            renderer.pushModelMatrix (layer->placement->getMatrix());
            renderer.pushDepthState (false, false);
            renderer.renderGeometry (renderer.getUniformColorizer (geometryLayerColour), *geometry, graphics::GeometryType::triangles,
                                     nullptr, palvo::SurfaceSide::front);
            renderer.popDepthState();
            renderer.popModelMatrix();
        }

        renderer.popBlendingMode();
        renderer.leaveCamera();
        pass.endRendering (++frame);
        gpu.context->finish();
        return true;
    }

    /** The pixels of what renderer drew last, 8 bits a channel. */
    std::vector<juce::uint8> readPixels (palvo::FrameBufferRenderer& drawn)
    {
        std::vector<juce::uint8> pixels ((size_t) geometryLayerWidth * (size_t) geometryLayerHeight * 4);
        auto* frameBuffer = drawn.getFrameBuffer();

        if (frameBuffer == nullptr || ! frameBuffer->bind())
            return {};

        GLint bound = 0;
        gl().GetIntegerv (GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        gl().BindFramebuffer (GL_READ_FRAMEBUFFER, (GLuint) bound);
        gl().ReadPixels (0, 0, geometryLayerWidth, geometryLayerHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        frameBuffer->unbind();
        return pixels;
    }

    /** Whether both sides' last pictures agree within one step and show planes. */
    bool picturesAgree()
    {
        const auto ours = readPixels (compo->getFrameBufferRenderer());
        const auto reference = readPixels (pass);

        if (ours.empty() || ours.size() != reference.size())
            return false;

        size_t planePixels = 0;

        for (size_t i = 0; i < ours.size(); ++i)
            if (std::abs ((int) ours[i] - (int) reference[i]) > 1)
                return false;

        for (size_t i = 0; i < ours.size(); i += 4)
            if (ours[i + 1] > 40)
                ++planePixels;

        return planePixels > 1000;
    }
};

void failGeometryLayer (benchmark::State& state, const char* message)
{
    geometryLayerFailed = true;
    std::fprintf (stderr, "%s\n", message);
    state.SkipWithError (message);
}

//==============================================================================
void planeLayersAgainstStraightDraws (benchmark::State& state, GeometryLayerShape shape, const char* layerName, const char* straightName)
{
    BenchmarkSdkObjectModel objectModel (std::make_unique<GeometryLayerBenchLibrary>());
    GeometryLayerBench bench (shape);

    if (bench.problem.isNotEmpty())
        return failGeometryLayer (state, bench.problem.toRawUTF8());

    // Both once before timing (programs compiled, planes built and uploaded, the camera's aspect
    // ratio taken from the composition), then the same picture from both.
    if (! bench.generateFrame() || ! bench.generateFrame() || ! bench.straightPass())
        return failGeometryLayer (state, "the composition or the straight pass could not be drawn");

    if (! bench.picturesAgree())
        return failGeometryLayer (state, "the composition and the straight pass draw different pictures, or no plane");

    std::vector<double> layerSeconds, straightSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
        if (! zek::benchmarks::timeSideBySide (state, turns, [&] { return bench.generateFrame(); },
                                               [&] { return bench.straightPass(); }, layerSeconds, straightSeconds))
            return failGeometryLayer (state, "a pass could not begin");

    zek::benchmarks::reportMedianRatio (state, layerName, layerSeconds, straightName, straightSeconds, zek::benchmarks::microseconds);

    bench.generateFrame();
    bench.straightPass();

    if (! bench.picturesAgree())
        failGeometryLayer (state, "after the timing, the composition and the straight pass draw different pictures");
}

void hundredPlaneLayers (benchmark::State& state)
{
    planeLayersAgainstStraightDraws (state, GeometryLayerShape::hundredPlanes, "compo_of_100_geometry_layers", "straight_100_planes");
}

void finePlaneLayerInTwoGroups (benchmark::State& state)
{
    planeLayersAgainstStraightDraws (state, GeometryLayerShape::finePlaneInGroups, "compo_of_a_100x100_plane_in_2_groups",
                                     "straight_100x100_plane");
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("GeometryLayer/FinePlaneInTwoGroups/512x288", finePlaneLayerInTwoGroups)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));
    benchmark::RegisterBenchmark ("GeometryLayer/HundredPlanes/512x288", hundredPlaneLayers)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (geometryLayerFailed)
        std::fprintf (stderr, "the geometry layer benchmark could not draw, or drew another picture than its reference\n");

    return ran && ! geometryLayerFailed ? 0 : 1;
}
