// Paths as reflected values (defaults, State text of their interpolations, changes inside their
// points) and as outlines: the kind of each segment, the sampled polyline and the answers a path
// gives about its tangents.

#include "PalvoSDK/Layer/Shape/Path2d.h"
#include "PalvoSDK/Layer/Shape/Path2dControlPoint.h"
#include "PalvoSDK/Layer/Shape/Path2dTangents.h"
#include "PalvoSDK/Layer/Shape/PathInterpolation.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

namespace palvo
{
namespace
{

class PalvoSDKPathTest : public test::SdkObjectModelTest
{
protected:
    /** Appends a point at position with the handles and interpolations given. */
    static Path2dControlPoint& addPoint (Path2d& path, glm::vec2 position, glm::vec2 negative = {}, glm::vec2 positive = {},
                                        int input = PathInterpolation::linear, int output = PathInterpolation::linear)
    {
        auto* point = new Path2dControlPoint();
        point->position.setVec2 (position);
        point->tangents.linked.setValue (false);
        point->tangents.negative.setVec2 (negative);
        point->tangents.positive.setVec2 (positive);
        point->tangents.inputInterpolation.setValue (input);
        point->tangents.outputInterpolation.setValue (output);
        path.points.append (point, false);
        return *point;
    }
};

class SpyPath : public Path2d
{
public:
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override
    {
        changed.push_back (&variable);
        Path2d::variableChanged (variable, changedObject);
    }

    std::vector<zek::Object*> changed;
};

//==============================================================================
TEST_F (PalvoSDKPathTest, NewPathsAndPointsHaveTheirDefaults)
{
    auto path = test::makeTestObject<Path2d> ("Path2d");
    ASSERT_NE (path, nullptr);
    EXPECT_FALSE (path->closed.getValue());
    EXPECT_TRUE (path->points.isEmpty());
    EXPECT_EQ (path->getNumSegments(), 0);
    EXPECT_TRUE (path->sample (8).empty());

    auto point = test::makeTestObject<Path2dControlPoint> ("Path2dControlPoint");
    ASSERT_NE (point, nullptr);
    EXPECT_EQ (point->position.toVec2(), glm::vec2 (0.0f));
    EXPECT_TRUE (point->tangents.linked.getValue());
    EXPECT_EQ (point->tangents.inputInterpolation.getValue(), PathInterpolation::linear);
    EXPECT_EQ (point->tangents.outputInterpolation.getValue(), PathInterpolation::linear);

    auto* points = Path2d::getStaticClass()->getVariableDeclaration ("points");
    ASSERT_NE (points, nullptr);
    EXPECT_TRUE (Path2d::getStaticClass()->getBooleanAttribute (points, "propagateChildrenChanges", false));
    EXPECT_TRUE (Path2d::getStaticClass()->getBooleanAttribute (points, "oftenAnimated", false));
    EXPECT_EQ (Path2dTangents::getStaticClass()->getBaseClass(), zek::findClass ("Canvas2dTangent"));
}

TEST_F (PalvoSDKPathTest, InterpolationsLoadFromTheirNamesOnly)
{
    const struct { const char* text; bool loads; juce::int64 value; } cases[] =
    {
        { "{inputInterpolation=\"cubic\"}", true, PathInterpolation::cubic },
        { "{inputInterpolation=\"quadratic\"}", true, PathInterpolation::quadratic },
        { "{inputInterpolation=\"linear\"}", true, PathInterpolation::linear },
        { "{inputInterpolation=\"bezier\"}", false, PathInterpolation::linear },
        { "{inputInterpolation=\"Cubic\"}", false, PathInterpolation::linear },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        Path2dTangents tangents;
        juce::String reported;
        zek::ToStringExecutionContext context (reported);
        zek::ObjectImporter importer (context, zek::State::readFromText (context, c.text, "PathTests"), false);
        importer.importObject (tangents);
        EXPECT_EQ (tangents.inputInterpolation.getValue(), c.value);
        EXPECT_EQ (reported.isEmpty(), c.loads) << reported;
    }
}

TEST_F (PalvoSDKPathTest, AChangeInsideAPointIsAChangeOfThePathsPoints)
{
    SpyPath path;
    auto& point = addPoint (path, { 0.1f, 0.1f });
    path.changed.clear();
    point.position.x.setValue (0.4);
    ASSERT_FALSE (path.changed.empty());
    EXPECT_EQ (path.changed.back(), &path.points);

    path.changed.clear();
    point.tangents.outputInterpolation.setValue (PathInterpolation::cubic);
    ASSERT_FALSE (path.changed.empty());
    EXPECT_EQ (path.changed.back(), &path.points);
}

TEST_F (PalvoSDKPathTest, ASegmentIsStraightQuadraticOrCubicByItsActiveHandles)
{
    using K = Path2d::SegmentKind;
    const glm::vec2 handle { 0.1f, 0.0f }, tiny { 5.0e-7f, 0.0f };
    const auto L = PathInterpolation::linear, Q = PathInterpolation::quadratic, C = PathInterpolation::cubic;

    const struct { const char* what; glm::vec2 out; int output; glm::vec2 in; int input; K kind; } cases[] =
    {
        { "linear both sides, with handles",     handle, L, handle, L, K::straight },
        { "quadratic handles shorter than 1e-6", tiny,   Q, tiny,   Q, K::straight },
        { "cubic handle shorter than 1e-6",      tiny,   C, {},     L, K::straight },
        { "quadratic out",                       handle, Q, {},     L, K::quadratic },
        { "quadratic in",                        {},     L, handle, Q, K::quadratic },
        { "quadratic both",                      handle, Q, handle, Q, K::quadratic },
        { "cubic out, quadratic in",             handle, C, handle, Q, K::cubic },
        { "quadratic out, cubic in",             handle, Q, handle, C, K::cubic },
        { "cubic in alone",                      {},     L, handle, C, K::cubic },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Path2d path;
        addPoint (path, { 0.0f, 0.0f }, {}, c.out, L, c.output);
        addPoint (path, { 1.0f, 0.0f }, c.in, {}, c.input, L);
        ASSERT_EQ (path.getNumSegments(), 1);
        EXPECT_EQ (path.getSegment (0).kind, c.kind);
    }

    // The quadratic's control is the active handle's end, or the middle of both.
    Path2d path;
    addPoint (path, { 0.0f, 0.0f }, {}, { 0.2f, 0.4f }, L, Q);
    addPoint (path, { 1.0f, 0.0f }, { -0.2f, 0.2f }, {}, L, L);
    EXPECT_EQ (path.getSegment (0).control, glm::vec2 (0.2f, 0.4f));
    path.points.getTypedElement (1)->tangents.inputInterpolation.setValue (Q);
    EXPECT_EQ (path.getSegment (0).control, glm::vec2 (0.5f, 0.3f));
}

TEST_F (PalvoSDKPathTest, SamplingFollowsTheSegmentsAndAClosedPathReturnsToItsFirstPoint)
{
    Path2d path;
    addPoint (path, { 0.0f, 0.0f });
    addPoint (path, { 1.0f, 0.0f }, {}, { 0.0f, 1.0f }, PathInterpolation::linear, PathInterpolation::quadratic);
    addPoint (path, { 1.0f, 1.0f });

    auto polyline = path.sample (4);
    ASSERT_EQ (polyline.size(), 1u + 1u + 4u);
    EXPECT_EQ (polyline[1], glm::vec2 (1.0f, 0.0f)) << "a straight segment gives its end only";
    // The quadratic (1, 0), (1, 1), (1, 1) at t = 0.5: (1, 0.75).
    EXPECT_NEAR (polyline[3].x, 1.0f, 1.0e-6f);
    EXPECT_NEAR (polyline[3].y, 0.75f, 1.0e-6f);
    EXPECT_EQ (polyline.back(), glm::vec2 (1.0f, 1.0f));

    path.closed.setValue (true);
    EXPECT_EQ (path.getNumSegments(), 3);
    polyline = path.sample (4);
    EXPECT_EQ (polyline.back(), glm::vec2 (0.0f, 0.0f));

    // A cubic from (0, 0) to (1, 0) through the handles' ends (0, 1) and (1, 1): (0.5, 0.75) halfway.
    Path2d cubic;
    addPoint (cubic, { 0.0f, 0.0f }, {}, { 0.0f, 1.0f }, PathInterpolation::linear, PathInterpolation::cubic);
    addPoint (cubic, { 1.0f, 0.0f }, { 0.0f, 1.0f }, {}, PathInterpolation::cubic, PathInterpolation::linear);
    const auto curve = cubic.sample (2);
    ASSERT_EQ (curve.size(), 3u);
    EXPECT_NEAR (curve[1].x, 0.5f, 1.0e-6f);
    EXPECT_NEAR (curve[1].y, 0.75f, 1.0e-6f);

    // Sample counts are bounded.
    EXPECT_EQ (path.sample (0).size(), 1u + 1u + 1u + 1u);
    EXPECT_EQ (path.sample (1 << 30).size(), 1u + 1u + (size_t) Path2d::maximumSamplesPerCurve + 1u);
}

TEST_F (PalvoSDKPathTest, APathAnswersAboutItsTangentsNeighbours)
{
    Path2d path;
    auto& a = addPoint (path, { 0.0f, 0.0f }, {}, {}, PathInterpolation::quadratic, PathInterpolation::cubic);
    addPoint (path, { 0.5f, 0.0f });
    auto& c = addPoint (path, { 1.0f, 1.0f });
    using Side = Canvas2dTangentOwner::Side;

    glm::vec2 position { -1.0f };
    EXPECT_FALSE (path.getNeighbourPosition (a.tangents, Side::negative, position)) << "an open path's first point";
    EXPECT_TRUE (path.getNeighbourPosition (a.tangents, Side::positive, position));
    EXPECT_EQ (position, glm::vec2 (0.5f, 0.0f));
    EXPECT_FALSE (path.getNeighbourPosition (c.tangents, Side::positive, position));

    path.closed.setValue (true);
    EXPECT_TRUE (path.getNeighbourPosition (a.tangents, Side::negative, position));
    EXPECT_EQ (position, glm::vec2 (1.0f, 1.0f));
    EXPECT_TRUE (path.getNeighbourPosition (c.tangents, Side::positive, position));
    EXPECT_EQ (position, glm::vec2 (0.0f, 0.0f));

    EXPECT_TRUE (path.isQuadratic (a.tangents, Side::negative));
    EXPECT_FALSE (path.isQuadratic (a.tangents, Side::positive)) << "cubic";

    Path2dTangents stranger;
    EXPECT_FALSE (path.getNeighbourPosition (stranger, Side::positive, position));
    EXPECT_FALSE (path.isQuadratic (stranger, Side::negative));
}

} // namespace
} // namespace palvo
