// The shape snippets compiled by the shader compiler and run on Mesa's llvmpipe (EGL surfaceless):
// a probe holds a shape and a shape context and writes what the shape answers at one pixel
// position (distance, edge position, isEmpty, isClosed; or its fill colour; or the context packed
// into a matrix and unpacked), read back from a float target.

#include "PalvoSDK/Graphics/Geometry/SdfMerger.h"
#include "PalvoSDK/Graphics/Renderer/Simple2dVertexShader.h"
#include "PalvoSDK/Layer/Shape/EmptyShape.h"
#include "PalvoSDK/Layer/Shape/MergedShape.h"
#include "PalvoSDK/Layer/Shape/PlacedShape.h"
#include "PalvoSDK/Layer/Shape/ShapeContext.h"
#include "PalvoSDK/Layer/Shape/Tests/ShapeGpuProbe.h"
#include "PalvoSDK/Layer/Shape/Tests/TestCircleShape.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/ShaderGpuTest.h"

#include "Graphics/Context/FragmentShader.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <optional>

namespace palvo
{
namespace
{

constexpr char colorOutput[] = "color";
using ShapeGpuProbeClass = test::ShapeGpuProbeClassOf<colorOutput>;
using test::ShapeGpuProbe;

//==============================================================================
class PalvoSDKShapeGpuTest : public test::ShaderGpuTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (startShaderGpu ("ShapeGpuTests", std::vector<zek::LibraryRegistration>
        {
            test::testCircleShapeRegistration(),
            zek::registerClass<ShapeGpuProbeClass> ("ShapeGpuProbe"),
        }, "ShapeGpu"));
        fullFrame = test::makeTestObject<Simple2dVertexShader> ("Simple2dVertexShader");
        probe = test::makeTestObject<ShapeGpuProbe> ("ShapeGpuProbe");
        circle = test::makeTestObject<test::TestCircleShape> ("TestCircleShape");
        other = test::makeTestObject<test::TestCircleShape> ("TestCircleShape");
        ASSERT_NE (fullFrame, nullptr);
        ASSERT_NE (probe, nullptr);
        ASSERT_NE (circle, nullptr);
        probe->context.set (&context, false);
        setCircle (*circle, { 0.5f, 0.5f }, 0.25, { 1.0f, 0.0f, 0.0f, 1.0f });
        setCircle (*other, { 0.75f, 0.5f }, 0.25, { 0.0f, 0.0f, 1.0f, 1.0f });
    }

    void TearDown() override
    {
        probe.reset();
        circle.reset();
        other.reset();
        fullFrame.reset();
        stopShaderGpu();
    }

    static void setCircle (test::TestCircleShape& c, glm::vec2 centre, double radius, glm::vec4 colour)
    {
        c.center.x.setValue (centre.x);
        c.center.y.setValue (centre.y);
        c.radius.setValue (radius);
        c.color.setRGBA (colour.r, colour.g, colour.b, colour.a);
    }

    /** What the probe writes in mode for shape at position (pixels). */
    std::optional<glm::vec4> draw (Shape& shape, glm::vec2 position, int mode = 0)
    {
        return test::drawShapeProbe (*gpu, *fullFrame, *probe, shape, position, mode);
    }

    /** merged: the circle with the other circle merged in by merger at full opacity, no joiner,
        placed. */
    void mergeCircles (MergedShape& merged, int merger)
    {
        merged.existingShape.set (circle.get(), false);
        merged.addedShape.set (other.get(), false);
        merged.options.set (merger, 1.0, nullptr, 0.0);
        merged.placeShape (placement, resolution);
    }

    // Normalised coordinates to pixels: 100 pixels a unit, shifted by (10, 20).
    const glm::mat4 placement = glm::translate (glm::mat4 (1.0f), glm::vec3 (10.0f, 20.0f, 0.0f))
                                  * glm::scale (glm::mat4 (1.0f), glm::vec3 (100.0f, 100.0f, 1.0f));
    const glm::vec2 resolution { 200.0f, 200.0f };

    ShapeContext context;
    std::unique_ptr<Simple2dVertexShader> fullFrame;
    std::unique_ptr<ShapeGpuProbe> probe;
    std::unique_ptr<test::TestCircleShape> circle, other;
};

//==============================================================================
TEST_F (PalvoSDKShapeGpuTest, TheTestCircleIsPlacedInPixels)
{
    circle->placeShape (placement, resolution);
    EXPECT_NEAR (circle->getEdgeLength().getValue(), 2.0 * juce::MathConstants<double>::pi * 25.0, 1.0e-3);

    // Centre (60, 70), radius 25: inside, on the edge, outside.
    const struct { glm::vec2 position; float distance; } cases[] = { { { 60, 70 }, -25 }, { { 85, 70 }, 0 }, { { 60, 105 }, 10 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.position.x) + ", " + juce::String (c.position.y));
        const auto drawn = draw (*circle, c.position);
        ASSERT_TRUE (drawn.has_value());
        EXPECT_NEAR (drawn->x, c.distance, 1.0e-3f);
        EXPECT_EQ (drawn->z, 0.0f);
        EXPECT_EQ (drawn->w, 1.0f);
    }
}

TEST_F (PalvoSDKShapeGpuTest, AnEmptyShapeIsFarEverywhereAndItsDecoratorsAreNotEmpty)
{
    EmptyShape empty;
    PlacedShape placed;
    placed.shape.set (&empty, false);
    placed.transform.setMatrix (glm::scale (glm::mat4 (1.0f), glm::vec3 (3.0f)));

    for (auto position : { glm::vec2 (0.0f), glm::vec2 (57.0f, -3.0f) })
    {
        const auto fromEmpty = draw (empty, position);
        const auto fromPlaced = draw (placed, position);
        ASSERT_TRUE (fromEmpty.has_value() && fromPlaced.has_value());
        EXPECT_EQ (*fromEmpty, glm::vec4 (1.0e9f, 0.0f, 1.0f, 0.0f));
        EXPECT_EQ (*fromPlaced, glm::vec4 (1.0e9f, 0.0f, 0.0f, 0.0f)) << "isEmpty is not forwarded";
    }
}

TEST_F (PalvoSDKShapeGpuTest, APlacedShapePlacesItsShapeThroughItsTransformAndForwardsItsAnswers)
{
    PlacedShape placed;
    placed.shape.set (circle.get(), false);
    placed.transform.setMatrix (glm::translate (glm::mat4 (1.0f), glm::vec3 (0.5f, 0.0f, 0.0f)));
    placed.placeShape (placement, resolution);

    EXPECT_EQ (circle->placement.getMatrix(), placement * placed.transform.getMatrix());
    EXPECT_DOUBLE_EQ (placed.getEdgeLength().getValue(), circle->getEdgeLength().getValue());

    // The circle's centre moved by half a unit: (110, 70).
    const auto drawn = draw (placed, { 110.0f, 70.0f });
    ASSERT_TRUE (drawn.has_value());
    EXPECT_NEAR (drawn->x, -25.0f, 1.0e-3f);
    EXPECT_EQ (drawn->w, 1.0f);
}

TEST_F (PalvoSDKShapeGpuTest, AMergedShapeContinuesTheEdgeOfTheNearerAddedShapeAfterTheExistingOne)
{
    MergedShape merged;
    mergeCircles (merged, SdfMerger::add);
    EXPECT_NEAR (merged.getEdgeLength().getValue(), circle->getEdgeLength().getValue() + other->getEdgeLength().getValue(), 1.0e-9);

    // Right of the added circle (centre (85, 70)), far from the existing one (centre (60, 70)).
    const glm::vec2 nearAdded { 115.0f, 70.0f };
    const auto fromMerged = draw (merged, nearAdded);
    const auto fromAdded = draw (*other, nearAdded);
    const auto fromExisting = draw (*circle, nearAdded);
    ASSERT_TRUE (fromMerged.has_value() && fromAdded.has_value() && fromExisting.has_value());
    EXPECT_NEAR (fromMerged->y, fromAdded->y + (float) circle->getEdgeLength().getValue(), 1.0e-3f);
    EXPECT_NEAR (fromMerged->x, std::min (fromAdded->x, fromExisting->x), 1.0e-3f) << "add is the union";
    EXPECT_EQ (fromMerged->w, 0.0f) << "a merged shape is open";

    // Nearer the existing circle: its own edge position.
    const glm::vec2 nearExisting { 20.0f, 70.0f };
    const auto fromMergedLeft = draw (merged, nearExisting);
    const auto fromExistingLeft = draw (*circle, nearExisting);
    ASSERT_TRUE (fromMergedLeft.has_value() && fromExistingLeft.has_value());
    EXPECT_NEAR (fromMergedLeft->y, fromExistingLeft->y, 1.0e-3f);
}

TEST_F (PalvoSDKShapeGpuTest, AMergedShapeInAddFillsInsideTheExistingShapeWithItsColourAndElsewhereWithTheAdded)
{
    MergedShape merged;
    mergeCircles (merged, SdfMerger::add);

    const struct { glm::vec2 position; glm::vec4 colour; } cases[] =
    {
        { { 60, 70 }, { 1, 0, 0, 1 } },     // inside the existing circle only
        { { 80, 70 }, { 1, 0, 0, 1 } },     // inside both
        { { 105, 70 }, { 0, 0, 1, 1 } },    // inside the added circle only
        { { 180, 180 }, { 0, 0, 1, 1 } },   // outside both
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.position.x) + ", " + juce::String (c.position.y));
        const auto drawn = draw (merged, c.position, 1);
        ASSERT_TRUE (drawn.has_value());
        EXPECT_EQ (*drawn, c.colour);
    }
}

TEST_F (PalvoSDKShapeGpuTest, AMergedShapesPerShapeColoursStartTransparentBlack)
{
    // Empty shapes leave the colour they are given: what the merge mixes is its own start value.
    EmptyShape first, second;
    MergedShape merged;
    merged.existingShape.set (&first, false);
    merged.addedShape.set (&second, false);

    for (int merger : { (int) SdfMerger::replace, (int) SdfMerger::add, (int) SdfMerger::subtract, (int) SdfMerger::exclude })
    {
        SCOPED_TRACE (merger);
        merged.options.set (merger, 0.5, nullptr, 0.0);
        const auto drawn = draw (merged, { 3.0f, 4.0f }, 1);
        ASSERT_TRUE (drawn.has_value());
        EXPECT_EQ (*drawn, glm::vec4 (0.0f));
    }
}

TEST_F (PalvoSDKShapeGpuTest, WithoutAJoinerRadiusTheOtherMergesTakeTheNearerShapesColour)
{
    MergedShape merged;
    mergeCircles (merged, SdfMerger::subtract);

    // Nearer the existing circle, nearer the added one: never a colour made of a division by 0.
    const auto left = draw (merged, { 40.0f, 70.0f }, 1);
    const auto right = draw (merged, { 120.0f, 70.0f }, 1);
    ASSERT_TRUE (left.has_value() && right.has_value());
    EXPECT_EQ (*left, glm::vec4 (1, 0, 0, 1));
    EXPECT_EQ (*right, glm::vec4 (0, 0, 1, 1));
}

TEST_F (PalvoSDKShapeGpuTest, AContextPackedIntoAMatrixAndUnpackedKeepsItsEightFields)
{
    context.set (7, 12, 123.5, 45.25, 900.75, 2, 100.0);
    const auto first = draw (*circle, {}, 2);
    const auto second = draw (*circle, {}, 3);
    ASSERT_TRUE (first.has_value() && second.has_value());
    EXPECT_EQ (*first, glm::vec4 (7.0f, 12.0f, 123.5f, 45.25f));
    // edgeThickness has no variable: unbound, it is 0; set in the shader, it is packed too.
    EXPECT_EQ (*second, glm::vec4 (900.75f, 2.0f, 100.0f, 0.0f));
    const auto thick = draw (*circle, {}, 4);
    ASSERT_TRUE (thick.has_value());
    EXPECT_EQ (thick->x, 0.625f);
}

} // namespace
} // namespace palvo
