#include "MediaTypeTestSupport.h"

#include "Graphics/Type/Matrix3d.h"
#include "Graphics/Type/Vector2d.h"
#include "PalvoSDK/Type/Segment2d.h"

namespace palvo::mediatest
{
namespace
{

using MediaCanvasPositionTest = MediaTypeTest;

void expectNearPoint (const glm::vec2& actual, const glm::vec2& expected)
{
    EXPECT_NEAR (actual.x, expected.x, 1.0e-5f);
    EXPECT_NEAR (actual.y, expected.y, 1.0e-5f);
}

TEST_F (MediaCanvasPositionTest, PositionStatesInAUnitConvertThroughTheCanvas)
{
    MediaTestCanvasHolder holder;

    EXPECT_TRUE (loadText (holder.position, "{unit = \"pixels\", x = 960, y = 540}"));
    expectNearPoint (holder.position.toVec2(), { 0.5f, 0.5f });

    // Written by the first version of the class: percents without a unit.
    EXPECT_TRUE (loadText (holder.position, "{x = 50, y = 25}", 1));
    expectNearPoint (holder.position.toVec2(), { 0.5f, 0.25f });

    // Otherwise fractions; an older "z" is dropped silently.
    EXPECT_TRUE (loadText (holder.position, "{x = 0.1, y = 0.2, z = 3}"));
    expectNearPoint (holder.position.toVec2(), { 0.1f, 0.2f });
    EXPECT_TRUE (reports.isEmpty()) << reports;

    graphics::Vector2d vector;
    EXPECT_TRUE (holder.position.assignTo (vector));
    EXPECT_DOUBLE_EQ (vector.x.getValue(), (double) 0.1f);
    vector.y.setValue (0.7);
    EXPECT_TRUE (holder.position.assignFrom (vector));
    expectNearPoint (holder.position.toVec2(), { 0.1f, 0.7f });
}

TEST_F (MediaCanvasPositionTest, SizeSetBeforeItsCanvasSavesItsAmountsInTheirUnit)
{
    Canvas2dSize loose;
    loose.getWidthValueObject().setValueInPixels (1920.0);
    loose.getHeightValueObject().setValueInPixels (1080.0);

    auto state = zek::Object::exportState (loose, false, false);
    ASSERT_NE (state, nullptr);
    ASSERT_EQ (state->getNumVariables(), 4);
    EXPECT_EQ (state->getVariableName (0), "unit");
    EXPECT_EQ (state->getVariableValue (0)->toString(), "\"pixels\"");
    EXPECT_EQ (state->findVariableValue ("width")->getReal(), 1920.0);
    EXPECT_EQ (state->findVariableValue ("height")->getReal(), 1080.0);
    EXPECT_EQ (state->findVariableValue ("linked")->toString(), "false");

    MediaTestCanvasHolder holder;
    holder.canvasResolution = { 3840.0f, 2160.0f };
    zek::ToStringExecutionContext context (reports);
    EXPECT_TRUE (zek::loadObjectFromState (holder.size, context, state, false));
    expectNearPoint (holder.size.toVec2(), { 0.5f, 0.5f });
    EXPECT_DOUBLE_EQ (holder.size.getRatio(), 1.0);

    // Once converted, the size saves its fractions.
    EXPECT_TRUE (exportText (holder.size).contains ("ratio")) << exportText (holder.size);
}

TEST_F (MediaCanvasPositionTest, SizeCopiedOntoACanvasKeepsTheProportionOfItsConvertedSides)
{
    // A linked square of 4 x 4 pixels that waits for its canvas, as a class default gives it.
    Canvas2dSize loose;
    loose.linked.setValue (true);
    loose.getWidthValueObject().setValueInPixels (4.0);
    loose.getHeightValueObject().setValueInPixels (4.0);

    MediaTestCanvasHolder holder;
    ASSERT_TRUE (loose.copyTo (holder.size));
    expectNearPoint (holder.size.toVec2(), { 4.0f / 1920.0f, 4.0f / 1080.0f });
    EXPECT_NEAR (holder.size.getRatio(), 1080.0 / 1920.0, 1.0e-9);

    // Still a square in pixels once one side is edited, and the same ratio as a reload gives.
    holder.size.getWidthValueObject().setFraction (8.0 / 1920.0);
    EXPECT_NEAR (holder.size.getHeightValue(), 8.0 / 1080.0, 1.0e-9);

    // Sides copied as they are keep the copied ratio, also where a side of 0 tells none.
    Canvas2dSize flat, copied;
    ASSERT_TRUE (loadText (flat, "{width = 0.5, height = 0.0, ratio = 2.0}"));
    ASSERT_EQ (flat.getRatio(), 2.0);
    ASSERT_TRUE (flat.copyTo (copied));
    EXPECT_EQ (copied.getRatio(), 2.0);
}

TEST_F (MediaCanvasPositionTest, LinkedTangentMovesTheOtherHandleInPixelSpace)
{
    MediaTestCanvasHolder holder;
    auto& tangent = holder.tangent;

    tangent.linked.setValue (false);
    tangent.negative.setVec2 ({ -0.1f, -0.1f });
    tangent.positive.setVec2 ({ 0.1f, 0.1f });
    EXPECT_FLOAT_EQ (tangent.getLinkRatio(), 1.0f);
    EXPECT_NEAR (tangent.getLinkAngle(), 0.0f, 1.0e-6f);
    tangent.linked.setValue (true);

    tangent.negative.setVec2 ({ -0.2f, -0.1f });
    expectNearPoint (tangent.positive.toVec2(), { 0.2f, 0.1f });

    // A handle moved onto a canvas axis moves nothing.
    tangent.negative.y.setFraction (0.0);
    expectNearPoint (tangent.positive.toVec2(), { 0.2f, 0.1f });
    tangent.negative.y.setFraction (-0.1);

    // Unlinked handles keep the relation of the moment they are linked again: half as long.
    tangent.linked.setValue (false);
    tangent.negative.setVec2 ({ -0.1f, -0.05f });
    tangent.linked.setValue (true);
    EXPECT_NEAR (tangent.getLinkRatio(), 0.5f, 1.0e-5f);
    tangent.positive.setVec2 ({ 0.4f, 0.2f });
    expectNearPoint (tangent.negative.toVec2(), { -0.2f, -0.1f });
}

TEST_F (MediaCanvasPositionTest, HandlesPastTheFloatsInPixelsStillLinkByNumbers)
{
    MediaTestCanvasHolder holder;
    auto& tangent = holder.tangent;

    // In pixels of the canvas both handles pass the largest float: their relation is measured all the
    // same, and the handle that follows stays a number.
    tangent.linked.setValue (false);
    tangent.negative.setVec2 ({ -1.0e38f, 1.0e38f });
    tangent.positive.setVec2 ({ 1.0e38f, 0.0f });
    EXPECT_NEAR (tangent.getLinkRatio(), std::hypot (1920.0f, 1080.0f) / 1920.0f, 1.0e-5f);
    EXPECT_TRUE (std::isfinite (tangent.getLinkAngle()));
    tangent.linked.setValue (true);
    tangent.negative.setVec2 ({ -2.0e38f, 2.0e38f });
    EXPECT_FALSE (std::isnan (tangent.positive.x.getValue()) || std::isnan (tangent.positive.y.getValue()));

    // A handle so much longer than the other that their ratio is no float links as a degenerate one.
    tangent.linked.setValue (false);
    tangent.negative.setVec2 ({ -0.2f, -0.1f });
    tangent.positive.setVec2 ({ 1.0e38f, 0.0f });
    EXPECT_EQ (tangent.getLinkRatio(), 1.0f);
    EXPECT_EQ (tangent.getLinkAngle(), 0.0f);
    tangent.linked.setValue (true);
    tangent.negative.setVec2 ({ -0.1f, -0.1f });
    expectNearPoint (tangent.positive.toVec2(), { 0.1f, 0.1f });
}

TEST_F (MediaCanvasPositionTest, SegmentGivesItsMatrixColumnsAndDrawsItsHelper)
{
    Segment2d segment;
    segment.begin.setVec2 ({ 0.1f, 0.2f });
    segment.end.setVec2 ({ 0.3f, 0.4f });

    graphics::Matrix3d matrix;
    EXPECT_TRUE (segment.isConvertibleTo (matrix));
    EXPECT_TRUE (segment.assignTo (matrix));
    const auto& m = matrix.getMatrix();
    EXPECT_EQ (m[0], glm::vec3 (0.1f, 0.2f, 0.0f));
    EXPECT_EQ (m[1], glm::vec3 (0.3f, 0.4f, 0.0f));
    EXPECT_EQ (m[2], glm::vec3 (0.0f));

    RecordingRenderer renderer;
    segment.renderBuiltinHelpers (renderer, false);
    EXPECT_TRUE (renderer.calls.isEmpty());

    segment.renderBuiltinHelpers (renderer, true);
    EXPECT_EQ (renderer.calls.joinIntoString ("\n"),
               "colour 1 1 1 1\nline 0.1 0.2 0 0.3 0.4 0\npoint 0.1 0.2 0 3\npoint 0.3 0.4 0 3\nend");

    // A refused draw draws nothing and ends nothing.
    renderer.calls.clear();
    renderer.accept = false;
    segment.renderBuiltinHelpers (renderer, true);
    EXPECT_EQ (renderer.calls.joinIntoString ("\n"), "colour 1 1 1 1");
}

} // namespace
} // namespace palvo::mediatest
