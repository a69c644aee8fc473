// The parametric plane and sphere: the meshes they generate for each precision, slice and
// wireframe mode (counts, runs, vertex attributes), their lazy regeneration after a change, the
// limits on their precisions (also for a precision read from a document), their analytic bounds and
// ray tests, and the grid routines they are built with.

#include "PalvoSDK/Graphics/BoundingSphere.h"
#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"
#include "PalvoSDK/Graphics/Geometry/PlaneGeometry.h"
#include "PalvoSDK/Graphics/Geometry/SphereGeometry.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <optional>

namespace palvo
{
namespace
{

//==============================================================================
/** What one primitive of a generated mesh holds: its name, type and the lengths of its runs. */
struct ParametricGeometryPrimitiveShape
{
    juce::String name;
    juce::int64 type = 0;
    // One entry per run between restart markers, counting indices rather than triangles or lines.
    // A strip run of 22 therefore stands for 20 triangles.
    std::vector<size_t> runs;
    std::vector<juce::uint32> indices;     // restart markers left out
};

// Walks the index buffer once and cuts it at the restart markers. The indices 0, 11, 1, marker, 4,
// 5 give the runs { 3, 2 } and the flat list { 0, 11, 1, 4, 5 }.
ParametricGeometryPrimitiveShape parametricGeometryShapeOf (const GeometryPrimitive& primitive)
{
    ParametricGeometryPrimitiveShape shape { primitive.toString(), primitive.type.getValue(), {}, {} };
    size_t run = 0;

    for (juce::uint64 i = 0; i < primitive.getNumIndices(); ++i)
    {
        const auto index = primitive.getIndices()[i];

        if (index == GeometryPrimitive::restartMarker)
        {
            // The length is stored even when it is zero, so two markers in a row show up as an
            // empty run instead of vanishing from the comparison.
            shape.runs.push_back (run);
            run = 0;
            continue;
        }

        shape.indices.push_back (index);
        ++run;
    }

    // A last run need not be closed by a marker, so it is added here. When the buffer does end on
    // a marker, run is already back at zero and nothing is counted twice.
    if (run != 0)
        shape.runs.push_back (run);

    return shape;
}

/** The primitives of geometry, regenerated first when it is parametric (as any query does). */
std::vector<ParametricGeometryPrimitiveShape> parametricGeometryShapesOf (BufferArrayGeometry& geometry)
{
    // The loop below reads the primitives member directly, which does not trigger a generation by
    // itself. Without this call a changed geometry would show its old primitives. For a geometry
    // that is not parametric the cast gives null and the step is skipped.
    if (auto* parametric = dynamic_cast<ParametricGeometry*> (&geometry))
        parametric->regenerateIfNeeded();

    std::vector<ParametricGeometryPrimitiveShape> shapes;

    // The static_cast is unchecked: it relies on this list holding nothing but GeometryPrimitive
    // objects.
    for (auto* element : geometry.primitives.getElements())
        shapes.push_back (parametricGeometryShapeOf (*static_cast<const GeometryPrimitive*> (element)));

    return shapes;
}

/** The first primitive named name of type type, or nothing. */
std::optional<ParametricGeometryPrimitiveShape> parametricGeometryFind (BufferArrayGeometry& geometry, const juce::String& name,
                                                                        juce::int64 type)
{
    // Name and type are both compared because a wireframe uses one name for two primitives, a
    // lineStripAdjacency and a lineStrip. The match is returned as a copy, so it stays valid after
    // the temporary list is gone and does not follow later changes of the geometry.
    for (auto& shape : parametricGeometryShapesOf (geometry))
        if (shape.name == name && shape.type == type)
            return shape;

    return std::nullopt;
}

// Compares each component on its own with an absolute tolerance, so a failure names the axis that
// is off. Long vectors need a larger tolerance than the default.
void parametricGeometryExpectNear (const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1.0e-5f)
{
    EXPECT_NEAR (actual.x, expected.x, tolerance);
    EXPECT_NEAR (actual.y, expected.y, tolerance);
    EXPECT_NEAR (actual.z, expected.z, tolerance);
}

using PrimitiveTypes = graphics::PrimitiveType;

/** Two vertices and a points primitive, counting its generations; it asks its own point count
    while it generates. */
class ParametricGeometryCountingGenerator : public ParametricGeometry
{
public:
    void generateVertices() override
    {
        ++generations;
        addVertex ({ 0.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f }, { 0.0f, 0.0f });
        addVertex ({ 1.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f }, { 1.0f, 0.0f });
        // Asked between the vertices and the primitives. No points primitive exists yet, so the
        // count falls back to the number of vertices, 2. The query must also not start a second
        // generation from inside this one.
        pointsWhileGenerating = getNumPoints();
    }

    void generatePrimitives() override
    {
        addPrimitive ("Points", PrimitiveTypes::points, 1);
        // Only vertex 1 is listed, so the finished mesh has one point but two vertices. That
        // difference tells an answer taken from the primitive from the fallback to the vertex
        // count.
        addIndex (1);
        endPolyline();
    }

    int generations = 0;
    // Stays at -1 until a generation has run, a value no real count can have.
    juce::int64 pointsWhileGenerating = -1;
};

class ParametricGeometryTest : public test::SdkObjectModelTest
{
protected:
    // Creates the object by its class name and hands it over as the requested C++ type. The result
    // is null when the object could not be created or is of another type, so callers check it
    // before use.
    template <class GeometryType>
    std::unique_ptr<GeometryType> make (const char* className)
    {
        auto made = create (className);
        auto* typed = dynamic_cast<GeometryType*> (made.get());

        // Ownership moves to the returned pointer only once the cast has succeeded. After a failed
        // cast made still owns the object and destroys it on return.
        if (typed != nullptr)
            made.release();

        return std::unique_ptr<GeometryType> (typed);
    }

    /** Reads the State text into object; the import's messages go to reports. */
    bool loadText (zek::Object& object, const juce::String& text)
    {
        zek::ToStringExecutionContext context (reports);
        auto state = zek::State::readFromText (context, text, "test");
        // The null check comes first, so a text that does not parse returns false without the
        // state being dereferenced.
        return state != nullptr && zek::loadObjectFromState (object, context, state, false);
    }

    // GoogleTest builds a new fixture for each test, so this starts empty every time. Tests stream
    // it into their load assertions to show why a load failed.
    juce::String reports;
};

//==============================================================================
TEST_F (ParametricGeometryTest, PlaneAndSphereDeclareTheirParametersInOrder)
{
    for (auto* className : { "PlaneGeometry", "SphereGeometry" })
    {
        SCOPED_TRACE (className);
        const bool isPlane = juce::String (className) == "PlaneGeometry";
        auto* cls = zek::findClass (className);
        ASSERT_NE (cls, nullptr);
        // After the buffer-array geometry's.
        const int first = BufferArrayGeometry::getStaticClass()->getNumVariables();
        EXPECT_EQ (cls->getNumInheritedVariables(), first);
        // Exactly four variables are added to the inherited ones. This is asserted rather than
        // expected, because the loop below indexes four declarations past first.
        ASSERT_EQ (cls->getNumVariables(), first + 4);

        // Both classes share the layout precision, two slices, wireframe. Only the slice names
        // differ, so one table serves both passes of the loop.
        const std::pair<const char*, const char*> expected[] =
        {
            { "precision", "Precision2d" },
            { isPlane ? "widthSlice" : "longitudeSlice", "Interval(Percentage)" },
            { isPlane ? "heightSlice" : "latitudeSlice", "Interval(Percentage)" },
            { "wireframe", "Wireframe" },
        };

        for (int i = 0; i < 4; ++i)
        {
            auto* declaration = cls->getVariableDeclarationAt (first + i);
            ASSERT_NE (declaration, nullptr);
            EXPECT_EQ (declaration->getName(), expected[i].first);
            EXPECT_EQ (declaration->getDeclaredClass(), zek::findClass (expected[i].second)) << expected[i].first;
            EXPECT_FALSE (declaration->isReadOnly());
            // Only the precision, at i = 0, is a basic parameter. The slices and the wireframe
            // mode are marked as advanced.
            EXPECT_EQ (cls->getBooleanAttribute (declaration, "advanced", false), i != 0) << expected[i].first;
        }
    }

    // A new geometry's slices are whole, with centre 0.5 and size 1.
    auto plane = make<PlaneGeometry> ("PlaneGeometry");
    ASSERT_NE (plane, nullptr);
    for (auto* slice : { &plane->widthSlice, &plane->heightSlice })
    {
        EXPECT_EQ (slice->getBeginValue(), 0.0);
        EXPECT_EQ (slice->getEndValue(), 1.0);
        EXPECT_EQ (slice->getCenterValue(), 0.5);
        EXPECT_EQ (slice->getSizeValue(), 1.0);
    }

    // Built directly on the stack rather than by class name, to show that the defaults do not
    // depend on how the object is created.
    SphereGeometry direct;
    EXPECT_EQ (direct.longitudeSlice.getSizeValue(), 1.0);
    EXPECT_EQ (direct.precision.x.getValue(), 80);
    // The default precision is 80 x 50: two poles and 48 rings of 80 vertices give 2 + 3840 =
    // 3842.
    EXPECT_EQ (direct.getNumPoints(), 3842);
}

TEST_F (ParametricGeometryTest, TheDefaultPlaneIsAnElevenByElevenGridWithItsStripLinesAndPoints)
{
    auto plane = make<PlaneGeometry> ("PlaneGeometry");
    ASSERT_NE (plane, nullptr);

    // Nothing is generated before the first query.
    EXPECT_EQ (plane->getNumVertices(), 0u);
    // This is the query that generates the mesh. getNumVertices above reports what is stored and
    // does not generate, so throughout these tests it is read after another query. The count is 10
    // x 10 cells with two triangles each.
    EXPECT_EQ (plane->getNumTriangles(), 200);
    // 11 rows and 11 columns of 10 segments each. The adjacency strips describe the same lines and
    // are not counted a second time.
    EXPECT_EQ (plane->getNumLines(), 220);
    EXPECT_EQ (plane->getNumPoints(), 121);
    // 121 grid vertices and two extrapolated ones for each of the 11 + 11 line runs.
    EXPECT_EQ (plane->getNumVertices(), 165u);

    const auto shapes = parametricGeometryShapesOf (*plane);
    const std::pair<const char*, juce::int64> expectedOrder[] =
    {
        { "Plane", PrimitiveTypes::triangleStrip },
        { "Horizontal Lines", PrimitiveTypes::lineStripAdjacency }, { "Horizontal Lines", PrimitiveTypes::lineStrip },
        { "Vertical Lines", PrimitiveTypes::lineStripAdjacency }, { "Vertical Lines", PrimitiveTypes::lineStrip },
        { "Points", PrimitiveTypes::points },
    };
    // Must hold before the loop, which indexes expectedOrder by the position in shapes.
    ASSERT_EQ (shapes.size(), std::size (expectedOrder));

    for (size_t i = 0; i < shapes.size(); ++i)
    {
        EXPECT_EQ (shapes[i].name, expectedOrder[i].first) << i;
        EXPECT_EQ (shapes[i].type, expectedOrder[i].second) << i;
    }

    // Ten strip runs of 22: rows r and r + 1 column by column.
    EXPECT_EQ (shapes[0].runs, std::vector<size_t> (10, 22));
    // A grid vertex has the index r * 11 + c, so the first strip alternates between row 0 (0, 1)
    // and row 1 (11, 12).
    EXPECT_EQ (std::vector<juce::uint32> (shapes[0].indices.begin(), shapes[0].indices.begin() + 4), (std::vector<juce::uint32> { 0, 11, 1, 12 }));
    // Entry 2 is the plain line strip, one run of 11 vertices per row. The adjacency variant
    // before it would have two more per run.
    EXPECT_EQ (shapes[2].runs, std::vector<size_t> (11, 11));
    EXPECT_EQ (std::vector<juce::uint32> (shapes[4].indices.begin(), shapes[4].indices.begin() + 3), (std::vector<juce::uint32> { 0, 11, 22 }));
    EXPECT_EQ (shapes[5].indices.size(), 121u);

    // Vertex (r, c) at (c / 10 - 0.5, 0, r / 10 - 0.5), texture (c / 10, r / 10), up, along x and z.
    ASSERT_NE (plane->positions.get(), nullptr);
    ASSERT_NE (plane->tangents.get(), nullptr);

    for (auto [r, c] : { std::pair { 0, 0 }, { 0, 10 }, { 3, 7 }, { 10, 10 } })
    {
        SCOPED_TRACE (juce::String (r) + ", " + juce::String (c));
        // Row by row with 11 vertices in each. The pair (3, 7) is vertex 40, at (0.2, 0, -0.2)
        // with the texture coordinate (0.7, 0.3).
        const auto index = (juce::uint64) (r * 11 + c);
        parametricGeometryExpectNear ((*plane->positions.get())[index], { (float) c / 10.0f - 0.5f, 0.0f, (float) r / 10.0f - 0.5f });
        EXPECT_NEAR ((*plane->texCoords.get())[index].x, (float) c / 10.0f, 1.0e-6f);
        EXPECT_NEAR ((*plane->texCoords.get())[index].y, (float) r / 10.0f, 1.0e-6f);
        parametricGeometryExpectNear ((*plane->normals.get())[index], { 0.0f, 1.0f, 0.0f });
        parametricGeometryExpectNear ((*plane->tangents.get())[index], { 1.0f, 0.0f, 0.0f });
        parametricGeometryExpectNear ((*plane->bitangents.get())[index], { 0.0f, 0.0f, 1.0f });
    }

    // Its bounds are fixed; the mesh's own, from its points primitive alone, agree with them (the
    // extrapolated vertices lie outside the square).
    EXPECT_EQ (plane->getBoundingBox(), Box3d ({ -0.5f, 0.0f, -0.5f }, { 0.5f, 0.0f, 0.5f }));
    // Half the diagonal of the unit square, about 0.707.
    EXPECT_EQ (plane->getBoundingSphere(), BoundingSphere ({ 0.0f, 0.0f, 0.0f }, std::sqrt (2.0f) / 2.0f));
    // The qualified name bypasses the plane's own override and runs the base class's computation
    // over the mesh.
    EXPECT_EQ (plane->BufferArrayGeometry::getBoundingBox(), Box3d ({ -0.5f, 0.0f, -0.5f }, { 0.5f, 0.0f, 0.5f }));
    parametricGeometryExpectNear (plane->BufferArrayGeometry::getBoundingSphere().centre, { 0.0f, 0.0f, 0.0f });

    // Both declared defaults hold, and a second query generates nothing more.
    EXPECT_EQ (plane->precision.x.getValue(), 10);
    EXPECT_EQ (plane->precision.y.getValue(), 10);
    EXPECT_EQ (plane->wireframe.getValue(), Wireframe::all);
    EXPECT_EQ (plane->getNumTriangles(), 200);
    // A second generation that appended instead of starting over would raise this above 165.
    EXPECT_EQ (plane->getNumVertices(), 165u);
}

TEST_F (ParametricGeometryTest, ThePlaneWireframeChoosesItsPolylines)
{
    const struct
    {
        int mode;
        bool horizontal, vertical;
    }
    cases[] = { { Wireframe::all, true, true }, { Wireframe::onlyOnU, true, false }, { Wireframe::onlyOnV, false, true } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        auto plane = make<PlaneGeometry> ("PlaneGeometry");
        ASSERT_NE (plane, nullptr);
        // Generates the mesh with the default wireframe first, so that the change below has to
        // replace an existing mesh and not merely set up the first one.
        ASSERT_EQ (plane->getNumTriangles(), 200);
        plane->wireframe.setValue (c.mode);

        EXPECT_EQ (parametricGeometryFind (*plane, "Horizontal Lines", PrimitiveTypes::lineStrip).has_value(), c.horizontal);
        EXPECT_EQ (parametricGeometryFind (*plane, "Horizontal Lines", PrimitiveTypes::lineStripAdjacency).has_value(), c.horizontal);
        EXPECT_EQ (parametricGeometryFind (*plane, "Vertical Lines", PrimitiveTypes::lineStrip).has_value(), c.vertical);
        EXPECT_EQ (parametricGeometryFind (*plane, "Vertical Lines", PrimitiveTypes::lineStripAdjacency).has_value(), c.vertical);
        // Each direction contributes 11 runs of 10 segments, so the modes give 220, 110 and 110
        // lines.
        EXPECT_EQ (plane->getNumLines(), 110 * ((c.horizontal ? 1 : 0) + (c.vertical ? 1 : 0)));
        // Each direction also brings two extrapolated vertices for each of its 11 runs. With one
        // direction the total is 121 + 22 = 143, with both 165.
        EXPECT_EQ (plane->getNumVertices(), 121u + 22u * ((c.horizontal ? 1u : 0u) + (c.vertical ? 1u : 0u)));
        // The wireframe mode touches the polylines alone; surface and points stay as they were.
        EXPECT_EQ (plane->getNumTriangles(), 200);
        EXPECT_EQ (plane->getNumPoints(), 121);
    }
}

TEST_F (ParametricGeometryTest, APlaneWidthSliceKeepsTheGridButRestrictsEveryPrimitiveToItsColumns)
{
    auto plane = make<PlaneGeometry> ("PlaneGeometry");
    ASSERT_NE (plane, nullptr);
    plane->widthSlice.setBeginEnd (0.5, 1.0);

    // The slice from 0.5 to 1 keeps the columns 5 to 10, so 6 columns in 11 rows are listed as
    // points.
    EXPECT_EQ (plane->getNumPoints(), 66);
    // The whole grid, plus the adjacency of 11 rows and 6 columns.
    EXPECT_EQ (plane->getNumVertices(), 121u + 22u + 12u);

    for (auto& shape : parametricGeometryShapesOf (*plane))
    {
        // The adjacency strips also refer to the extrapolated vertices, which are numbered from
        // 121 on and belong to no grid column. The modulo below would give a meaningless column
        // for them.
        if (shape.type == PrimitiveTypes::lineStripAdjacency)
            continue;

        SCOPED_TRACE (shape.name);
        ASSERT_FALSE (shape.indices.empty());
        // Starting values outside or at the edge of the range 0 to 10, so the first index read
        // replaces lowest.
        juce::uint32 lowest = 1000, highest = 0;

        for (auto index : shape.indices)
        {
            ASSERT_LT (index, 121u);
            // The remainder by the row length is the column: vertex 16 lies in row 1, column 5.
            lowest = std::min (lowest, index % 11);
            highest = std::max (highest, index % 11);
        }

        EXPECT_EQ (lowest, 5u);
        EXPECT_EQ (highest, 10u);
    }

    // Each of the 10 strips now has 6 columns of two vertices. Five cells per strip make 10
    // triangles, 100 in all.
    EXPECT_EQ (parametricGeometryFind (*plane, "Plane", PrimitiveTypes::triangleStrip)->runs, std::vector<size_t> (10, 12));
    EXPECT_EQ (plane->getNumTriangles(), 100);

    // An empty slice leaves no triangle and no line run (so no extrapolated vertex).
    plane->heightSlice.setBeginEnd (0.0, 0.0);
    EXPECT_EQ (plane->getNumTriangles(), 0);
    EXPECT_EQ (plane->getNumLines(), 0);
    // The grid itself does not depend on the slices, so its 121 vertices remain although nothing
    // draws them.
    EXPECT_EQ (plane->getNumVertices(), 121u);
}

//==============================================================================
TEST_F (ParametricGeometryTest, PrecisionsAreStoredWithinTheirMinimumsAndRegenerateTheMesh)
{
    auto plane = make<PlaneGeometry> ("PlaneGeometry");
    auto sphere = make<SphereGeometry> ("SphereGeometry");
    ASSERT_TRUE (plane != nullptr && sphere != nullptr);
    ASSERT_EQ (plane->getNumTriangles(), 200);

    // Zero and a negative count are raised to the plane's minimum of 1 as they are stored, so
    // reading the precision back already gives the value the mesh is built with.
    plane->precision.set (0, -3, false);
    EXPECT_EQ (plane->precision.x.getValue(), 1);
    EXPECT_EQ (plane->precision.y.getValue(), 1);
    // A 2 x 2 grid, one strip run of four.
    EXPECT_EQ (parametricGeometryFind (*plane, "Plane", PrimitiveTypes::triangleStrip)->runs, std::vector<size_t> { 4 });
    EXPECT_EQ (plane->getNumTriangles(), 2);
    EXPECT_EQ (plane->getNumPoints(), 4);

    // A larger precision regenerates on the next query only.
    plane->precision.set (3, 2, false);
    // Precision counts cells, not vertices: 3 x 2 cells have 4 x 3 = 12 vertices, and two
    // triangles per cell happen to make 12 as well.
    EXPECT_EQ (plane->getNumPoints(), 12);
    EXPECT_EQ (plane->getNumTriangles(), 12);

    // The minimum also holds when a single component is set directly. The sphere needs at least 3
    // in each direction, and raising x leaves y at its 50.
    sphere->precision.x.setValue (2);
    EXPECT_EQ (sphere->precision.x.getValue(), 3);
    EXPECT_EQ (sphere->precision.y.getValue(), 50);
    sphere->precision.set (-1, 0, false);
    EXPECT_EQ (sphere->precision.x.getValue(), 3);
    EXPECT_EQ (sphere->precision.y.getValue(), 3);
    // 4 x 3 vertices: the poles once each, one ring of three between.
    EXPECT_EQ (sphere->getNumPoints(), 5);
    EXPECT_EQ (sphere->getNumVertices(), 12u);

    // The same holds for a precision read from a document.
    ASSERT_TRUE (loadText (*plane, "{precision={x=0, y=-3, uniform=false}}")) << reports;
    EXPECT_EQ (plane->precision.x.getValue(), 1);
    EXPECT_EQ (plane->precision.y.getValue(), 1);
    EXPECT_EQ (plane->getNumTriangles(), 2);
}

TEST_F (ParametricGeometryTest, APrecisionFromADocumentIsBroughtDownToTheLargestGrid)
{
    // The limit is on vertices, not on either precision alone. A plane has (x + 1) * (y + 1) grid
    // vertices and a sphere (x + 1) * y, since the sphere's y counts its rows directly.
    constexpr auto bound = ParametricGeometry::maxGridVertices;

    const struct
    {
        const char* text;
        // The expected precisions after loading. With both counts too large the sphere's y ends
        // one higher, at 4096, as 4096 columns x 4096 rows and the plane's 4096 x 4096 are the
        // same size. With y = 3 the plane has 4 rows and keeps bound / 4 - 1, while the sphere has
        // 3 and keeps bound / 3 - 1.
        juce::int32 planeX, planeY, sphereX, sphereY;
    }
    cases[] =
    {
        // Both too large: the square grid at the bound.
        { "{precision={x=2000000000, y=2000000000, uniform=false}}", 4095, 4095, 4095, 4096 },
        // One too large: it gives way to the other.
        { "{precision={x=100000000, y=3, uniform=false}}", (juce::int32) (bound / 4 - 1), 3, (juce::int32) (bound / 3 - 1), 3 },
        { "{precision={x=7, y=9000000, uniform=false}}", 7, (juce::int32) (bound / 8 - 1), 7, (juce::int32) (bound / 8) },
        // Within the bound: kept.
        { "{precision={x=4095, y=4095, uniform=false}}", 4095, 4095, 4095, 4095 },
    };

    // New geometries are made for each text, so no case starts from precisions that an earlier one
    // has already limited.
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        auto plane = make<PlaneGeometry> ("PlaneGeometry");
        auto sphere = make<SphereGeometry> ("SphereGeometry");
        ASSERT_TRUE (plane != nullptr && sphere != nullptr);

        ASSERT_TRUE (loadText (*plane, c.text)) << reports;
        ASSERT_TRUE (loadText (*sphere, c.text)) << reports;
        EXPECT_EQ (plane->precision.x.getValue(), c.planeX);
        EXPECT_EQ (plane->precision.y.getValue(), c.planeY);
        EXPECT_EQ (sphere->precision.x.getValue(), c.sphereX);
        EXPECT_EQ (sphere->precision.y.getValue(), c.sphereY);
        // Checks the table itself: the expected pair must respect the bound. The first factor is
        // widened to 64 bits so that a wrong, very large entry cannot wrap around and pass.
        EXPECT_LE ((juce::int64) (c.planeX + 1) * (c.planeY + 1), bound);
        EXPECT_LE ((juce::int64) (c.sphereX + 1) * c.sphereY, bound);
    }

    // Slices are read within the whole range, whatever a document holds.
    EXPECT_EQ (ParametricGeometry::getSliceIndex (80, 0.25), 20);
    EXPECT_EQ (ParametricGeometry::getSliceIndex (80, 3.0), 80);
    EXPECT_EQ (ParametricGeometry::getSliceIndex (80, -0.5), 0);
    // Not a number has no nearer end, and converting it to an integer is undefined in C++, so it
    // needs an answer of its own: 0.
    EXPECT_EQ (ParametricGeometry::getSliceIndex (80, std::nan ("")), 0);

    // The limit also holds for counts given directly to the generators.
    EXPECT_EQ (ParametricGeometry::getLimitedCounts (-5, 1LL << 40, 1, 1, 1), (std::pair<juce::int32, juce::int32> { 1, (juce::int32) (bound / 2 - 1) }));
}

//==============================================================================
TEST_F (ParametricGeometryTest, TheDefaultSphereIsALatitudeLongitudeGridWithEachRealVertexAPoint)
{
    auto sphere = make<SphereGeometry> ("SphereGeometry");
    ASSERT_NE (sphere, nullptr);

    // The two poles count once each, and the 48 rows between them 80 times each.
    EXPECT_EQ (sphere->getNumPoints(), 2 + 48 * 80);
    // The closed wireframe runs add no vertex.
    EXPECT_EQ (sphere->getNumVertices(), 81u * 50u);
    EXPECT_EQ (sphere->precision.x.getValue(), 80);
    EXPECT_EQ (sphere->precision.y.getValue(), 50);
    EXPECT_FALSE (sphere->precision.uniform.getValue());

    const auto surface = parametricGeometryFind (*sphere, "Sphere surface", PrimitiveTypes::triangleStrip);
    ASSERT_TRUE (surface.has_value());
    EXPECT_EQ (surface->runs, std::vector<size_t> (49, 162));
    // A strip of 162 vertices counts as 160 triangles. At the poles half of them have two corners
    // in the same place, but they are still counted.
    EXPECT_EQ (sphere->getNumTriangles(), 49 * 160);

    // 80 meridians of 50 vertices and 50 rings of 81 as line strips; their adjacency strips close
    // each run on itself.
    EXPECT_EQ (parametricGeometryFind (*sphere, "Sphere vertical lines", PrimitiveTypes::lineStrip)->runs, std::vector<size_t> (80, 50));
    EXPECT_EQ (parametricGeometryFind (*sphere, "Sphere horizontal lines", PrimitiveTypes::lineStrip)->runs, std::vector<size_t> (50, 81));
    // An adjacency strip has one extra index at each end, hence 81 + 2.
    EXPECT_EQ (parametricGeometryFind (*sphere, "Sphere horizontal lines", PrimitiveTypes::lineStripAdjacency)->runs, std::vector<size_t> (50, 83));
    EXPECT_EQ (sphere->getNumLines(), 80 * 49 + 50 * 80);

    // The points: the north pole, the rows between without the seam copy, the south pole.
    const auto points = parametricGeometryFind (*sphere, "Sphere points", PrimitiveTypes::points);
    ASSERT_TRUE (points.has_value());
    EXPECT_EQ (points->indices.front(), 0u);
    EXPECT_EQ (points->indices[1], 81u);
    // Index 160 is row 1, column 79. The next entry jumps to 162, the start of row 2, because 161
    // is the seam copy.
    EXPECT_EQ (points->indices[80], 160u);
    EXPECT_EQ (points->indices[81], 162u);
    EXPECT_EQ (points->indices.back(), 49u * 81u);

    // Vertex (i, j) on the sphere at theta = i pi / 49, phi = j 2 pi / 80 + pi.
    ASSERT_NE (sphere->bitangents.get(), nullptr);
    const float pi = 3.14159265358979323846f;

    // The samples include both poles, where the tangent formula would degenerate, and the last
    // vertex, which is a pole and a seam copy at once.
    for (auto [i, j] : { std::pair { 0, 0 }, { 1, 0 }, { 12, 20 }, { 24, 57 }, { 49, 80 } })
    {
        SCOPED_TRACE (juce::String (i) + ", " + juce::String (j));
        const auto index = (juce::uint64) (i * 81 + j);
        // The added pi puts the seam, j = 0, on the negative z side: on the equator it lies at (0,
        // 0, -1).
        const float theta = (float) i * pi / 49.0f, phi = (float) j * 2.0f * pi / 80.0f + pi;
        const glm::vec3 expected (std::sin (phi) * std::sin (theta), std::cos (theta), std::cos (phi) * std::sin (theta));
        // The unit vector along increasing phi. It does not contain theta, so it is defined at the
        // poles too, where all longitudes meet.
        const glm::vec3 direction (std::cos (phi), 0.0f, -std::sin (phi));
        parametricGeometryExpectNear ((*sphere->positions.get())[index], expected);
        // On a unit sphere around the origin the normal equals the position.
        parametricGeometryExpectNear ((*sphere->normals.get())[index], expected);
        EXPECT_NEAR ((*sphere->texCoords.get())[index].x, (float) j / 80.0f, 1.0e-6f);
        EXPECT_NEAR ((*sphere->texCoords.get())[index].y, (float) i / 49.0f, 1.0e-6f);
        // The tangent is as long as the circle of latitude, the change of position over the whole
        // texture width. At a pole that would be zero, so a length of 0.001 is kept to preserve
        // its direction. The tolerance is wider because the lengths reach 2 pi.
        parametricGeometryExpectNear ((*sphere->tangents.get())[index], std::max (2.0f * pi * std::sin (theta), 0.001f) * direction, 1.0e-4f);
        // The length pi is the way from pole to pole, covered by the texture height. The cross
        // product in this order points south, the way the rows run.
        parametricGeometryExpectNear ((*sphere->bitangents.get())[index], pi * glm::cross (direction, expected), 1.0e-4f);
    }

    // The seam's columns meet; the first row is the north pole.
    parametricGeometryExpectNear ((*sphere->positions.get())[10 * 81], (*sphere->positions.get())[10 * 81 + 80]);
    parametricGeometryExpectNear ((*sphere->positions.get())[7], { 0.0f, 1.0f, 0.0f });

    EXPECT_TRUE (sphere->hasProperty (GeometryProperty::volume));
    EXPECT_TRUE (sphere->hasProperty (GeometryProperty::triangles));
    EXPECT_EQ (sphere->getBoundingBox(), Box3d ({ -1.0f, -1.0f, -1.0f }, { 1.0f, 1.0f, 1.0f }));
    EXPECT_EQ (sphere->getBoundingSphere(), BoundingSphere ({ 0.0f, 0.0f, 0.0f }, 1.0f));
}

TEST_F (ParametricGeometryTest, SphereSlicesRestrictItsPrimitivesAndPoints)
{
    const struct
    {
        // Slice ends are fractions of the whole range. Latitude 0 is the north pole, where row 0
        // lies.
        double lonBegin, lonEnd, latBegin, latEnd;
        int mode;
        // The first case has 41 columns in 48 rows plus the poles, 1970. Each half in latitude has
        // one pole and 24 full rings, 1921; the southern rings are rows 25 to 48.
        juce::int64 points;
        // One run for each pair of neighbouring rows, with two vertices per column: 41 columns
        // give 82. The empty longitude slice still lists one column, and its runs of 2 form no
        // triangle.
        std::vector<size_t> surfaceRuns;
        bool vertical, horizontal;
    }
    cases[] =
    {
        // Longitudes 20 to 60: the closing column 60 is a real vertex too.
        { 0.25, 0.75, 0.0, 1.0, Wireframe::all, 2 + 48 * 41, std::vector<size_t> (49, 82), true, true },
        // The northern rows 0 to 24: no south pole.
        { 0.0, 1.0, 0.0, 0.5, Wireframe::onlyOnU, 1 + 24 * 80, std::vector<size_t> (24, 162), false, true },
        { 0.0, 1.0, 0.5, 1.0, Wireframe::onlyOnV, 24 * 80 + 1, std::vector<size_t> (24, 162), true, false },
        // An empty longitude slice lists no point (the count falls back to every vertex); its
        // meridian polyline stays empty.
        { 0.5, 0.5, 0.0, 1.0, Wireframe::all, 4050, std::vector<size_t> (49, 2), true, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.lonBegin) + "-" + juce::String (c.lonEnd) + ", " + juce::String (c.latBegin) + "-" + juce::String (c.latEnd));
        auto sphere = make<SphereGeometry> ("SphereGeometry");
        ASSERT_NE (sphere, nullptr);
        sphere->wireframe.setValue (c.mode);
        sphere->longitudeSlice.setBeginEnd (c.lonBegin, c.lonEnd);
        sphere->latitudeSlice.setBeginEnd (c.latBegin, c.latEnd);

        // Three properties changed before this first query, and the mesh is generated here with
        // all of them.
        EXPECT_EQ (sphere->getNumPoints(), c.points);
        EXPECT_EQ (parametricGeometryFind (*sphere, "Sphere surface", PrimitiveTypes::triangleStrip)->runs, c.surfaceRuns);
        // has_value tells only whether the primitive was added. It is true for an empty polyline
        // as well, which is why the last case expects it.
        EXPECT_EQ (parametricGeometryFind (*sphere, "Sphere vertical lines", PrimitiveTypes::lineStrip).has_value(), c.vertical);
        EXPECT_EQ (parametricGeometryFind (*sphere, "Sphere horizontal lines", PrimitiveTypes::lineStrip).has_value(), c.horizontal);
        // Slices choose which vertices are indexed and leave the stored grid of 81 x 50 = 4050
        // complete.
        EXPECT_EQ (sphere->getNumVertices(), 4050u);
    }
}

TEST_F (ParametricGeometryTest, AChangeRegeneratesTheSamplingTableAsWell)
{
    auto plane = make<PlaneGeometry> ("PlaneGeometry");
    ASSERT_NE (plane, nullptr);

    // Five slots of three indices per triangle.
    plane->updateSamplingData (nullptr);
    EXPECT_EQ (plane->samplingTriangles.getNumElements(), 200u * 5u * 3u);

    // A 2 x 1 grid has 4 triangles and 6 grid vertices. The extrapolated vertices of the lines are
    // numbered from 6 on.
    plane->precision.set (2, 1, false);
    plane->updateSamplingData (nullptr);
    EXPECT_EQ (plane->samplingTriangles.getNumElements(), 4u * 5u * 3u);

    // Entries left over from the old grid could reach 120, and sampling with them would read past
    // the new grid's vertices.
    for (juce::uint64 i = 0; i < plane->samplingTriangles.getNumElements(); ++i)
        EXPECT_LT (plane->samplingTriangles[i], 6u);
}

TEST_F (ParametricGeometryTest, TheMeshIsGeneratedOnceAfterEachInvalidation)
{
    ParametricGeometryCountingGenerator geometry;
    // Constructing the object generates nothing.
    EXPECT_EQ (geometry.generations, 0);

    // Every query generates when needed; a query inside the generation answers from what is there.
    EXPECT_EQ (geometry.getNumPoints(), 1);
    // Two, not one: the query ran before the points primitive existed and counted vertices. A
    // recursive generation would show in the generation count below.
    EXPECT_EQ (geometry.pointsWhileGenerating, 2);
    EXPECT_TRUE (geometry.hasProperty (GeometryProperty::points));
    EXPECT_EQ (geometry.getNumTriangles(), 0);
    // Three queries have been made by now, and only the first one found work to do.
    EXPECT_EQ (geometry.generations, 1);
    EXPECT_EQ (geometry.primitives.getNumElements(), 1);

    // After an invalidation the mesh is emptied and built again, not appended to.
    geometry.invalidate();
    EXPECT_EQ (geometry.getNumLines(), 0);
    // One invalidation followed by a query costs exactly one more generation.
    EXPECT_EQ (geometry.generations, 2);
    // Appending to the old mesh would give 4 vertices here and 2 primitives below.
    EXPECT_EQ (geometry.getNumVertices(), 2u);
    EXPECT_EQ (geometry.positions->getNumElements(), 2u);
    EXPECT_EQ (geometry.primitives.getNumElements(), 1);
    EXPECT_EQ (geometry.getNumPoints(), 1);
    EXPECT_TRUE (geometry.isReady (0));
}

//==============================================================================
TEST_F (ParametricGeometryTest, RayTestsMeetTheAnalyticSurfaces)
{
    auto plane = make<PlaneGeometry> ("PlaneGeometry");
    auto sphere = make<SphereGeometry> ("SphereGeometry");
    ASSERT_TRUE (plane != nullptr && sphere != nullptr);

    const struct
    {
        const char* what;
        // Borrowed from the two owners above, which outlive the table.
        Geometry* geometry;
        glm::vec3 start, end;
        // The expected point, or nothing when the test must report a miss.
        std::optional<glm::vec3> hit;
    }
    // Start and end only define a line, which is followed in both directions. From (0, 2, 0)
    // through (0.1, 1, 0.1) it meets the plane at twice the segment's length, at (0.2, 0, 0.2). A
    // sphere takes the first meeting along the direction, even behind the start: from the centre
    // upwards that is (0, -1, 0). At x = 0.6 it is z = -0.8, from the root of 1 - 0.36. A tangent
    // line and an empty segment count as misses.
    cases[] =
    {
        { "plane from above", plane.get(), { 0.2f, 1.0f, -0.3f }, { 0.2f, -1.0f, -0.3f }, glm::vec3 (0.2f, 0.0f, -0.3f) },
        { "plane, the whole line", plane.get(), { 0.0f, 2.0f, 0.0f }, { 0.1f, 1.0f, 0.1f }, glm::vec3 (0.2f, 0.0f, 0.2f) },
        { "plane from below", plane.get(), { -0.5f, -1.0f, 0.5f }, { -0.5f, -2.0f, 0.5f }, glm::vec3 (-0.5f, 0.0f, 0.5f) },
        { "plane, outside the square", plane.get(), { 0.6f, 1.0f, 0.0f }, { 0.6f, -1.0f, 0.0f }, std::nullopt },
        { "plane, outside the square along -x", plane.get(), { -0.55f, 1.0f, 0.0f }, { -0.55f, -1.0f, 0.0f }, std::nullopt },
        { "plane, outside the square along z", plane.get(), { 0.0f, 1.0f, 0.55f }, { 0.0f, -1.0f, 0.55f }, std::nullopt },
        { "plane, outside the square along -z", plane.get(), { 0.0f, 1.0f, -0.55f }, { 0.0f, -1.0f, -0.55f }, std::nullopt },
        { "plane, on its far edge along -z", plane.get(), { 0.5f, 1.0f, -0.5f }, { 0.5f, -1.0f, -0.5f }, glm::vec3 (0.5f, 0.0f, -0.5f) },
        { "plane, parallel", plane.get(), { 0.0f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f }, std::nullopt },
        { "plane, empty segment", plane.get(), { 0.0f, 1.0f, 0.0f }, { 0.0f, 1.0f, 0.0f }, std::nullopt },
        { "sphere through the centre", sphere.get(), { 0.0f, 0.0f, 5.0f }, { 0.0f, 0.0f, 4.0f }, glm::vec3 (0.0f, 0.0f, 1.0f) },
        { "sphere, passing by", sphere.get(), { 0.0f, 2.0f, 5.0f }, { 0.0f, 2.0f, 4.0f }, std::nullopt },
        { "sphere, off centre", sphere.get(), { 0.6f, 0.0f, -3.0f }, { 0.6f, 0.0f, 3.0f }, glm::vec3 (0.6f, 0.0f, -0.8f) },
        { "sphere, tangent", sphere.get(), { 1.0f, 0.0f, -3.0f }, { 1.0f, 0.0f, 3.0f }, std::nullopt },
        { "sphere, from inside", sphere.get(), { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.5f, 0.0f }, glm::vec3 (0.0f, -1.0f, 0.0f) },
        { "sphere, empty segment", sphere.get(), { 0.0f, 0.0f, 0.5f }, { 0.0f, 0.0f, 0.5f }, std::nullopt },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A value no case can produce, so the check for a miss can tell that position was left
        // untouched.
        glm::vec3 position (42.0f);
        EXPECT_EQ (c.geometry->rayHitTest (FloatSegment3d (c.start, c.end), position), c.hit.has_value());

        if (c.hit.has_value())
            parametricGeometryExpectNear (position, *c.hit);
        else
            EXPECT_EQ (position, glm::vec3 (42.0f));
    }
}

//==============================================================================
TEST_F (ParametricGeometryTest, GridRoutinesPlaceOrientAndSliceTheirGrids)
{
    auto mesh = make<OwnedBufferArrayGeometry> ("OwnedBufferArrayGeometry");
    ASSERT_NE (mesh, nullptr);
    // Occupies index 0, so the grid starts at 1. A routine that forgot the offset of its first
    // vertex would then give wrong indices below.
    mesh->addVertex ({ 9.0f, 9.0f, 9.0f }, { 0.0f, 0.0f, 1.0f }, { 0.0f, 0.0f });

    // A 3 x 2 grid after one vertex, on axes x and y scaled by half the texture range, flipped.
    const auto first = addGridVertices (*mesh, { 2.0f, 0.0f, 0.0f }, { 0.0f, 4.0f, 0.0f }, { 0.5f, 1.0f }, { 1.0f, 0.0f },
                                        3, 2, { 1.0f, 1.0f, 1.0f }, GridFacing::flipped);
    EXPECT_EQ (first, 1u);
    ASSERT_EQ (mesh->getNumVertices(), 7u);

    // U' = 0.5 (2, 0, 0), V' = -1 (0, 4, 0); the normal normalize (V' x U') = (0, 0, 1), flipped.
    parametricGeometryExpectNear ((*mesh->positions.get())[1], { 0.0f, -1.0f, 1.0f });
    parametricGeometryExpectNear ((*mesh->positions.get())[3], { 2.0f, -1.0f, 1.0f });
    parametricGeometryExpectNear ((*mesh->positions.get())[5], { 1.0f, 3.0f, 1.0f });
    // Index 3 is row 0, column 2 and index 6 is row 1, column 2. They share u = 1, while v runs
    // from 1 down to 0.
    EXPECT_EQ ((*mesh->texCoords.get())[3], glm::vec2 (1.0f, 1.0f));
    EXPECT_EQ ((*mesh->texCoords.get())[6], glm::vec2 (1.0f, 0.0f));
    parametricGeometryExpectNear ((*mesh->normals.get())[4], { 0.0f, 0.0f, -1.0f });
    parametricGeometryExpectNear ((*mesh->tangents.get())[4], { 1.0f, 0.0f, 0.0f });
    // Tangent and bitangent follow the texture axes and keep their lengths. Flipping reverses the
    // normal alone.
    parametricGeometryExpectNear ((*mesh->bitangents.get())[4], { 0.0f, -4.0f, 0.0f });

    // Flipped strips wind the upper row first; columns 1 and 2 of the three (int (3 x 0.4) = 1).
    mesh->addGridPrimitives (3, 2, first, Wireframe::onlyOnV, 0.4, 1.0, 0.0, 1.0, GridFacing::flipped);
    // Row 0 holds the vertices 1, 2, 3 and row 1 holds 4, 5, 6. Starting with row 1 reverses the
    // winding to match the flipped normals; the plane's own order would be 2, 5, 3, 6.
    EXPECT_EQ (parametricGeometryFind (*mesh, "Plane", PrimitiveTypes::triangleStrip)->indices, (std::vector<juce::uint32> { 5, 2, 6, 3 }));
    EXPECT_FALSE (parametricGeometryFind (*mesh, "Horizontal Lines", PrimitiveTypes::lineStrip).has_value());
    // One run for each of the two selected columns, with a vertex from each row.
    EXPECT_EQ (parametricGeometryFind (*mesh, "Vertical Lines", PrimitiveTypes::lineStrip)->runs, (std::vector<size_t> { 2, 2 }));
    // Row by row, without column 0 (vertices 1 and 4), which the slice leaves out.
    EXPECT_EQ (parametricGeometryFind (*mesh, "Points", PrimitiveTypes::points)->indices, (std::vector<juce::uint32> { 2, 3, 5, 6 }));
}

} // namespace
} // namespace palvo
