// Shapes drawn by an atomic shape renderer through the test fill colorizer on llvmpipe (EGL
// surfaceless), read back from a 32 × 32 target: the circle with its feathered edge, the renderer's
// opacity, merged shapes of a group generator, and the colorizer's fill feather.

#include "PalvoSDK/Layer/Shape/GroupShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/MergedShape.h"
#include "PalvoSDK/Layer/Shape/RenderedShape.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/Shape/Tests/ShapeGeneratorTestClasses.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"

#include <cmath>

namespace palvo
{
namespace
{

constexpr int size = 32;
using Pixel = std::array<juce::uint8, 4>;

class PalvoSDKShapeRendererPixelGpuTest : public layertest::LayerGpuTest
{
protected:
    void SetUp() override
    {
        classes = std::make_unique<enginetest::ScopedTestClasses> ("ShapeRendererPixelGpuTests", test::shapeGeneratorTestRegistrations());
        ASSERT_NO_FATAL_FAILURE (LayerGpuTest::SetUp());
        makeTarget (size);
        renderer = test::makeTestObject<ShaderBasedShapeRenderer> ("ShapeTestFillRenderer");
        ASSERT_NE (renderer, nullptr);
        colorizer = dynamic_cast<test::ShapeTestFillColorizer*> (renderer->getShader());
        ASSERT_NE (colorizer, nullptr);
    }

    void TearDown() override
    {
        renderer.reset();
        LayerGpuTest::TearDown();
        classes.reset();
    }

    std::unique_ptr<ShaderBasedShapeGenerator> makeCircle (glm::vec2 centre, double radius, glm::vec4 colour)
    {
        auto circle = test::makeTestObject<ShaderBasedShapeGenerator> ("ShapeTestCircleGenerator");
        test::setTestCircle (*circle, centre, radius, colour);
        return circle;
    }

    /** The pixels of generator's list drawn by the renderer over a transparent target, rows as stored. */
    std::vector<Pixel> draw (ShapeGenerator& generator)
    {
        preloadShapes (generator);
        auto* list = generator.getOutputList ({ (float) size, (float) size }, false);
        EXPECT_NE (list, nullptr);

        if (list == nullptr || ! beginPass ({ 0.0f, 0.0f, 0.0f, 0.0f }))
            return {};

        renderer->render (*target->getGraphicsRenderer(), *list, glm::mat4 (1.0f), 1.0);
        target->endRendering (1);
        return readPixels();
    }

    /** Preloads generator and the generators below it, as an engine would: their renderers are
        initialised for the context then current. */
    static void preloadShapes (ShapeGenerator& generator)
    {
        generator.preload();

        if (auto* group = dynamic_cast<GroupShapeGenerator*> (&generator))
            for (int i = 0; i < group->shapes.getNumElements(); ++i)
                if (auto* child = group->shapes.getTypedElement (i))
                    preloadShapes (*child);
    }

    /** The pixel of column x and stored row y (rows bottom first: y pixels down from the top of the
        target is stored row size - 1 - y; most pictures here are symmetric in y). */
    static Pixel at (const std::vector<Pixel>& pixels, int x, int y)     { return pixels[(size_t) (y * size + x)]; }

    static void expectPixel (const Pixel& pixel, const Pixel& expected)
    {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR ((int) pixel[(size_t) i], (int) expected[(size_t) i], 1) << "component " << i;
    }

    /** Adds to group a red circle of radius 0.375 at the centre and a hole of radius 0.125
        subtracted from it; the hole's generator. */
    ShapeGenerator& makeRing (GroupShapeGenerator& group)
    {
        group.shapes.append (makeCircle ({ 0.5f, 0.5f }, 0.375, { 1.0f, 0.0f, 0.0f, 1.0f }).release(), false);
        auto* hole = makeCircle ({ 0.5f, 0.5f }, 0.125, { 0.0f, 0.0f, 1.0f, 1.0f }).release();
        hole->merger.setValue (SdfMerger::subtract);
        group.shapes.append (hole, false);
        return *hole;
    }

    /** The ring's pixels: red around a transparent hole, transparent outside. */
    static void expectRing (const std::vector<Pixel>& pixels)
    {
        ASSERT_EQ (pixels.size(), (size_t) (size * size));
        expectPixel (at (pixels, 16, 16), { 0, 0, 0, 0 });
        expectPixel (at (pixels, 16, 24), { 255, 0, 0, 255 });
        expectPixel (at (pixels, 8, 16), { 255, 0, 0, 255 });
        expectPixel (at (pixels, 1, 1), { 0, 0, 0, 0 });
    }

    std::unique_ptr<enginetest::ScopedTestClasses> classes;
    std::unique_ptr<ShaderBasedShapeRenderer> renderer;
    test::ShapeTestFillColorizer* colorizer = nullptr;
};

TEST_F (PalvoSDKShapeRendererPixelGpuTest, ACircleFillsInsideItsFeatheredEdgeAndTheOpacityHalvesItsAlphaOnly)
{
    auto circle = makeCircle ({ 0.5f, 0.5f }, 0.25, { 1.0f, 0.0f, 0.0f, 1.0f });
    const Pixel red { 255, 0, 0, 255 }, transparent { 0, 0, 0, 0 };

    auto pixels = draw (*circle);
    ASSERT_EQ (pixels.size(), (size_t) (size * size));
    expectPixel (at (pixels, 16, 16), red);
    expectPixel (at (pixels, 1, 1), transparent);
    EXPECT_EQ (at (pixels, 16, 16), at (pixels, 15, 15)) << "the centre of the target is the centre of the circle";

    // Inside beyond half a pixel opaque, outside beyond half a pixel clear, a ramp between.
    int ramp = 0;

    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const auto d = std::hypot (x + 0.5 - 16.0, y + 0.5 - 16.0) - 8.0;
            const auto alpha = (int) at (pixels, x, y)[3];

            if (d < -0.6)
                EXPECT_EQ (alpha, 255) << x << ", " << y;
            else if (d > 0.6)
                EXPECT_EQ (alpha, 0) << x << ", " << y;
            else if (alpha > 0 && alpha < 255)
                ++ramp;
        }
    }

    EXPECT_GT (ramp, 8) << "the edge is feathered";

    renderer->opacity.setValue (0.5);
    pixels = draw (*circle);
    ASSERT_FALSE (pixels.empty());
    // Blended over a clear target, the stored colour is multiplied by the alpha: red stays full
    // (128 / 128) while the alpha halves; a colour halved too would store 64.
    expectPixel (at (pixels, 16, 16), { 128, 0, 0, 128 });

    // Shape coordinates run down from the top of the target: a circle a quarter from the top.
    renderer->opacity.setValue (1.0);
    auto high = makeCircle ({ 0.5f, 0.25f }, 0.125, { 1.0f, 0.0f, 0.0f, 1.0f });
    pixels = draw (*high);
    ASSERT_FALSE (pixels.empty());
    expectPixel (at (pixels, 16, size - 1 - 8), red);
    expectPixel (at (pixels, 16, 8), transparent);
}

TEST_F (PalvoSDKShapeRendererPixelGpuTest, EachShapeIsDrawnWithItsContextAndThePlacementMovesThemAll)
{
    // Two circles side by side of radius 4 and 2 pixels: edges of 8 pi and 4 pi, 12 pi together.
    GroupShapeGenerator group;
    group.shapes.append (makeCircle ({ 0.25f, 0.5f }, 0.125, { 1.0f, 0.0f, 0.0f, 1.0f }).release(), false);
    group.shapes.append (makeCircle ({ 0.75f, 0.5f }, 0.0625, { 1.0f, 0.0f, 0.0f, 1.0f }).release(), false);
    colorizer->showContext.setValue (true);

    auto pixels = draw (group);
    ASSERT_EQ (pixels.size(), (size_t) (size * size));
    expectPixel (at (pixels, 8, 16), { 128, 0, 170, 255 });     // index 0 of 2, from 0, 2 / 3 of the edge
    expectPixel (at (pixels, 24, 16), { 143, 170, 85, 255 });   // index 1 of 2, from 2 / 3, 1 / 3 of the edge
    expectPixel (at (pixels, 16, 16), { 0, 0, 0, 0 });

    // The renderer's placement, a quarter of the target to the right, moves both.
    setParametricPlacement (renderer->placement, { 0.5f, 0.5f }, { 0.75f, 0.5f }, { 1.0f, 1.0f }, PlacementScaleKind::factors);
    pixels = draw (group);
    ASSERT_EQ (pixels.size(), (size_t) (size * size));
    expectPixel (at (pixels, 16, 16), { 128, 0, 170, 255 });
    expectPixel (at (pixels, 8, 16), { 0, 0, 0, 0 });
}

TEST_F (PalvoSDKShapeRendererPixelGpuTest, AGroupMergesItsChildrenIntoOneShapeOfTheirColours)
{
    const Pixel red { 255, 0, 0, 255 }, blue { 0, 0, 255, 255 }, transparent { 0, 0, 0, 0 };

    // Added with no joining radius: the existing colour inside the existing circle, the added one elsewhere.
    {
        GroupShapeGenerator group;
        group.shapes.append (makeCircle ({ 0.375f, 0.5f }, 0.25, { 1.0f, 0.0f, 0.0f, 1.0f }).release(), false);
        auto added = makeCircle ({ 0.75f, 0.5f }, 0.1875, { 0.0f, 0.0f, 1.0f, 1.0f });
        added->merger.setValue (SdfMerger::add);
        group.shapes.append (added.release(), false);

        const auto pixels = draw (group);
        ASSERT_EQ (pixels.size(), (size_t) (size * size));
        expectPixel (at (pixels, 12, 16), red);
        expectPixel (at (pixels, 18, 16), red); // where both circles lie
        expectPixel (at (pixels, 26, 16), blue);
        expectPixel (at (pixels, 1, 16), transparent);
    }

    // Subtracted: a hole in the middle of the existing circle.
    {
        GroupShapeGenerator group;
        makeRing (group);
        expectRing (draw (group));
    }
}

TEST_F (PalvoSDKShapeRendererPixelGpuTest, WhereAContextIsCurrentAGroupRasterisesItsMergesAndChildrenAsAsked)
{
    // The group's passes find the context and the standard resources of the current rendering service.
    makeRenderingServiceCurrent();
    service->graphicsContext.set (gpu->context.get(), false);
    struct Lent { RenderingService& s; ~Lent() { s.graphicsContext.release(); } } lent { *service };
    const Pixel red { 255, 0, 0, 255 }, blue { 0, 0, 255, 255 }, transparent { 0, 0, 0, 0 };

    /** What the generated list visits: the shape, and whether each part of a merged shape is rendered. */
    const auto visited = [] (GroupShapeGenerator& group)
    {
        std::vector<Shape*> shapes;
        const glm::vec2 resolution { (float) size, (float) size };
        group.getOutputList (resolution, false)->forEachShape (resolution, glm::mat4 (1.0f), [&shapes] (Shape& shape)
        {
            shapes.push_back (&shape);
            return true;
        });
        return shapes;
    };

    struct Case { bool mergedShape, children; };

    for (auto c : { Case { true, false }, Case { false, true }, Case { true, true }, Case { false, false } })
    {
        SCOPED_TRACE (juce::String ("merged shape rasterised: ") + (c.mergedShape ? "yes" : "no") + ", children: " + (c.children ? "yes" : "no"));
        GroupShapeGenerator group;
        group.rasterizeShapes.setValue (c.children);
        makeRing (group).rasterizeMergedShape.setValue (c.mergedShape);
        expectRing (draw (group));

        const auto shapes = visited (group);
        ASSERT_EQ (shapes.size(), 1u);

        if (c.mergedShape)
        {
            EXPECT_NE (dynamic_cast<RenderedShape*> (shapes[0]), nullptr);
            continue;
        }

        auto* merged = dynamic_cast<MergedShape*> (shapes[0]);
        ASSERT_NE (merged, nullptr);
        EXPECT_EQ (dynamic_cast<RenderedShape*> (merged->existingShape.get()) != nullptr, c.children);
        EXPECT_EQ (dynamic_cast<RenderedShape*> (merged->addedShape.get()) != nullptr, c.children);
    }

    // Rasterised, an added circle keeps the colours of both, and a pass-through merge its shapes.
    GroupShapeGenerator group;
    group.shapes.append (makeCircle ({ 0.375f, 0.5f }, 0.25, { 1.0f, 0.0f, 0.0f, 1.0f }).release(), false);
    auto added = makeCircle ({ 0.75f, 0.5f }, 0.1875, { 0.0f, 0.0f, 1.0f, 1.0f });
    added->merger.setValue (SdfMerger::add);
    auto* addedCircle = added.get();
    group.shapes.append (added.release(), false);

    auto pixels = draw (group);
    ASSERT_EQ (pixels.size(), (size_t) (size * size));
    EXPECT_NE (dynamic_cast<RenderedShape*> (visited (group).at (0)), nullptr);
    expectPixel (at (pixels, 12, 16), red);
    expectPixel (at (pixels, 18, 16), red);
    expectPixel (at (pixels, 26, 16), blue);
    expectPixel (at (pixels, 1, 16), transparent);

    addedCircle->merger.setValue (SdfMerger::passThrough);
    draw (group);
    EXPECT_EQ (visited (group).size(), 2u);
}

TEST_F (PalvoSDKShapeRendererPixelGpuTest, TheFillFeatherFollowsTheDistanceTheWidthAndTheExponent)
{
    struct Case { double d, w, e; bool antiAliasing; double coverage; };
    const Case cases[] =
    {
        { -3.0,  0.0, 1.0, false, 1.0 },  { -0.01, 0.0, 1.0, false, 1.0 },
        {  0.0,  0.0, 1.0, false, 0.0 },  {  2.0,  0.0, 1.0, false, 0.0 },
        { -5.0, 10.0, 1.0, false, 0.5 },  { -5.0, 10.0, 2.0, true,  0.25 },
        { -12.0, 10.0, 1.0, false, 1.0 }, {  0.0,  0.5, 1.0, true,  0.5 },
        { -0.5,  0.0, 1.0, true,  1.0 },  {  0.5,  0.0, 1.0, true,  0.0 },
    };

    auto circle = makeCircle ({ 0.5f, 0.5f }, 0.25, { 1.0f, 0.0f, 0.0f, 1.0f });
    colorizer->probe.setValue (true);

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("d " + juce::String (c.d) + ", w " + juce::String (c.w) + ", e " + juce::String (c.e) + (c.antiAliasing ? ", smoothed" : ""));
        colorizer->probeDistance.setValue (c.d);
        colorizer->featherWidth.setValue (c.w);
        colorizer->featherExponent.setValue (c.e);
        renderer->enableAntiAliasing.setValue (c.antiAliasing);

        const auto pixels = draw (*circle);
        ASSERT_FALSE (pixels.empty());
        EXPECT_NEAR ((int) at (pixels, 3, 3)[0], (int) std::lround (c.coverage * 255.0), 1);
    }
}

} // namespace
} // namespace palvo
