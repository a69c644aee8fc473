// Paths as reflected values (defaults, State text of their interpolations, changes inside their
// points, the bound on stored points) and as outlines: segment kinds and control polygons, line
// geometry, distances, lengths, bounds, editing, automatic handles and the answers a path gives
// about its tangents.

#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Layer/Shape/Path2d.h"
#include "PalvoSDK/Layer/Shape/Path2dControlPoint.h"
#include "PalvoSDK/Layer/Shape/Path2dTangents.h"
#include "PalvoSDK/Layer/Shape/PathInterpolation.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cfloat>

namespace palvo
{
namespace
{

// The tests build small paths, loose points or bare segments, then compare the answers with values
// worked out by hand or with a dense sampling of the curve. A segment between two points is shaped
// by the first point's output side and the second point's input side, so most of the setup is
// about those two sides. Handles are stored relative to their point and become absolute only in a
// computed segment. Passing an identity matrix keeps segment coordinates equal to path
// coordinates, and two spy classes record which variables the code notifies or depends on.
class PalvoSDKPathTest : public test::SdkObjectModelTest
{
protected:
    /** Appends a point at position with the handles and interpolations given. */
    static Path2dControlPoint& addPoint (Path2d& path, glm::vec2 position, glm::vec2 negative = {}, glm::vec2 positive = {},
                                        int input = PathInterpolation::linear, int output = PathInterpolation::linear)
    {
        // Nothing here deletes the point: it is handed to the path by append, and the reference
        // returned is to that same object, so it must not be used after the path drops the point.
        auto* point = new Path2dControlPoint();
        point->position.setVec2 (position);
        // New tangents start linked. They are unlinked before either handle is written, because
        // callers pass handles that are not each other's opposite.
        point->tangents.linked.setValue (false);
        point->tangents.negative.setVec2 (negative);
        point->tangents.positive.setVec2 (positive);
        // Choosing a curved interpolation can fill in an empty handle, while a handle already
        // present stays. The handles are therefore written first, so the ones a caller gives
        // survive these two calls.
        point->tangents.inputInterpolation.setValue (input);
        point->tangents.outputInterpolation.setValue (output);
        // Appending comes last so that the interpolations are set while the point has no
        // neighbours. Inside a path, a curved side with no handle would get one from the points
        // around it, and the tests that need a curved side without a handle could not be set up.
        path.points.append (point, false);
        return *point;
    }
};

// Records which variable the path is told about, in order of arrival, and leaves the path's own
// reaction in place by calling the base class.
class SpyPath : public Path2d
{
public:
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override
    {
        // Recorded before the base class runs, so a notification it raises in turn would land
        // after this one and not before it.
        changed.push_back (&variable);
        Path2d::variableChanged (variable, changedObject);
    }

    // Borrowed pointers, compared by identity only. Building the path may already have added
    // entries, so clear the list just before the change under test.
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

    auto point = test::makeTestObject<Path2dControlPoint> ("Path2dControlPoint");
    ASSERT_NE (point, nullptr);
    EXPECT_EQ (point->position.toVec2(), glm::vec2 (0.0f));
    EXPECT_TRUE (point->tangents.linked.getValue());
    EXPECT_EQ (point->tangents.inputInterpolation.getValue(), PathInterpolation::linear);
    EXPECT_EQ (point->tangents.outputInterpolation.getValue(), PathInterpolation::linear);

    // The false given as fallback makes a missing attribute fail the checks below. Changes inside
    // a point are tested separately, through a real notification.
    auto* points = Path2d::getStaticClass()->getVariableDeclaration ("points");
    ASSERT_NE (points, nullptr);
    EXPECT_TRUE (Path2d::getStaticClass()->getBooleanAttribute (points, "propagateChildrenChanges", false));
    EXPECT_TRUE (Path2d::getStaticClass()->getBooleanAttribute (points, "oftenAnimated", false));
    EXPECT_EQ (Path2dTangents::getStaticClass()->getBaseClass(), zek::findClass ("Canvas2dTangent"));
}

TEST_F (PalvoSDKPathTest, InterpolationsLoadFromTheirNamesOnly)
{
    // A refused name is expected to leave linear, which is also the default. The value alone
    // therefore cannot tell "linear" accepted from "linear" refused; the loads column does that.
    // "Cubic" is refused because the match is case sensitive.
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
        // Collects what the import reports. The context writes into it, so it has to be declared
        // first and outlive the context.
        juce::String reported;
        zek::ToStringExecutionContext context (reported);
        zek::ObjectImporter importer (context, zek::State::readFromText (context, c.text, "PathTests"), false);
        importer.importObject (tangents);
        EXPECT_EQ (tangents.inputInterpolation.getValue(), c.value);
        // Works both ways: an accepted name must report nothing, and a refused one must report
        // something and not fall back to linear in silence.
        EXPECT_EQ (reported.isEmpty(), c.loads) << reported;
    }
}

TEST_F (PalvoSDKPathTest, AChangeInsideAPointIsAChangeOfThePathsPoints)
{
    SpyPath path;
    auto& point = addPoint (path, { 0.1f, 0.1f });
    path.changed.clear();
    // The value changed is the x inside the position inside the point. The path must still hear of
    // it as a change of its own points variable.
    point.position.x.setValue (0.4);
    ASSERT_FALSE (path.changed.empty());
    EXPECT_EQ (path.changed.back(), &path.points);

    path.changed.clear();
    // The same through the other branch of the point, its tangents. The list was cleared first, so
    // the entry found is not left over from the position change.
    point.tangents.outputInterpolation.setValue (PathInterpolation::cubic);
    ASSERT_FALSE (path.changed.empty());
    EXPECT_EQ (path.changed.back(), &path.points);
}

TEST_F (PalvoSDKPathTest, ASegmentIsALineQuadraticOrCubicByTheHandlesThatCount)
{
    // The tiny handle sits on the limit itself: a handle has to be longer than 1e-6 to count, so
    // one of exactly that length is treated as absent.
    const glm::vec2 handle { 0.1f, 0.0f }, tiny { 1.0e-6f, 0.0f };
    const auto L = PathInterpolation::linear, Q = PathInterpolation::quadratic, C = PathInterpolation::cubic;

    // A handle counts when its side is not linear and it is long enough. With none counting the
    // segment is a line; otherwise one cubic side makes it cubic, and it is quadratic if neither
    // side is. In the last row the cubic side has no handle, but the quadratic one counts, so the
    // result is cubic and not quadratic.
    const struct { const char* what; glm::vec2 out; int output; glm::vec2 in; int input; int kind; } cases[] =
    {
        { "linear both sides, with handles",      handle, L, handle, L, Path2dSegment::line },
        { "quadratic handles of exactly 1e-6",    tiny,   Q, tiny,   Q, Path2dSegment::line },
        { "cubic handle of exactly 1e-6",         tiny,   C, {},     L, Path2dSegment::line },
        { "quadratic out",                        handle, Q, {},     L, Path2dSegment::quadratic },
        { "quadratic in",                         {},     L, handle, Q, Path2dSegment::quadratic },
        { "cubic out, quadratic in",              handle, C, handle, Q, Path2dSegment::cubic },
        { "quadratic out, cubic in",              handle, Q, handle, C, Path2dSegment::cubic },
        { "cubic side without handle, quadratic", {},     C, handle, Q, Path2dSegment::cubic },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Path2d path;
        auto& a = addPoint (path, { 0.0f, 0.0f }, {}, c.out, L, c.output);
        auto& b = addPoint (path, { 1.0f, 0.0f }, c.in, {}, c.input, L);
        EXPECT_EQ (Path2dControlPoint::getSegmentKind (a, b), c.kind);
        // The kind can be asked for alone or read from the computed segment. Both answers must
        // agree, or callers that choose by kind would misread the control points.
        EXPECT_EQ (Path2dControlPoint::computeSegment (a, b, glm::mat4 (1.0f)).kind, c.kind);
    }
}

TEST_F (PalvoSDKPathTest, ControlPolygonsTakeTheHandlesThatCountAsAbsolutePositions)
{
    const auto L = PathInterpolation::linear, Q = PathInterpolation::quadratic, C = PathInterpolation::cubic;
    const glm::mat4 identity (1.0f);

    // A cubic start with a quadratic end that has no handle: the missing control is 2/3 of the chord.
    {
        Path2d path;
        // The start handle (0, 0.3) is added to the point (0, 0), giving p1. The chord is 0.9
        // long, so the control missing at the end falls at 2/3 * 0.9 = 0.6 on it.
        auto& a = addPoint (path, { 0.0f, 0.0f }, {}, { 0.0f, 0.3f }, L, C);
        auto& b = addPoint (path, { 0.9f, 0.0f }, {}, {}, Q, L);
        const auto s = Path2dControlPoint::computeSegment (a, b, identity);
        ASSERT_EQ (s.kind, Path2dSegment::cubic);
        EXPECT_EQ (s.p1, glm::vec2 (0.0f, 0.3f));
        EXPECT_NEAR (s.p2.x, 0.6f, 1.0e-6f);
        EXPECT_EQ (s.p2.y, 0.0f);
        EXPECT_EQ (s.p3, glm::vec2 (0.9f, 0.0f));
    }
    // Now the end has a handle and the start none: the start's control is 1/3 of the chord.
    {
        Path2d path;
        auto& a = addPoint (path, { 0.0f, 0.0f }, {}, {}, L, C);
        // Here p2 is (0.9, 0) + (0, -0.3) = (0.9, -0.3), and the start's control falls at 0.9 / 3
        // = 0.3 along the chord.
        auto& b = addPoint (path, { 0.9f, 0.0f }, { 0.0f, -0.3f }, {}, Q, L);
        const auto s = Path2dControlPoint::computeSegment (a, b, identity);
        ASSERT_EQ (s.kind, Path2dSegment::cubic);
        EXPECT_NEAR (s.p1.x, 0.3f, 1.0e-6f);
        EXPECT_EQ (s.p2, glm::vec2 (0.9f, -0.3f));
    }
    // A quadratic whose start handle does not count takes the end's control; with both, the start's.
    {
        Path2d path;
        // The start has a handle, but its output is linear, so it is passed over and the control
        // is the end's: (1, 0) + (-0.2, 0.2) = (0.8, 0.2).
        auto& a = addPoint (path, { 0.0f, 0.0f }, {}, { 0.2f, 0.4f }, L, L);
        auto& b = addPoint (path, { 1.0f, 0.0f }, { -0.2f, 0.2f }, {}, Q, L);
        EXPECT_EQ (Path2dControlPoint::computeSegment (a, b, identity).p1, glm::vec2 (0.8f, 0.2f));
        // Only the interpolation changes. The stored handle (0.2, 0.4) is kept and now counts, and
        // the start takes precedence over the end.
        a.tangents.outputInterpolation.setValue (Q);
        EXPECT_EQ (Path2dControlPoint::computeSegment (a, b, identity).p1, glm::vec2 (0.2f, 0.4f));
    }
    // Under a perspective the handle's end is divided by its own w, not moved as a vector.
    {
        Path2d path;
        auto& a = addPoint (path, { 0.0f, 0.0f }, {}, { 1.0f, 0.0f }, L, Q);
        auto& b = addPoint (path, { 0.0f, 1.0f });
        glm::mat4 perspective (1.0f);
        // glm indexes columns first, so this is the x coefficient of w. The handle's end (1, 0)
        // gets w = 2 and lands on (0.5, 0); moved as a vector it would have stayed at (1, 0). The
        // second point has x = 0, hence w = 1, and does not move.
        perspective[0][3] = 1.0f; // w = x + 1
        const auto s = Path2dControlPoint::computeSegment (a, b, perspective);
        ASSERT_EQ (s.kind, Path2dSegment::quadratic);
        EXPECT_EQ (s.p0, glm::vec2 (0.0f, 0.0f));
        EXPECT_EQ (s.p1, glm::vec2 (0.5f, 0.0f)) << "(1, 0) at w = 2";
        EXPECT_EQ (s.p2, glm::vec2 (0.0f, 1.0f));
    }
}

TEST_F (PalvoSDKPathTest, LineGeometryHasAVertexPerLineAnd256PerCurve)
{
    // Copies the indices of the line strip out of the geometry and skips primitives of other
    // types. It returns an empty list when there is no strip, and the last one if there were
    // several.
    const auto indicesOf = [] (BufferArrayGeometry& geometry)
    {
        std::vector<juce::uint32> indices;

        for (int i = 0; i < geometry.primitives.getNumElements(); ++i)
            if (auto* primitive = dynamic_cast<GeometryPrimitive*> (geometry.primitives.getElement (i));
                 primitive != nullptr && primitive->type.getValue() == graphics::PrimitiveType::lineStrip)
                indices.assign (primitive->getIndices(), primitive->getIndices() + primitive->getNumIndices());

        return indices;
    };

    // One point: one vertex, one index, an empty box (an open line's adjacency adds its own ghosts).
    {
        Path2d path;
        addPoint (path, { 0.25f, 0.5f });
        BufferArrayGeometry geometry;
        path.buildLineGeometry (geometry);
        // At least one and not exactly one, since ghost vertices may follow. The path's own vertex
        // comes first, which the position and index checks rely on.
        ASSERT_GE (geometry.getNumVertices(), 1u);
        EXPECT_EQ (glm::vec2 (geometry.getPositions().getElements()[0]), glm::vec2 (0.25f, 0.5f));
        EXPECT_EQ (indicesOf (geometry), std::vector<juce::uint32> { 0 });
        EXPECT_TRUE (path.computeBounds().isEmpty());
    }
    // Nothing at all for no point.
    {
        Path2d path;
        BufferArrayGeometry geometry;
        path.buildLineGeometry (geometry);
        EXPECT_EQ (geometry.getNumVertices(), 0u);
        EXPECT_EQ (geometry.primitives.getNumElements(), 0);
    }
    // A line, then a quadratic; closed, the closing line returns to the first point.
    Path2d path;
    addPoint (path, { 0.0f, 0.0f });
    // The outgoing handle (0, 1) puts the control at (1, 1), the same place as the third point.
    // The third point's linear input does not matter, because one curved side is enough.
    addPoint (path, { 1.0f, 0.0f }, {}, { 0.0f, 1.0f }, PathInterpolation::linear, PathInterpolation::quadratic);
    addPoint (path, { 1.0f, 1.0f });
    path.closed.setValue (true);
    EXPECT_EQ (path.getNumSegments(), 3);

    BufferArrayGeometry geometry;
    path.buildLineGeometry (geometry);
    // The first point, the end of the line, 256 vertices for the curve and the end of the closing
    // line, 259 in all. A segment adds no vertex for its start, as the segment before it already
    // ended there. The curve therefore occupies indices 2 to 257 and the closing vertex is 258.
    ASSERT_EQ (geometry.getNumVertices(), 1u + 1u + 256u + 1u);
    const auto* positions = geometry.getPositions().getElements();
    const auto* uvs = geometry.getTexCoords().getElements();
    EXPECT_EQ (glm::vec2 (positions[1]), glm::vec2 (1.0f, 0.0f));
    EXPECT_EQ (uvs[1].x, 1.0f) << "a line's end";
    // Curve vertex k stands at index 1 + k with parameter k / 256. The first one is at 1/256 and
    // not 0, because parameter 0 is the end of the line before it. Index 1 + 128 is therefore the
    // point at t = 0.5.
    EXPECT_EQ (uvs[2].x, 1.0f / 256.0f) << "the curve's parameter restarts";
    // The quadratic (1, 0), (1, 1), (1, 1) halfway: (1, 0.75).
    EXPECT_NEAR (positions[1 + 128].y, 0.75f, 1.0e-6f);
    // The path closes by repeating the first position in a vertex of its own, not by an index back
    // to 0. That lets the closing line have its own end parameter.
    EXPECT_EQ (glm::vec2 (positions[geometry.getNumVertices() - 1]), glm::vec2 (0.0f, 0.0f));
    EXPECT_EQ (geometry.getNormals().getElements()[5], glm::vec3 (0.0f, 0.0f, -1.0f));

    const auto indices = indicesOf (geometry);
    // The strip may hold further indices after the path's 259, so only the leading ones are
    // compared, in order.
    ASSERT_GE (indices.size(), 259u);

    for (juce::uint32 k = 0; k < 259u; ++k)
        ASSERT_EQ (indices[k], k);
}

TEST_F (PalvoSDKPathTest, NeighboursFollowTheEndsOfOpenAndClosedPaths)
{
    Path2d path;
    // With no points there is no valid index to ask about, and the answer must still be -1, not a
    // wrapped or out-of-range index.
    EXPECT_EQ (path.getNextIndex (0), -1);
    EXPECT_EQ (path.getPreviousIndex (0), -1);

    auto& a = addPoint (path, { 0.0f, 0.0f });
    auto& b = addPoint (path, { 0.5f, 0.0f });
    auto& c = addPoint (path, { 1.0f, 1.0f });
    // -1 is the index form of "no neighbour", and the points themselves answer null in the same
    // places. Open or closed matters only at the two ends.
    EXPECT_EQ (path.getNextIndex (2), -1);
    EXPECT_EQ (path.getPreviousIndex (0), -1);
    EXPECT_EQ (path.getNextIndex (1), 2);
    EXPECT_EQ (a.getPreviousPoint(), nullptr);
    EXPECT_EQ (a.getNextPoint(), &b);
    EXPECT_EQ (c.getNextPoint(), nullptr);

    path.closed.setValue (true);
    // Closing wraps both ends: with three points, the one after index 2 is 0 and the one before 0
    // is 2. No point is added for this.
    EXPECT_EQ (path.getNextIndex (2), 0);
    EXPECT_EQ (path.getPreviousIndex (0), 2);
    EXPECT_EQ (a.getPreviousPoint(), &c);
    EXPECT_EQ (c.getNextPoint(), &a);

    // A point outside a path has nothing to look its neighbours up in, so it must answer null for
    // both.
    Path2dControlPoint alone;
    EXPECT_EQ (alone.getNextPoint(), nullptr);
    EXPECT_EQ (alone.getPreviousPoint(), nullptr);
}

TEST_F (PalvoSDKPathTest, EditingAppendsSegmentsAndClosesOnlyWhereTheEndsMeet)
{
    Path2d empty;
    // A curve needs a current point to start from. Without moveTo the calls refuse and add
    // nothing, not even the end point.
    EXPECT_FALSE (empty.quadTo ({ 0.5f, 0.5f }, { 1.0f, 0.0f }));
    EXPECT_FALSE (empty.cubicTo ({ 0.5f, 0.5f }, { 0.5f, 0.5f }, { 1.0f, 0.0f }));
    empty.lineTo ({ 1.0f, 1.0f });
    EXPECT_TRUE (empty.points.isEmpty());

    Path2d path;
    path.moveTo ({ 0.0f, 0.0f });
    ASSERT_TRUE (path.quadTo ({ 0.5f, 0.5f }, { 1.0f, 0.0f }));
    // These pointers are used until the end of the test. That holds because later edits append
    // points, and closing removes the last point, never these two.
    auto* first = path.points.getTypedElement (0);
    auto* second = path.points.getTypedElement (1);
    EXPECT_EQ (first->tangents.outputInterpolation.getValue(), PathInterpolation::quadratic);
    EXPECT_EQ (second->tangents.inputInterpolation.getValue(), PathInterpolation::quadratic);
    // One quadratic control is stored twice, relative to either end: (0.5, 0.5) from the first
    // point and (-0.5, 0.5) from the second. Both have to name the same absolute position.
    EXPECT_EQ (first->position.toVec2() + first->tangents.positive.toVec2(), glm::vec2 (0.5f, 0.5f));
    EXPECT_EQ (second->position.toVec2() + second->tangents.negative.toVec2(), glm::vec2 (0.5f, 0.5f));

    // The absolute controls become relative ones: (1, 0.5) - (1, 0) = (0, 0.5) outgoing, and (0,
    // 0.5) - (0, 2e-5) incoming. The input side of the second point stays quadratic, as it belongs
    // to the segment before.
    ASSERT_TRUE (path.cubicTo ({ 1.0f, 0.5f }, { 0.0f, 0.5f }, { 0.0f, 2.0e-5f }));
    EXPECT_EQ (second->tangents.outputInterpolation.getValue(), PathInterpolation::cubic);
    EXPECT_EQ (second->tangents.positive.toVec2(), glm::vec2 (0.0f, 0.5f));
    EXPECT_EQ (path.points.getTypedElement (2)->tangents.negative.toVec2(), glm::vec2 (0.0f, 0.5f - 2.0e-5f));
    EXPECT_EQ (Path2dControlPoint::getSegmentKind (*second, *path.points.getTypedElement (2)), Path2dSegment::cubic);

    // Ends 2e-5 apart stay open and unchanged.
    EXPECT_FALSE (path.endsMeet());
    // A gap above the tolerance must leave the call without effect. This case and the next put the
    // limit between 5e-6 and 2e-5.
    path.closeIfEndsMeet();
    EXPECT_FALSE (path.closed.getValue());
    ASSERT_EQ (path.points.getNumElements(), 3);

    // 5e-6 apart: the first point takes the last one's incoming side, the last goes.
    path.lineTo ({ 0.0f, 5.0e-6f });
    // The line left a linear input on the new point. It gets a cubic side with a handle unlike any
    // other here, so that finding it on the first point later proves it was carried over.
    path.points.getTypedElement (3)->tangents.inputInterpolation.setValue (PathInterpolation::cubic);
    path.points.getTypedElement (3)->tangents.negative.setVec2 ({ 0.0f, 0.25f });
    path.closeIfEndsMeet();
    EXPECT_TRUE (path.closed.getValue());
    // The four points become three. Without the removal, the closed path would hold two points in
    // nearly the same place with a tiny segment between them.
    ASSERT_EQ (path.points.getNumElements(), 3);
    EXPECT_EQ (first->tangents.inputInterpolation.getValue(), PathInterpolation::cubic);
    EXPECT_EQ (first->tangents.negative.toVec2(), glm::vec2 (0.0f, 0.25f));
    // Three segments, as before closing: the segment that ended in the removed point now ends in
    // the first one.
    EXPECT_EQ (path.getNumSegments(), 3);
}

TEST_F (PalvoSDKPathTest, DistancesMatchADenseSearchOfTheCurve)
{
    // Takes the smallest distance over 20001 samples, so it can never be below the true one. The
    // sharp quadratic leaves its start at 2 * |(50, 400)|, about 806 units per t, which puts
    // samples about 0.04 apart and the nearest one within about 0.02. The tolerance used below
    // matches that.
    const auto denseDistance = [] (const Path2dSegment& s, glm::vec2 p)
    {
        float best = FLT_MAX;

        for (int k = 0; k <= 20000; ++k)
            best = std::min (best, glm::length (Path2dControlPoint::evaluateSegment (s, (float) k / 20000.0f).position - p));

        return best;
    };

    // The shapes are chosen for what strains a closed form. In the nearly straight one the control
    // is almost the midpoint of the ends: p0 - 2 p1 + p2 is about (0.001, 0.0003), and dividing by
    // something so small magnifies rounding. The one that doubles back turns sharply, and the
    // cubics can have several local minima.
    const struct { const char* what; Path2dSegment s; } curves[] =
    {
        { "gentle quadratic",        { Path2dSegment::quadratic, { 0, 0 }, { 50, 10 }, { 100, 0 }, {} } },
        { "sharp quadratic",         { Path2dSegment::quadratic, { 0, 0 }, { 50, 400 }, { 100, 0 }, {} } },
        { "quadratic doubling back", { Path2dSegment::quadratic, { 0, 0 }, { 100, 0 }, { 20, 0.5f }, {} } },
        { "long, nearly straight",   { Path2dSegment::quadratic, { 605.383f, 96.4233f }, { 586.532f, 110.016f }, { 567.682f, 123.609f }, {} } },
        { "s-shaped cubic",          { Path2dSegment::cubic, { 0, 0 }, { 100, 100 }, { 0, 100 }, { 100, 0 } } },
        { "cubic loop",              { Path2dSegment::cubic, { 0, 0 }, { 150, 100 }, { -50, 100 }, { 100, 0 } } },
    };
    // (50, 5) lies on the gentle quadratic at t = 0.5, so its distance is zero. (950, 20) is far
    // beyond the ends, where the answer has to be clamped to an end point.
    const glm::vec2 queries[] = { { 50, 50 }, { -20, 5 }, { 120, -30 }, { 50, -1 }, { 30, 80 }, { 50, 5 }, { 950, 20 }, { 586, 110 } };

    for (const auto& c : curves)
    {
        SCOPED_TRACE (c.what);

        for (const auto& q : queries)
        {
            const auto d = Path2dControlPoint::distanceToSegment (c.s, q);
            EXPECT_NEAR (d.distance, denseDistance (c.s, q), 0.02f) << q.x << ", " << q.y;
            // A correct distance could come with a wrong t. Evaluating the curve at t and
            // measuring again catches that, and still accepts either of two equally near points.
            EXPECT_NEAR (glm::length (Path2dControlPoint::evaluateSegment (c.s, d.t).position - q), d.distance, 0.02f)
                << "t names the nearest point";
        }
    }

    // A kind that is none of the known ones answers the largest float, so it cannot win a search
    // for the nearest segment.
    EXPECT_EQ (Path2dControlPoint::distanceToSegment (Path2dSegment { 7 }, { 0.0f, 0.0f }).distance, FLT_MAX);
}

TEST_F (PalvoSDKPathTest, FlatQuadraticsAndPointsMeasureTheirChordNeverNaN)
{
    // A control point halfway along the chord leaves no second-order term: the closed forms divide by it.
    const glm::vec2 p0 { 0.0f, 0.0f }, middle { 50.0f, 0.0f }, p2 { 100.0f, 0.0f };
    // Here p0 - 2 * middle + p2 = 0 - 100 + 100 = 0, so the curve is the chord travelled at
    // constant speed. Its length is 100, and the query (30, 4) is 4 away at t = 30 / 100.
    EXPECT_FLOAT_EQ (quadraticBezierLength (p0, middle, p2), 100.0f);
    const auto d = distanceToQuadraticBezier ({ 30.0f, 4.0f }, p0, middle, p2);
    EXPECT_FLOAT_EQ (d.distance, 4.0f);
    EXPECT_NEAR (d.t, 0.3f, 1.0e-6f);

    // A segment of one point.
    const glm::vec2 point { 3.0f, 4.0f };
    // With all three points equal even the chord has no length. The distance is then the one to
    // the point, 5 for (3, 4) from the origin, and t is 0 instead of 0 / 0.
    EXPECT_EQ (quadraticBezierLength (point, point, point), 0.0f);
    EXPECT_FLOAT_EQ (distanceToQuadraticBezier ({ 0.0f, 0.0f }, point, point, point).distance, 5.0f);
    EXPECT_FLOAT_EQ (distanceToLineSegment ({ 0.0f, 0.0f }, point, point).distance, 5.0f);
    EXPECT_EQ (distanceToLineSegment ({ 0.0f, 0.0f }, point, point).t, 0.0f);

    // Vanishing derivatives take the chord's direction, or (1, 0) for a point.
    const struct { const char* what; Path2dSegment s; float t; glm::vec2 tangent; } cases[] =
    {
        { "quadratic whose control is its start", { Path2dSegment::quadratic, { 0, 0 }, { 0, 0 }, { 0, 10 }, {} }, 0.0f, { 0, 1 } },
        { "cubic whose controls are its ends",    { Path2dSegment::cubic, { 0, 0 }, { 0, 0 }, { 10, 0 }, { 10, 0 } }, 1.0f, { 1, 0 } },
        { "quadratic folded onto itself",         { Path2dSegment::quadratic, { 0, 0 }, { 10, 0 }, { 0, 0 }, {} }, 0.5f, { 1, 0 } },
        { "line of one point",                    { Path2dSegment::line, { 4, 4 }, { 4, 4 }, {}, {} }, 0.5f, { 1, 0 } },
        { "cubic of one point",                   { Path2dSegment::cubic, { 4, 4 }, { 4, 4 }, { 4, 4 }, { 4, 4 } }, 0.5f, { 1, 0 } },
    };

    // The first row has p1 - p0 = 0 at t = 0 and falls back to the chord (0, 10), hence (0, 1).
    // The folded one at t = 0.5 has (10, 0) + (-10, 0) = 0, and its ends coincide too, so the
    // chord does not help and (1, 0) is the last resort.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto e = Path2dControlPoint::evaluateSegment (c.s, c.t);
        ASSERT_TRUE (e.ok);
        EXPECT_NEAR (e.tangent.x, c.tangent.x, 1.0e-6f);
        EXPECT_NEAR (e.tangent.y, c.tangent.y, 1.0e-6f);
        // The normal is the tangent turned a quarter clockwise with y up: (0, 1) gives (1, 0). It
        // is derived from the tangent, so the fallbacks give a unit normal as well.
        EXPECT_EQ (e.normal, glm::vec2 (e.tangent.y, -e.tangent.x));
        // These shapes can have a zero chord or zero derivatives, and a division by either would
        // surface here as NaN.
        const auto length = computeSegmentLength (c.s.kind, c.s.p0, c.s.p1, c.s.p2, c.s.p3);
        EXPECT_FALSE (std::isnan (length));
    }
}

TEST_F (PalvoSDKPathTest, LengthsOfCurvesMatchTheirChords)
{
    // Adds up 20000 short chords as an independent measure of length. Chords cut corners, so apart
    // from rounding the sum does not exceed the true length.
    const auto chordSum = [] (const Path2dSegment& s)
    {
        float sum = 0.0f;

        for (int k = 1; k <= 20000; ++k)
            sum += glm::length (Path2dControlPoint::evaluateSegment (s, (float) k / 20000.0f).position
                                - Path2dControlPoint::evaluateSegment (s, (float) (k - 1) / 20000.0f).position);

        return sum;
    };

    const Path2dSegment segments[] =
    {
        { Path2dSegment::line, { 0, 0 }, { 3, 4 }, {}, {} },
        { Path2dSegment::quadratic, { 0, 0 }, { 50, 10 }, { 100, 0 }, {} },
        { Path2dSegment::quadratic, { 0, 0 }, { 50, 400 }, { 100, 0 }, {} },
        { Path2dSegment::quadratic, { 0, 0 }, { 50, 0.001f }, { 100, 0 }, {} },
        { Path2dSegment::cubic, { 0, 0 }, { 100, 100 }, { 0, 100 }, { 100, 0 } },
    };

    // The tolerance is relative, 1% of the measured length: 0.05 for the line of length 5. The
    // quadratic with control y = 0.001 is the delicate one, bent by so little that its
    // second-order term is nearly zero.
    for (const auto& s : segments)
        EXPECT_NEAR (computeSegmentLength (s.kind, s.p0, s.p1, s.p2, s.p3), chordSum (s), 0.01f * chordSum (s));

    // An unknown kind has length 0, so it adds nothing to a sum.
    EXPECT_EQ (computeSegmentLength (9, {}, { 1, 1 }, {}, {}), 0.0f);
}

TEST_F (PalvoSDKPathTest, BoundsReachTheCurvesExtremes)
{
    const auto L = PathInterpolation::linear, Q = PathInterpolation::quadratic, C = PathInterpolation::cubic;
    Path2d empty;
    EXPECT_TRUE (empty.computeBounds().isEmpty());

    // The quadratic (0, 0), (0.5, 1), (1, 0) peaks at y = 0.5.
    Path2d quadratic;
    addPoint (quadratic, { 0.0f, 0.0f }, {}, { 0.5f, 1.0f }, L, Q);
    addPoint (quadratic, { 1.0f, 0.0f });
    // y(t) = 2t(1 - t), which is 0.5 at t = 0.5. A box around the control points would have
    // reached 1.
    auto box = quadratic.computeBounds();
    EXPECT_EQ (box.minimum, glm::vec2 (0.0f, 0.0f));
    EXPECT_NEAR (box.maximum.y, 0.5f, 1.0e-6f);
    EXPECT_EQ (box.maximum.x, 1.0f);

    // The cubic (0, 0), (0, 1), (1, 1), (1, 0) peaks at y = 0.75; the closing line adds nothing.
    Path2d cubic;
    addPoint (cubic, { 0.0f, 0.0f }, {}, { 0.0f, 1.0f }, L, C);
    // The handle (0, 1) from (1, 0) puts the control at (1, 1). Then y(t) = 3t(1 - t), which is
    // 0.75 at t = 0.5.
    addPoint (cubic, { 1.0f, 0.0f }, { 0.0f, 1.0f }, {}, C, L);
    cubic.closed.setValue (true);
    box = cubic.computeBounds();
    EXPECT_NEAR (box.maximum.y, 0.75f, 1.0e-6f);
    EXPECT_EQ (box.minimum, glm::vec2 (0.0f, 0.0f));
    EXPECT_EQ (box.maximum.x, 1.0f);

    // An S in x: (0, 0), (6, 0), (-5, 1), (1, 1) overshoots both sides, as far as the curve goes.
    Path2d s;
    auto& a = addPoint (s, { 0.0f, 0.0f }, {}, { 6.0f, 0.0f }, L, C);
    // The handle -6 from x = 1 gives the control x = -5. Both extremes in x lie inside the curve,
    // so finding just one of them, or looking only at the ends, would leave the box too small.
    auto& b = addPoint (s, { 1.0f, 1.0f }, { -6.0f, 0.0f }, {}, C, L);
    box = s.computeBounds();
    Box2d sampled;

    // Samples the same curve through the overload that takes the two points. Sampled extremes can
    // only fall short of the true ones, by far less than the tolerance at 10001 samples.
    for (int k = 0; k <= 10000; ++k)
        sampled.addPoint (Path2dControlPoint::evaluateSegment (a, b, glm::mat4 (1.0f), (float) k / 10000.0f).position);

    // The overshoot is checked first: at t = 0.2, x = 2.304 - 0.48 + 0.008, about 1.83. That is
    // well past the end at 1 and well short of the control at 6.
    EXPECT_GT (box.maximum.x, 1.5f);
    EXPECT_LT (box.minimum.x, -0.5f);
    EXPECT_NEAR (box.maximum.x, sampled.maximum.x, 1.0e-4f);
    EXPECT_NEAR (box.minimum.x, sampled.minimum.x, 1.0e-4f);
    EXPECT_EQ (box.minimum.y, 0.0f);
    EXPECT_EQ (box.maximum.y, 1.0f);
}

TEST_F (PalvoSDKPathTest, TheNearestSegmentSnapsToTheNextOneNearItsEnd)
{
    Path2d path;
    // An empty path answers with the largest float and index 0. Segment indices start at 1, so 0
    // cannot be mistaken for a segment.
    EXPECT_EQ (path.findNearestSegment ({ 0.0f, 0.0f }, glm::mat4 (1.0f)).distance, FLT_MAX);
    EXPECT_EQ (path.findNearestSegment ({ 0.0f, 0.0f }, glm::mat4 (1.0f)).index, 0);

    addPoint (path, { 0.0f, 0.0f });
    addPoint (path, { 100.0f, 0.0f });
    addPoint (path, { 100.0f, 100.0f });

    // The index is that of the point where the segment ends: 1 for the segment from point 0 to
    // point 1. The foot of the query is at x = 25 of 100, hence t = 0.25.
    auto nearest = path.findNearestSegment ({ 25.0f, 3.0f }, glm::mat4 (1.0f));
    EXPECT_FLOAT_EQ (nearest.distance, 3.0f);
    EXPECT_EQ (nearest.index, 1);
    EXPECT_FLOAT_EQ (nearest.t, 0.25f);

    // The foot on the first segment is (99, 0), 1 unit before its end, so the answer moves on to
    // the next segment. Its t is exactly 0 and not the 0.01 that projecting onto that segment
    // would give.
    nearest = path.findNearestSegment ({ 99.0f, 1.0f }, glm::mat4 (1.0f));
    EXPECT_EQ (nearest.index, 2) << "within 2 units of the segment's end";
    EXPECT_EQ (nearest.t, 0.0f);

    // The query is 60 away from both segments, and the earlier one is kept on a tie.
    nearest = path.findNearestSegment ({ 40.0f, 60.0f }, glm::mat4 (1.0f));
    EXPECT_EQ (nearest.index, 1) << "the open path has no closing segment";

    path.closed.setValue (true);
    // The closing segment runs along y = x from (100, 100) to (0, 0), at a distance of |40 - 60| /
    // sqrt (2). Its index is 3, one past the last point, not 0.
    nearest = path.findNearestSegment ({ 40.0f, 60.0f }, glm::mat4 (1.0f));
    EXPECT_EQ (nearest.index, 3);
    EXPECT_NEAR (nearest.distance, 20.0f / std::sqrt (2.0f), 1.0e-4f);

    // Under a matrix the query is in the transformed space.
    path.closed.setValue (false);
    // Halved, the first segment ends at (50, 0), so x = 25 is now t = 0.5. The distance stays 3
    // because it is measured after the transformation and not scaled back.
    nearest = path.findNearestSegment ({ 25.0f, 3.0f }, glm::scale (glm::mat4 (1.0f), glm::vec3 (0.5f, 0.5f, 1.0f)));
    EXPECT_EQ (nearest.index, 1);
    EXPECT_FLOAT_EQ (nearest.t, 0.5f);
    EXPECT_FLOAT_EQ (nearest.distance, 3.0f);
}

TEST_F (PalvoSDKPathTest, CurvedSidesGetAutomaticHandlesFromTheirNeighbours)
{
    Path2d path;
    addPoint (path, { 0.0f, 0.0f });
    auto& middle = addPoint (path, { 0.5f, 0.5f });
    addPoint (path, { 1.2f, 0.0f });

    // Cubic: (previous - next) / 2 / 3 incoming, the opposite outgoing.
    middle.tangents.inputInterpolation.setValue (PathInterpolation::cubic);
    // The neighbours are at x = 0 and x = 1.2, so (0 - 1.2) / 2 / 3 = -0.2. Both have y = 0, which
    // makes the handle horizontal although the point itself is at y = 0.5.
    EXPECT_NEAR (middle.tangents.negative.toVec2().x, -0.2f, 1.0e-6f);
    EXPECT_NEAR (middle.tangents.negative.toVec2().y, 0.0f, 1.0e-6f);
    middle.tangents.outputInterpolation.setValue (PathInterpolation::quadratic);
    EXPECT_NEAR (middle.tangents.positive.toVec2().x, 0.3f, 1.0e-6f) << "(next - previous) / 2 / 2";

    // A handle already there stays.
    middle.tangents.outputInterpolation.setValue (PathInterpolation::linear);
    // Computed afresh, a cubic side would get 1.2 / 2 / 3 = 0.2. Finding 0.3 shows that going
    // through linear neither cleared the handle nor derived it again.
    middle.tangents.outputInterpolation.setValue (PathInterpolation::cubic);
    EXPECT_NEAR (middle.tangents.positive.toVec2().x, 0.3f, 1.0e-6f);

    // A quadratic side facing a curved neighbour's handle points at the same control.
    auto& last = *path.points.getTypedElement (2);
    // The middle point's control is (0.5, 0.5) + (0.3, 0) = (0.8, 0.5). The last point at (1.2, 0)
    // therefore gets the handle (-0.4, 0.5), and not one computed from its neighbour's position.
    middle.tangents.outputInterpolation.setValue (PathInterpolation::quadratic);
    last.tangents.inputInterpolation.setValue (PathInterpolation::quadratic);
    EXPECT_NEAR ((last.position.toVec2() + last.tangents.negative.toVec2()).x, 0.8f, 1.0e-6f);
    EXPECT_NEAR ((last.position.toVec2() + last.tangents.negative.toVec2()).y, 0.5f, 1.0e-6f);

    // The ends of an open path: from the one neighbour, divided by 2 or 3.
    auto& first = *path.points.getTypedElement (0);
    first.tangents.outputInterpolation.setValue (PathInterpolation::cubic);
    EXPECT_NEAR (first.tangents.positive.toVec2().x, 0.5f / 3.0f, 1.0e-6f);

    // A point alone turns its other handle round; nothing while it loads.
    Path2dControlPoint alone;
    // Unlinked first, so that the negative handle expected below comes from changing the
    // interpolation and not from writing the positive one.
    alone.tangents.linked.setValue (false);
    alone.tangents.positive.setVec2 ({ 0.1f, 0.2f });
    alone.tangents.inputInterpolation.setValue (PathInterpolation::quadratic);
    EXPECT_EQ (alone.tangents.negative.toVec2(), glm::vec2 (-0.1f, -0.2f));

    Path2dControlPoint loading;
    loading.tangents.linked.setValue (false);
    {
        // While the scope lives, the point counts as loading and the cubic side must not derive a
        // handle from the positive one. The check comes after the scope, so it also shows that
        // nothing is made up for when loading ends.
        zek::ScopedLoadingState scope (loading);
        loading.tangents.positive.setVec2 ({ 0.1f, 0.2f });
        loading.tangents.inputInterpolation.setValue (PathInterpolation::cubic);
    }
    EXPECT_EQ (loading.tangents.negative.toVec2(), glm::vec2 (0.0f));
}

TEST_F (PalvoSDKPathTest, SplittingACurveShortensTheOuterHandles)
{
    Path2d path;
    auto& a = addPoint (path, { 0.0f, 0.0f }, {}, { 0.0f, 0.4f }, PathInterpolation::linear, PathInterpolation::cubic);
    auto& b = addPoint (path, { 1.2f, 0.0f }, { 0.0f, 0.4f }, {}, PathInterpolation::cubic, PathInterpolation::linear);
    Path2dTangents added;
    added.linked.setValue (false);
    // Works on tangents only: it shortens the two outer handles and fills in those of the new
    // point, without adding a point to the path. At t = 0.5 the outer handles keep half their
    // length, 0.4 to 0.2.
    Path2dControlPoint::splitSegmentTangents (a, b, added, 0.5f);
    EXPECT_EQ (a.tangents.positive.toVec2(), glm::vec2 (0.0f, 0.2f));
    EXPECT_EQ (b.tangents.negative.toVec2(), glm::vec2 (0.0f, 0.2f));
    // Halfway the curve runs along +x: handles of chord / 6.
    EXPECT_NEAR (added.positive.toVec2().x, 0.2f, 1.0e-6f);
    // By symmetry the curve is level at its middle, so the handle has no y. Its x is the chord 1.2
    // / 6 = 0.2.
    EXPECT_NEAR (added.positive.toVec2().y, 0.0f, 1.0e-6f);
    EXPECT_EQ (added.negative.toVec2(), -added.positive.toVec2());

    // A line changes nothing.
    auto& c = addPoint (path, { 2.0f, 0.0f });
    Path2dTangents untouched;
    // The output of b and the input of c are both linear, so there is no curve to share out and
    // the tangents passed in keep their zero handles.
    Path2dControlPoint::splitSegmentTangents (b, c, untouched, 0.5f);
    EXPECT_EQ (untouched.positive.toVec2(), glm::vec2 (0.0f));
}

//==============================================================================
class PathDependencySpy : public zek::VariableDependenciesDeclarator
{
public:
    // Keeps the variables in the order they are declared, repeats included, so comparing the whole
    // list also catches extra dependencies.
    void declareDependency (zek::Object& variable) override     { declared.push_back (&variable); }
    std::vector<zek::Object*> declared;
};

TEST_F (PalvoSDKPathTest, HandlesAreEditableOnCurvedSidesAndThePathAnswersForItsTangents)
{
    Path2d path;
    // The input side is curved and the output side is linear, with no handle on either. Being
    // editable or used thus depends on the interpolation alone, not on whether a handle is there.
    auto& a = addPoint (path, { 0.0f, 0.0f }, {}, {}, PathInterpolation::quadratic, PathInterpolation::linear);
    addPoint (path, { 0.5f, 0.0f });

    {
        PathDependencySpy spy;
        EXPECT_TRUE (a.tangents.isVariableEditable (a.tangents.negative, spy));
        EXPECT_EQ (spy.declared, std::vector<zek::Object*> { &a.tangents.inputInterpolation });
    }
    {
        PathDependencySpy spy;
        EXPECT_FALSE (a.tangents.isVariableEditable (a.tangents.positive, spy));
        // The dependency must be declared even when the answer is no. Otherwise whoever asked
        // would not know to ask again once the side becomes curved.
        EXPECT_EQ (spy.declared, std::vector<zek::Object*> { &a.tangents.outputInterpolation });
    }
    a.tangents.outputInterpolation.setValue (PathInterpolation::cubic);
    // For questions where only the answer matters; what is declared to it is not looked at.
    zek::IgnoreVariableDependenciesDeclarator ignored;
    EXPECT_TRUE (a.tangents.isVariableEditable (a.tangents.positive, ignored));
    EXPECT_TRUE (a.tangents.isVariableEditable (a.tangents.linked, ignored));

    {
        PathDependencySpy spy;
        // The flag picks the side: true for the output with the positive handle, false for the
        // input with the negative one.
        EXPECT_TRUE (path.isTangentSideUsed (a.tangents, true, spy));
        // Has to stand before the next two calls, because they declare into the same spy and would
        // lengthen the list.
        EXPECT_EQ (spy.declared, std::vector<zek::Object*> { &a.tangents.outputInterpolation });
        EXPECT_TRUE (path.isTangentSideUsed (a.tangents, false, spy));
        EXPECT_FALSE (path.isTangentSideUsed (path.points.getTypedElement (1)->tangents, true, spy));
    }
    EXPECT_TRUE (path.isTangentSideQuadratic (a.tangents, false));
    EXPECT_FALSE (path.isTangentSideQuadratic (a.tangents, true)) << "cubic";

    // Tangents that belong to no point of this path. Its input is quadratic, so both answers would
    // be true if the path looked at the interpolation without first finding the owner.
    Path2dTangents stranger;
    stranger.inputInterpolation.setValue (PathInterpolation::quadratic);
    EXPECT_FALSE (path.isTangentSideUsed (stranger, false, ignored));
    EXPECT_FALSE (path.isTangentSideQuadratic (stranger, false));
}

TEST_F (PalvoSDKPathTest, AStoredPathOfTooManyPointsIsRefusedNamingIt)
{
    // Imports a closed path of the given number of default points from State text, adds whatever
    // is reported to the caller's string and returns the path for inspection.
    const auto load = [] (int numPoints, juce::String& reported)
    {
        std::string text ("{closed = true, points = {");
        // An entry with its separator takes 29 characters, so 30 per point, plus 64 for the
        // opening and closing text, avoids reallocating while a text of about 3 MB is built.
        text.reserve ((size_t) numPoints * 30 + 64);

        for (int i = 0; i < numPoints; ++i)
            text += (i > 0 ? ", => 'Path2dControlPoint void" : "=> 'Path2dControlPoint void");

        text += "}}";
        auto path = test::makeTestObject<Path2d> ("Path2d");
        zek::ToStringExecutionContext context (reported);
        zek::ObjectImporter importer (context, zek::State::readFromText (context, juce::String (text), "PathTests"), false);
        importer.importObject (*path);
        return path;
    };

    // Shared by both loads. The small one has to leave it empty, so what is found in it later
    // comes from the large one.
    juce::String reported;
    auto small = load (3, reported);
    EXPECT_EQ (small->points.getNumElements(), 3);
    EXPECT_TRUE (reported.isEmpty()) << reported;

    // One point above the limit, the smallest count that is refused. The message check expects
    // 100001, so changing the constant means changing that text too.
    auto large = load (Path2d::maximumStoredPoints + 1, reported);
    // The points are refused as a whole, not cut down to the limit, so a path is never loaded with
    // part of its outline.
    EXPECT_TRUE (large->points.isEmpty());
    EXPECT_TRUE (large->closed.getValue()) << "the rest of the path loads";
    EXPECT_TRUE (reported.contains ("100001 points")) << reported;
    EXPECT_TRUE (reported.contains ("Path 2d")) << "what was refused: " << reported;
}

} // namespace
} // namespace palvo
