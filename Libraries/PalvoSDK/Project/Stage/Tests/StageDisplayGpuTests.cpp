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
#include "PalvoSDK/Tests/ShaderGpuTest.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Graphics/Type/PrimitiveType.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

/** A plane of width × height metres centred on the origin at z = 0, its UV square over the whole
    plane; counts its draws. */
class StageDisplayGpuPlane : public OwnedBufferArrayGeometry
{
public:
    StageDisplayGpuPlane (float width, float height)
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
class PalvoSDKStageDisplayGpuTest : public test::ShaderGpuTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("StageDisplayGpuTests",
                                                 { zek::registerClass<StageDisplayGpuScreenClass> ("StageDisplayGpuScreen") },
                                                 "StageDisplayGpu"));
        resources = std::make_unique<GraphicsStandardResources>();
        ASSERT_TRUE (resources->initialize (*gpu->context));
        gpu->context->resetRenderState();

        display = test::makeTestObject<StageDisplayGpuScreen> ("StageDisplayGpuScreen");
        ASSERT_NE (display, nullptr);
        display->label.setValue ("Screen");
        display->source.set (&source, false);
        display->shown = &plane;
        display->positions.initialize (gpu->context.get(), *display);
        auto* renderer = display->positions.renderer.getGraphicsRenderer();
        ASSERT_NE (renderer, nullptr);
        renderer->setStandardResources (resources.get());
        renderer->setHelperRecording (ConcreteGraphicsRenderer::HelperRecording::never);
    }

    void TearDown() override
    {
        if (display != nullptr)
            display->positions.release();

        display.reset();

        if (resources != nullptr && gpu != nullptr)
            resources->release (*gpu->context);

        resources.reset();
        stopShaderGpu();
    }

    /** Updates the display as the engine does at frame number (it runs outside an engine here: it
        is told it is active once loaded). */
    void runFrame (juce::int64 number)
    {
        frame.number.setValue (number);

        if (! display->isLoaded())
            display->update (frame);

        display->activation.setValue (zek::ActivationState::active);
        display->update (frame);
        ASSERT_EQ (display->getLastUpdateFrame(), (int) number);
    }

    /** The position the cache holds at (u, v) of the UV square: texel i of a side of n texels shows
        u = i / n, the last texel stands for u = 1. */
    static glm::vec4 positionAt (const StageDisplay::PositionsPerUVCache& cache, float u, float v)
    {
        const auto width = (float) cache.image.getWidth(), height = (float) cache.image.getHeight();
        return cache.getInterpolated (juce::jmin (u * width, width - 1.0f), juce::jlimit (0.0f, height - 1.0f, (1.0f - v) * height - 1.0f));
    }

    std::unique_ptr<GraphicsStandardResources> resources;
    StageDisplayGpuPlane plane { 2.0f, 1.0f };
    StageDisplayGpuSource source;
    std::unique_ptr<StageDisplayGpuScreen> display;
    FrameInformation frame;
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
    const auto downloads = cache->image.pixelBuffer.getNumChanges();
    EXPECT_GT (draws, 0);

    // Unchanged: neither drawn nor read back again.
    EXPECT_EQ (display->getPositionsPerUV(), cache);
    EXPECT_EQ (plane.draws, draws);
    EXPECT_EQ (cache->image.pixelBuffer.getNumChanges(), downloads);

    // A new geometry version, then a new source size: each one pass and one download.
    display->version = 2;
    EXPECT_EQ (display->getPositionsPerUV(), cache);
    EXPECT_EQ (plane.draws, 2 * draws);
    EXPECT_GT (cache->image.pixelBuffer.getNumChanges(), downloads);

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
} // namespace palvo
