// Stage displays' positions per UV on llvmpipe (EGL surfaceless): a display's geometry drawn into
// the UV space of its source and read back as float positions, rendered again only when the
// geometry or the resolution changes, withheld during the display's first frames, and bounded in
// size.

#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Project/Stage/StageDisplay.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Project/Stage/Tests/StageTestSupport.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Graphics/Type/PrimitiveType.h"

#include <gtest/gtest.h>

namespace palvo::stagetest
{
namespace
{

/** A plane of width × height metres centred on the origin at z = 0, its UV square over the whole
    plane; counts its draws. */
class StageDisplayGpuPlane : public OwnedBufferArrayGeometry
{
public:
    explicit StageDisplayGpuPlane (float width = 2.0f, float height = 1.0f)
    {
        const glm::vec3 normal (0.0f, 0.0f, 1.0f);
        addPrimitive ("Triangles", graphics::PrimitiveType::triangles, 6);

        for (auto uv : { glm::vec2 (0, 0), glm::vec2 (1, 0), glm::vec2 (1, 1), glm::vec2 (0, 1) })
            addVertex ({ (uv.x - 0.5f) * width, (uv.y - 0.5f) * height, 0.0f }, normal, uv);

        for (juce::uint32 index : { 0u, 1u, 2u, 0u, 2u, 3u })
            addIndex (index);
    }

    bool draw (GraphicsRenderer& renderer, juce::int64 geometryType, juce::int64 instances) override
    {
        ++draws;
        return OwnedBufferArrayGeometry::draw (renderer, geometryType, instances);
    }

    int draws = 0;
};

/** A display of the test's geometry, on both sides, of a version the test sets. */
class StageDisplayGpuScreen : public StageDisplay
{
public:
    Geometry* shown = nullptr;
    juce::int64 version = 1;

    Geometry* getGeometry() override                { return shown; }
    int getSide() override                          { return SurfaceSide::both; }
    juce::int64 getGeometryVersion() override       { return version; }
};

class StageDisplayGpuPlaneClass : public zek::CppClassOf<StageDisplayGpuPlane, StageDisplayGpuPlaneClass>
{ public: StageDisplayGpuPlaneClass() : CppClassOf ({ "OwnedBufferArrayGeometry", false, {}, {} }) {} };

class StageDisplayGpuScreenClass : public zek::CppClassOf<StageDisplayGpuScreen, StageDisplayGpuScreenClass>
{ public: StageDisplayGpuScreenClass() : CppClassOf ({ "StageDisplay", false, {}, {} }) {} };

/** A source of a resolution the test sets. */
class StageDisplayGpuSource : public Element, public Canvas
{
public:
    glm::vec2 getResolution() const override        { return resolution; }
    glm::vec2 getSize() const override              { return resolution; }
    zek::Object& asObject() override                { return *this; }
    glm::vec2 resolution { 64.0f, 32.0f };
};

//==============================================================================
class PalvoSDKStageDisplayGpuTest : public StageTest
{
protected:
    void SetUp() override
    {
        gpu = std::make_unique<test::ShaderTestGraphicsContext> ("StageDisplayGpu", "Common.pglsl", juce::StringArray { "color" });
        ASSERT_TRUE (gpu->isInitialised()) << "no EGL surfaceless context";
        resources = std::make_unique<GraphicsStandardResources>();
        ASSERT_TRUE (resources->initialize (*gpu->context));
        gpu->context->resetRenderState();

        display = makeElement<StageDisplayGpuScreen> ("StageDisplayGpuScreen", "Screen");
        ASSERT_NE (display, nullptr);
        display->source.set (&source, false);
        display->shown = &plane;
        display->positions.initialize (gpu->context.get(), *display);
        install (display);
        auto* renderer = display->positions.renderer.getGraphicsRenderer();
        ASSERT_NE (renderer, nullptr);
        renderer->setStandardResources (resources.get());
        renderer->setHelperRecording (ConcreteGraphicsRenderer::HelperRecording::never);
    }

    void TearDown() override
    {
        // The display's frame buffer goes back while the context is alive.
        if (display != nullptr)
            display->positions.release();

        service.dataSpace.clear();
        display = nullptr;

        if (resources != nullptr && gpu != nullptr)
            resources->release (*gpu->context);

        resources.reset();
        gpu.reset();
    }

    /** Updates the installed display as the engine does at frame number. */
    void runFrame (juce::int64 number)
    {
        engine->renderingContext.frameInformation.number.setValue (number);
        engine->renderingContext.updateElements();
        ASSERT_EQ (display->getLastUpdateFrame(), (int) number);
    }

    /** The position the cache holds at (u, v) of the UV square: on a side of n texels, texel i
        shows the coordinate i / n (v counted as the rows are looked up), the last texel stands for 1. */
    static glm::vec4 positionAt (const StageDisplay::PositionsPerUVCache& cache, float u, float v)
    {
        const auto width = (float) cache.image.getWidth(), height = (float) cache.image.getHeight();
        return cache.getInterpolated (juce::jmin (u * width, width - 1.0f), juce::jmin (v * height, height - 1.0f));
    }

    const enginetest::ScopedTestClasses gpuClasses { "StageDisplayGpuTests",
        { zek::registerClass<StageDisplayGpuScreenClass> ("StageDisplayGpuScreen"),
          zek::registerClass<StageDisplayGpuPlaneClass> ("StageDisplayGpuPlane") } };
    std::unique_ptr<test::ShaderTestGraphicsContext> gpu;
    std::unique_ptr<GraphicsStandardResources> resources;
    StageDisplayGpuPlane plane { 2.0f, 1.0f };
    StageDisplayGpuSource source;
    StageDisplayGpuScreen* display = nullptr;
};

TEST_F (PalvoSDKStageDisplayGpuTest, APlaneOfTwoByOneMetresGivesItsPositionsAtItsTextureCoordinates)
{
    // A camera looking at the plane from (0, 0, 3) changes nothing: the pass draws in UV space.
    source.resolution = { 4096.0f, 2048.0f };
    ASSERT_NO_FATAL_FAILURE (runFrame (30));

    auto* cache = display->getPositionsPerUV();
    ASSERT_NE (cache, nullptr);
    EXPECT_EQ (cache, &display->positions);
    EXPECT_EQ (cache->image.getWidth(), 4096);
    EXPECT_EQ (cache->image.getHeight(), 2048);
    ASSERT_NE (cache->getPositionsTexture(), nullptr);
    EXPECT_EQ (display->positions.renderer.getName(), "Screen - positions per uv");

    struct Case { glm::vec2 uv; glm::vec3 position; };
    const Case cases[] = { { { 0.5f, 0.5f }, { 0.0f, 0.0f, 0.0f } },
                           { { 1.0f, 0.5f }, { 1.0f, 0.0f, 0.0f } },
                           { { 0.0f, 0.5f }, { -1.0f, 0.0f, 0.0f } },
                           { { 0.25f, 0.75f }, { -0.5f, 0.25f, 0.0f } } };

    for (const auto& c : cases)
    {
        const auto p = positionAt (*cache, c.uv.x, c.uv.y);
        EXPECT_NEAR (p.x, c.position.x, 1.0e-3f) << c.uv.x << ", " << c.uv.y;
        EXPECT_NEAR (p.y, c.position.y, 1.0e-3f) << c.uv.x << ", " << c.uv.y;
        EXPECT_NEAR (p.z, c.position.z, 1.0e-3f) << c.uv.x << ", " << c.uv.y;
        EXPECT_EQ (p.w, 1.0f) << c.uv.x << ", " << c.uv.y;
    }
}

TEST_F (PalvoSDKStageDisplayGpuTest, PositionsComeFromTheThirtiethFrameAndAreRenderedAgainOnlyForANewGeometryOrSize)
{
    ASSERT_NO_FATAL_FAILURE (runFrame (29));
    EXPECT_EQ (display->getPositionsPerUV(), nullptr);
    EXPECT_EQ (plane.draws, 0);

    ASSERT_NO_FATAL_FAILURE (runFrame (30));
    auto* cache = display->getPositionsPerUV();
    ASSERT_NE (cache, nullptr);
    const auto draws = plane.draws;
    EXPECT_GT (draws, 0);
    EXPECT_EQ (cache->getPixel (32, 16).w, 1.0f);

    // A texel marked in the downloaded image shows whether it is read back again.
    const auto mark = [&] { const_cast<float*> (cache->pixels)[3] = 42.0f; };
    const auto marked = [&] { return cache->getPixel (0, cache->image.getHeight() - 1).w == 42.0f; };
    mark();
    ASSERT_TRUE (marked());

    // Unchanged: neither drawn nor read back again.
    EXPECT_EQ (display->getPositionsPerUV(), cache);
    EXPECT_EQ (plane.draws, draws);
    EXPECT_TRUE (marked());

    // A new geometry version, then a new source size: each one pass and one download.
    display->version = 2;
    EXPECT_EQ (display->getPositionsPerUV(), cache);
    EXPECT_EQ (plane.draws, 2 * draws);
    EXPECT_FALSE (marked());

    source.resolution = { 32.0f, 16.0f };
    EXPECT_EQ (display->getPositionsPerUV(), cache);
    EXPECT_EQ (plane.draws, 3 * draws);
    EXPECT_EQ (cache->image.getWidth(), 32);
    EXPECT_NEAR (cache->getPixel (16, 7).x, 0.0f, 1.0e-6f);

    // Without geometry there are no positions.
    display->shown = nullptr;
    EXPECT_EQ (display->getPositionsPerUV(), nullptr);
}

TEST_F (PalvoSDKStageDisplayGpuTest, AResolutionPastTheLargestSideIsReducedWithItsAspectAndOneWarning)
{
    ASSERT_NO_FATAL_FAILURE (runFrame (40));
    source.resolution = { 16384.0f, 64.0f };

    graphics::test::ReportCollector reports;
    auto* cache = display->getPositionsPerUV();
    ASSERT_NE (cache, nullptr);
    EXPECT_EQ (cache->image.getWidth(), 8192);
    EXPECT_EQ (cache->image.getHeight(), 32);
    EXPECT_EQ (display->getPositionsPerUV(), cache);
    ASSERT_EQ (reports.warnings.size(), 1) << reports.warnings.joinIntoString ("\n");
    EXPECT_TRUE (reports.warnings[0].contains ("16384 x 64")) << reports.warnings[0];
    EXPECT_TRUE (reports.warnings[0].contains ("Screen")) << reports.warnings[0];
}

} // namespace
} // namespace palvo::stagetest
