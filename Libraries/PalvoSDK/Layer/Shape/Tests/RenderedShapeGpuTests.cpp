// Rendered shapes on Mesa's llvmpipe (EGL surfaceless): a test circle rasterised by its
// RenderShapeShader into three float textures, then read back through the RenderedShape's snippet
// by a probe, inside its box, after it is moved and scaled, and outside its box.

#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Renderer/Simple2dVertexShader.h"
#include "PalvoSDK/Layer/Shape/EmptyShape.h"
#include "PalvoSDK/Layer/Shape/RenderedShape.h"
#include "PalvoSDK/Layer/Shape/RenderedShapeList.h"
#include "PalvoSDK/Layer/Shape/ShapeContext.h"
#include "PalvoSDK/Layer/Shape/SingleShapeList.h"
#include "PalvoSDK/Layer/Shape/Tests/ShapeGpuProbe.h"
#include "PalvoSDK/Layer/Shape/Tests/TestCircleShape.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"

#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"

#include <glm/gtc/matrix_transform.hpp>

#include <limits>
#include <optional>

namespace palvo
{
namespace
{

constexpr char engineOutput[] = "color0";
using RenderedShapeProbeClass = test::ShapeGpuProbeClassOf<engineOutput>;

// A circle of radius 25 pixels at (50, 50) whose fill shows the context it is given (each channel a
// sum of absolute values: 0 only when every field is) and whose edge attributes are its own.
const char* const contextShapeSource = R"(#include "Shape.pglsl"
struct RenderedShapeTestContextShape : Shape
{
  bool isClosed()
  {
    return true;
  }

  void computeDistanceFunction(in vec2 position, in bool needsSignedDistance, out float signedDistance,
                               in bool needsEdgePosition, out float edgePosition)
  {
    signedDistance = length(position - vec2(50.0)) - 25.0;
    edgePosition = 0.0;
  }

  void computeFillAttributes(in ShapeContext context, in vec2 position, in float signedDistance, in float edgePosition,
                             inout vec4 color)
  {
    color = vec4(abs(float(context.shapeIndex)) + abs(float(context.numShapes)), abs(context.shapeEdgePosition) + abs(context.shapeLength),
                 abs(context.overallLength) + abs(float(context.distanceType)), abs(context.maxAbsDistance) + abs(context.edgeThickness));
  }

  void computeEdgeAttributes(in ShapeContext context, in vec2 position, in float signedDistance, in float edgePosition,
                             inout float thickness, inout float centering, inout vec4 color)
  {
    thickness *= 3.0;
    centering += 0.5;
    color = vec4(0.25, 0.5, 0.75, 0.875);
  }
};
)";

class ContextShape : public Shape {};

class ContextShapeClass : public test::PglslTestClassOf<ContextShape, ContextShapeClass>
{
public:
    ContextShapeClass() : PglslTestClassOf ({ "Shape", false, {}, {} }, "shaderSourceCode", contextShapeSource) {}
};

/** The SDK with the test circle and the probe, a context that compiles as the engine's do (its
    fragment outputs included), its standard resources and a frame-buffer renderer to rasterise in. */
class PalvoSDKRenderedShapeGpuTest : public test::SdkObjectModelTest
{
protected:
    void SetUp() override
    {
        classes = std::make_unique<enginetest::ScopedTestClasses> ("RenderedShapeGpuTests", std::vector<zek::LibraryRegistration>
        {
            test::testCircleShapeRegistration(),
            zek::registerClass<RenderedShapeProbeClass> ("ShapeGpuProbe"),
            zek::registerClass<ContextShapeClass> ("RenderedShapeTestContextShape"),
        });
        gpu = std::make_unique<test::ShaderTestGraphicsContext> ("RenderedShapeGpu", makeEngineShaderInterface());
        ASSERT_TRUE (gpu->isInitialised()) << "no EGL surfaceless context";
        resources = std::make_unique<GraphicsStandardResources>();
        ASSERT_TRUE (resources->initialize (*gpu->context));
        target = std::make_unique<FrameBufferRenderer>();
        target->initialize (gpu->context.get(), nullptr, "RenderedShapeGpu", false);
        ASSERT_NE (target->getGraphicsRenderer(), nullptr);
        target->getGraphicsRenderer()->setStandardResources (resources.get());

        fullFrame = test::makeTestObject<Simple2dVertexShader> ("Simple2dVertexShader");
        probe = test::makeTestObject<test::ShapeGpuProbe> ("ShapeGpuProbe");
        circle = test::makeTestObject<test::TestCircleShape> ("TestCircleShape");
        ASSERT_NE (fullFrame, nullptr);
        ASSERT_NE (probe, nullptr);
        ASSERT_NE (circle, nullptr);
        probe->context.set (&context, false);

        // A circle of radius 25 pixels at (50, 50) on a 100-pixel canvas, rasterised over the box
        // (10, 10) to (90, 90) at a texel a pixel.
        circle->center.setVec2 ({ 0.5f, 0.5f });
        circle->radius.setValue (0.25);
        circle->color.setRGBA (1.0, 0.0, 0.0, 1.0);
        circle->placeShape (reference, { 100.0f, 100.0f });
        rendered.sourceShape.set (circle.get(), false);
        ASSERT_TRUE (rendered.rasterize (*target, { 10.0f, 10.0f }, { 90.0f, 90.0f }, { 80, 80 }, true));
    }

    void TearDown() override
    {
        probe.reset();
        circle.reset();
        fullFrame.reset();
        rendered.attributesSampler.pixelBuffer.set (nullptr, false);
        rendered.edgeColorSampler.pixelBuffer.set (nullptr, false);
        rendered.fillColorSampler.pixelBuffer.set (nullptr, false);
        target.reset();

        if (resources != nullptr && gpu != nullptr && gpu->context != nullptr)
            resources->release (*gpu->context);

        resources.reset();
        gpu.reset();
        classes.reset();
    }

    /** What the probe writes in mode for shape at position (pixels). */
    std::optional<glm::vec4> draw (Shape& shape, glm::vec2 position, int mode = 0)
    {
        return test::drawShapeProbe (*gpu, *fullFrame, *probe, shape, position, mode);
    }

    static float circleDistance (glm::vec2 p, glm::vec2 centre, float radius)     { return glm::length (p - centre) - radius; }

    const glm::mat4 reference = glm::scale (glm::mat4 (1.0f), glm::vec3 (100.0f, 100.0f, 1.0f));

    std::unique_ptr<enginetest::ScopedTestClasses> classes;
    std::unique_ptr<test::ShaderTestGraphicsContext> gpu;
    std::unique_ptr<GraphicsStandardResources> resources;
    std::unique_ptr<FrameBufferRenderer> target;
    ShapeContext context;
    RenderedShape rendered;
    std::unique_ptr<Simple2dVertexShader> fullFrame;
    std::unique_ptr<test::ShapeGpuProbe> probe;
    std::unique_ptr<test::TestCircleShape> circle;
};

// Positions inside the box: texel centres and points between them, inside, near and outside the edge.
const glm::vec2 insideBox[] = { { 50.5f, 50.5f }, { 30.5f, 60.5f }, { 74.5f, 50.5f }, { 75.2f, 50.0f }, { 12.0f, 13.7f },
                                { 88.9f, 89.1f }, { 50.0f, 26.3f }, { 67.7f, 32.1f } };

//==============================================================================
TEST_F (PalvoSDKRenderedShapeGpuTest, TheRasterisedCircleMatchesTheAnalyticDistanceInsideItsBox)
{
    EXPECT_EQ (rendered.referenceTransform.getMatrix(), reference);
    EXPECT_EQ (rendered.placement.getMatrix(), reference);
    EXPECT_EQ (rendered.boundingBoxMinimum.toVec2(), glm::vec2 (10.0f));
    EXPECT_TRUE (rendered.closed.getValue());
    EXPECT_NEAR (rendered.getEdgeLength().getValue(), circle->getEdgeLength().getValue(), 1.0e-6);

    for (auto p : insideBox)
    {
        SCOPED_TRACE (juce::String (p.x) + ", " + juce::String (p.y));
        const auto fromRendered = draw (rendered, p);
        const auto fromCircle = draw (*circle, p);
        ASSERT_TRUE (fromRendered.has_value() && fromCircle.has_value());
        EXPECT_NEAR (fromRendered->x, circleDistance (p, { 50.0f, 50.0f }, 25.0f), 0.5f);
        EXPECT_EQ (fromRendered->w, 1.0f) << "closed";
    }

    // The fill colour comes from its texture: the circle's red.
    const auto inside = draw (rendered, { 50.5f, 50.5f }, 1);
    ASSERT_TRUE (inside.has_value());
    EXPECT_EQ (*inside, glm::vec4 (1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F (PalvoSDKRenderedShapeGpuTest, AtItsReferencePlacementItAnswersTheRasterisedDistanceAndEdgePositionUnchanged)
{
    // A box whose middle is not the circle's centre: rows read upside down would show.
    ASSERT_TRUE (rendered.rasterize (*target, { 10.0f, 30.0f }, { 90.0f, 90.0f }, { 80, 60 }, true));
    const glm::vec2 positions[] = { { 50.5f, 35.5f }, { 70.5f, 40.5f }, { 62.3f, 71.9f }, { 30.5f, 80.5f }, { 85.5f, 50.5f },
                                    { 20.5f, 35.5f } };

    for (auto p : positions)
    {
        SCOPED_TRACE (juce::String (p.x) + ", " + juce::String (p.y));
        const auto fromRendered = draw (rendered, p);
        const auto fromCircle = draw (*circle, p);
        ASSERT_TRUE (fromRendered.has_value() && fromCircle.has_value());
        EXPECT_NEAR (fromRendered->x, fromCircle->x, 0.05f);
        EXPECT_NEAR (fromRendered->y, fromCircle->y, 0.5f);
    }
}

TEST_F (PalvoSDKRenderedShapeGpuTest, TheRasterisedShapeKeepsItsOwnEdgeAttributesAndSawAContextOfZeros)
{
    auto shape = test::makeTestObject<ContextShape> ("RenderedShapeTestContextShape");
    ASSERT_NE (shape, nullptr);
    shape->placeShape (reference, { 100.0f, 100.0f });
    rendered.sourceShape.set (shape.get(), false);
    ASSERT_TRUE (rendered.rasterize (*target, { 10.0f, 10.0f }, { 90.0f, 90.0f }, { 80, 80 }, true));

    for (auto p : { glm::vec2 (50.5f, 50.5f), glm::vec2 (20.5f, 80.5f) })
    {
        SCOPED_TRACE (juce::String (p.x) + ", " + juce::String (p.y));
        const auto fill = draw (rendered, p, 1);
        const auto edge = draw (rendered, p, 5);
        ASSERT_TRUE (fill.has_value() && edge.has_value());
        EXPECT_EQ (*fill, glm::vec4 (0.0f));
        // The probe starts from thickness 2 and centering 0.25: times 3, plus 0.5; the edge colour.
        const glm::vec4 expected { 6.0f, 0.75f, 0.25f, 0.875f };

        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR ((*edge)[i], expected[i], 1.0e-5f) << i;
    }

    rendered.sourceShape.set (nullptr, false);
}

TEST_F (PalvoSDKRenderedShapeGpuTest, AScaledPlacementScalesTheDistancesInsideTheBox)
{
    const glm::vec2 positions[] = { { 30.5f, 60.5f }, { 50.5f, 50.5f }, { 74.5f, 50.5f }, { 12.0f, 88.0f } };
    const auto referenceLength = circle->getEdgeLength().getValue();
    std::vector<glm::vec4> atReference;

    for (auto p : positions)
        atReference.push_back (draw (rendered, p).value_or (glm::vec4 (-1.0e9f)));

    // Scaled by 2 about the origin: the reference pixel p lies at 2 p, with twice its distance and
    // edge position.
    rendered.placeShape (glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f, 2.0f, 1.0f)) * reference, { 200.0f, 200.0f });
    EXPECT_NEAR (rendered.getEdgeLength().getValue(), 2.0 * referenceLength, 1.0e-3);

    for (size_t i = 0; i < std::size (positions); ++i)
    {
        SCOPED_TRACE (juce::String (positions[i].x) + ", " + juce::String (positions[i].y));
        const auto scaled = draw (rendered, 2.0f * positions[i]);
        ASSERT_TRUE (scaled.has_value());
        EXPECT_NEAR (scaled->x, 2.0f * atReference[i].x, 1.0e-3f);
        EXPECT_NEAR (scaled->y, 2.0f * atReference[i].y, 1.0e-3f);
    }

    // Moved: the same distances where the box went.
    rendered.placeShape (glm::translate (glm::mat4 (1.0f), glm::vec3 (-7.0f, 3.0f, 0.0f)) * reference, { 200.0f, 200.0f });
    const auto moved = draw (rendered, positions[0] + glm::vec2 (-7.0f, 3.0f));
    ASSERT_TRUE (moved.has_value());
    EXPECT_NEAR (moved->x, atReference[0].x, 1.0e-3f);
}

TEST_F (PalvoSDKRenderedShapeGpuTest, OutsideTheBoxTheDistanceGoesThroughTheBestBorderPointPlusHalfTheScale)
{
    // Through the border point B (where the rendered shape's own answer is B's looked-up distance
    // times the scale): |P - B| + that + half the scale.
    const auto moved = glm::translate (glm::mat4 (1.0f), glm::vec3 (100.0f, 0.0f, 0.0f)) * reference;
    const auto scaled = glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f, 2.0f, 1.0f)) * reference;
    const struct { glm::mat4 placement; glm::vec2 position, border; float scale; } cases[] =
    {
        { reference, { 120.0f, 50.0f }, { 90.0f, 50.0f }, 1.0f },      // right of the box
        { reference, { 50.0f, 0.0f }, { 50.0f, 10.0f }, 1.0f },        // above it
        { moved, { 220.0f, 50.0f }, { 190.0f, 50.0f }, 1.0f },         // moved right by 100 pixels
        { scaled, { 240.0f, 100.0f }, { 180.0f, 100.0f }, 2.0f },      // scaled by 2
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.position.x) + ", " + juce::String (c.position.y));
        rendered.placeShape (c.placement, { 400.0f, 400.0f });
        const auto atBorder = draw (rendered, c.border);
        const auto drawn = draw (rendered, c.position);
        ASSERT_TRUE (atBorder.has_value() && drawn.has_value());
        EXPECT_NEAR (drawn->x, glm::length (c.position - c.border) + atBorder->x + 0.5f * c.scale, 0.05f);
    }

    // Left of the box, the nearest border point (10, 30) is not the best: through (10, 34), on the
    // line to the circle's centre, the way is 0.87 pixel shorter. The search finds it. (Border
    // lookups read the texels half a pixel inside, which the added half pixel makes up.)
    rendered.placeShape (reference, { 100.0f, 100.0f });
    const glm::vec2 left { 0.0f, 30.0f };
    const auto atNearest = draw (rendered, { 10.0f, 30.0f });
    const auto drawn = draw (rendered, left);
    ASSERT_TRUE (drawn.has_value() && atNearest.has_value());
    EXPECT_LT (drawn->x, 10.0f + atNearest->x + 0.5f - 0.6f);
    EXPECT_NEAR (drawn->x, circleDistance (left, { 50.0f, 50.0f }, 25.0f), 0.25f);
}

TEST_F (PalvoSDKRenderedShapeGpuTest, BelowHalfAPixelFromTheNearestBorderPointTheSearchDoesNotRun)
{
    // The box's left border x = 50 crosses the circle's top at (50, 25). Just left of the border
    // near that point the way through the nearest border point is under half a pixel; the search
    // would have found a shorter one through a border point inside the circle.
    ASSERT_TRUE (rendered.rasterize (*target, { 50.0f, 10.0f }, { 90.0f, 90.0f }, { 40, 80 }, true));
    const glm::vec2 position { 49.9f, 24.7f }, nearest { 50.0f, 24.7f };
    const auto atNearest = draw (rendered, nearest);
    const auto drawn = draw (rendered, position);
    ASSERT_TRUE (atNearest.has_value() && drawn.has_value());
    ASSERT_LT (0.1f + atNearest->x, 0.5f);
    EXPECT_NEAR (drawn->x, 0.1f + atNearest->x + 0.5f, 0.02f);
}

TEST_F (PalvoSDKRenderedShapeGpuTest, ARenderedListHandsOutItsSourcesRasterisedAndCountsAsItsSource)
{
    SingleShapeList source;
    source.set (glm::mat4 (1.0f), circle.get());
    RenderedShapeList list;
    EXPECT_EQ (list.getNumShapes(), 0);

    FrameBufferRenderer own;
    own.initialize (gpu->context.get(), nullptr, "RenderedShapeList", false);
    own.getGraphicsRenderer()->setStandardResources (resources.get());
    list.set (&source, &own);
    EXPECT_EQ (list.getNumShapes(), 1);

    std::vector<Shape*> visited;
    EXPECT_TRUE (list.forEachShape ({ 100.0f, 100.0f }, glm::mat4 (1.0f), [&visited] (Shape& shape) { visited.push_back (&shape); return true; }));
    ASSERT_EQ (visited.size(), 1u);
    EXPECT_EQ (visited[0], &list.getRenderedShape());
    EXPECT_EQ (list.getRenderedShape().sourceShape.get(), circle.get());

    const auto drawn = draw (list.getRenderedShape(), { 50.5f, 50.5f });
    ASSERT_TRUE (drawn.has_value());
    EXPECT_NEAR (drawn->x, circleDistance ({ 50.5f, 50.5f }, { 50.0f, 50.0f }, 25.0f), 0.5f);

    // A source whose box is empty (its corners at infinity) is not rasterised: the list leaves it out.
    struct Unbounded : test::TestCircleShape { Box2d computeBoundingBox() const override { return {}; } } unbounded;
    unbounded.radius.setValue (0.25);
    SingleShapeList unboundedSource;
    unboundedSource.set (glm::mat4 (1.0f), &unbounded);
    RenderedShapeList unboundedList;
    unboundedList.set (&unboundedSource, &own);
    visited.clear();
    EXPECT_TRUE (unboundedList.forEachShape ({ 100.0f, 100.0f }, glm::mat4 (1.0f), [&visited] (Shape& shape) { visited.push_back (&shape); return true; }));
    EXPECT_TRUE (visited.empty());
    EXPECT_EQ (unboundedList.getRenderedShape().attributesSampler.pixelBuffer.get(), nullptr);

    list.getRenderedShape().attributesSampler.pixelBuffer.set (nullptr, false);
    list.getRenderedShape().edgeColorSampler.pixelBuffer.set (nullptr, false);
    list.getRenderedShape().fillColorSampler.pixelBuffer.set (nullptr, false);
}

//==============================================================================
/** A rendered shape of the fixture's renderer, its samplers let go before the renderer goes. */
struct RenderedFromFixture
{
    RenderedShape shape;

    ~RenderedFromFixture()
    {
        shape.attributesSampler.pixelBuffer.set (nullptr, false);
        shape.edgeColorSampler.pixelBuffer.set (nullptr, false);
        shape.fillColorSampler.pixelBuffer.set (nullptr, false);
    }
};

TEST_F (PalvoSDKRenderedShapeGpuTest, RenderingFromASourceCoversItsPixelBoxAndTenPixelsMore)
{
    // The circle's box is the unit square: (0, 0) to (100, 100) pixels, 120 with the margins, a
    // texture of the smallest side.
    RenderedFromFixture fixture;
    auto& fresh = fixture.shape;
    ASSERT_TRUE (fresh.renderFrom (*circle, *target, { 100.0f, 100.0f }, false));
    EXPECT_EQ (fresh.sourceShape.get(), circle.get());
    EXPECT_EQ (fresh.boundingBoxMinimum.toVec2(), glm::vec2 (-10.0f));
    EXPECT_EQ (fresh.boundingBoxMaximum.toVec2(), glm::vec2 (110.0f));
    EXPECT_EQ (target->getResolution(), glm::ivec2 (256, 256));
    EXPECT_EQ (fresh.referenceTransform.getMatrix(), reference);
    EXPECT_TRUE (fresh.isClosed());
    EXPECT_EQ (fresh.computeBoundingBox().maximum, glm::vec2 (1.0f));
    EXPECT_NE (fresh.attributesSampler.pixelBuffer.get(), nullptr);
    EXPECT_NE (fresh.fillColorSampler.pixelBuffer.get(), nullptr);

    fresh.placeShape (reference, { 100.0f, 100.0f });
    EXPECT_NEAR (fresh.getEdgeLength().getValue(), circle->getEdgeLength().getValue(), 1.0e-3);

    for (auto p : { glm::vec2 (50.5f, 50.5f), glm::vec2 (80.5f, 50.5f), glm::vec2 (2.5f, 97.5f), glm::vec2 (-5.5f, 50.5f) })
    {
        SCOPED_TRACE (juce::String (p.x) + ", " + juce::String (p.y));
        const auto drawn = draw (fresh, p);
        ASSERT_TRUE (drawn.has_value());
        EXPECT_NEAR (drawn->x, circleDistance (p, { 50.0f, 50.0f }, 25.0f), 0.6f);
    }

    // A small circle placed in the middle of a larger canvas: its own box, not the canvas.
    circle->placeShape (glm::translate (glm::mat4 (1.0f), glm::vec3 (300.0f, 200.0f, 0.0f)) * glm::scale (glm::mat4 (1.0f), glm::vec3 (400.0f, 300.0f, 1.0f)),
                        { 1000.0f, 800.0f });
    ASSERT_TRUE (fresh.renderFrom (*circle, *target, { 1000.0f, 800.0f }, false));
    EXPECT_EQ (fresh.boundingBoxMinimum.toVec2(), glm::vec2 (290.0f, 190.0f));
    EXPECT_EQ (fresh.boundingBoxMaximum.toVec2(), glm::vec2 (710.0f, 510.0f));
    EXPECT_EQ (target->getResolution(), glm::ivec2 (420, 320));

    // The whole canvas, when asked.
    circle->setVersion (circle->getVersion() + 1);
    ASSERT_TRUE (fresh.renderFrom (*circle, *target, { 1000.0f, 800.0f }, true));
    EXPECT_EQ (fresh.boundingBoxMinimum.toVec2(), glm::vec2 (-10.0f));
    EXPECT_EQ (fresh.boundingBoxMaximum.toVec2(), glm::vec2 (1010.0f, 810.0f));
    EXPECT_EQ (target->getResolution(), glm::ivec2 (1020, 820));
}

TEST_F (PalvoSDKRenderedShapeGpuTest, AnUnchangedStampKeepsTheLastRasterisation)
{
    RenderedFromFixture fixture;
    auto& fresh = fixture.shape;
    ASSERT_TRUE (fresh.renderFrom (*circle, *target, { 100.0f, 100.0f }, false));
    const glm::vec2 centre { 50.5f, 50.5f };

    // What the rasterisation itself set does not count against it: the renderer is not asked for
    // another pass (its resolution is left as another caller set it).
    target->setResolution (64, 64);
    ASSERT_TRUE (fresh.renderFrom (*circle, *target, { 100.0f, 100.0f }, false));
    EXPECT_EQ (target->getResolution(), glm::ivec2 (64, 64));

    // Placing the rendered shape is a change of its own: drawn once more, then no more.
    fresh.placeShape (reference, { 100.0f, 100.0f });
    ASSERT_TRUE (fresh.renderFrom (*circle, *target, { 100.0f, 100.0f }, false));
    EXPECT_EQ (target->getResolution(), glm::ivec2 (256, 256));

    // The radius changes, the version does not: the textures still hold the first circle.
    circle->radius.setValue (0.1);
    target->setResolution (64, 64);
    ASSERT_TRUE (fresh.renderFrom (*circle, *target, { 100.0f, 100.0f }, false));
    EXPECT_EQ (target->getResolution(), glm::ivec2 (64, 64));
    auto drawn = draw (fresh, centre);
    ASSERT_TRUE (drawn.has_value());
    EXPECT_NEAR (drawn->x, circleDistance (centre, { 50.0f, 50.0f }, 25.0f), 0.5f);

    // A new version draws the new circle.
    circle->setVersion (circle->getVersion() + 1);
    ASSERT_TRUE (fresh.renderFrom (*circle, *target, { 100.0f, 100.0f }, false));
    EXPECT_EQ (target->getResolution(), glm::ivec2 (256, 256));
    drawn = draw (fresh, centre);
    ASSERT_TRUE (drawn.has_value());
    EXPECT_NEAR (drawn->x, circleDistance (centre, { 50.0f, 50.0f }, 10.0f), 0.5f);

    // So does a change of the rendered shape itself.
    circle->radius.setValue (0.2);
    fresh.debugPosition.setVec2 ({ 0.5f, 0.5f });
    ASSERT_TRUE (fresh.renderFrom (*circle, *target, { 100.0f, 100.0f }, false));
    drawn = draw (fresh, centre);
    ASSERT_TRUE (drawn.has_value());
    EXPECT_NEAR (drawn->x, circleDistance (centre, { 50.0f, 50.0f }, 20.0f), 0.5f);
}

TEST_F (PalvoSDKRenderedShapeGpuTest, ASourceWithAnEmptyBoxIsNotRasterised)
{
    RenderedFromFixture fixture;
    auto& fresh = fixture.shape;
    EmptyShape empty;
    empty.placeShape (reference, { 100.0f, 100.0f });
    target->setResolution (64, 64);
    EXPECT_FALSE (fresh.renderFrom (empty, *target, { 100.0f, 100.0f }, false));
    EXPECT_EQ (fresh.sourceShape.get(), nullptr);
    EXPECT_EQ (fresh.attributesSampler.pixelBuffer.get(), nullptr);
    EXPECT_EQ (fresh.boundingBoxMinimum.toVec2(), glm::vec2 (0.0f));
    EXPECT_EQ (target->getResolution(), glm::ivec2 (64, 64)) << "no pass";

    // Nor one placed where its box has no finite pixels.
    circle->placeShape (glm::scale (glm::mat4 (1.0f), glm::vec3 (std::numeric_limits<float>::infinity(), 1.0f, 1.0f)), { 100.0f, 100.0f });
    EXPECT_FALSE (fresh.renderFrom (*circle, *target, { 100.0f, 100.0f }, false));
    EXPECT_EQ (fresh.sourceShape.get(), nullptr);
}

} // namespace
} // namespace palvo
