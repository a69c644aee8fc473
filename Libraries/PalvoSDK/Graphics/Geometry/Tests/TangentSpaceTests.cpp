// Tangent generation of buffer-array geometries: the refusals in their order (and that a refusal
// changes nothing), the per-triangle tangents and bitangents summed per distinct position, the
// collinear-coordinates case, and the triangles skipped because they name vertices, positions or
// texture coordinates that the buffers do not hold.

#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Graphics/Type/PrimitiveType.h"

#include <functional>

namespace palvo
{
namespace
{

using TangentSpacePrimitive = graphics::PrimitiveType;

/** The triangle (0, 0, 0), (1, 0, 0), (0, 1, 0) with the texture coordinates (0, 0), (1, 0), (0, 1),
    vertices mapped to themselves, without primitive. */
void addTangentSpaceUnitTriangleVertices (BufferArrayGeometry& g)
{
    // Each vertex's texture coordinates equal its x and y, so u grows along x and v along y. That
    // is why the tests can expect the plain axes (1, 0, 0) and (0, 1, 0) from this triangle.
    const glm::vec3 up (0, 0, 1);
    g.addVertex ({ 0, 0, 0 }, up, { 0, 0 });
    g.addVertex ({ 1, 0, 0 }, up, { 1, 0 });
    g.addVertex ({ 0, 1, 0 }, up, { 0, 1 });
}

// The primitive is added first and the indices after it, so a second call starts a second
// primitive. An empty list leaves a primitive without indices, which the last test then fills
// itself.
void addTangentSpaceIndices (BufferArrayGeometry& g, juce::int64 type, std::initializer_list<juce::uint32> indices)
{
    g.addPrimitive ("Mesh", type, 0);

    for (auto i : indices)
        g.addIndex (i);
}

/** The unit triangle as one triangles primitive with its mapping: what every refusal case spoils. */
void makeTangentSpaceUnitTriangle (BufferArrayGeometry& g)
{
    addTangentSpaceUnitTriangleVertices (g);
    addTangentSpaceIndices (g, TangentSpacePrimitive::triangles, { 0, 1, 2 });
    // The second argument is the number of distinct positions, stated separately from the list;
    // the refusal and skipping cases rely on being able to set the two at odds.
    g.setVertexToPositionIndices ({ 0, 1, 2 }, 3);
}

// The checks are EXPECTs, so one wrong component does not hide the others, and the trace names the
// attribute and the vertex. A NaN fails too, since it is near nothing.
void expectTangentSpaceVector (const glm::vec3& actual, const glm::vec3& expected, const char* what, int vertex)
{
    SCOPED_TRACE (juce::String (what) + " of vertex " + juce::String (vertex));
    EXPECT_NEAR (actual.x, expected.x, 1e-6f);
    EXPECT_NEAR (actual.y, expected.y, 1e-6f);
    EXPECT_NEAR (actual.z, expected.z, 1e-6f);
}

class TangentSpaceTest : public test::SdkObjectModelTest {};

} // namespace

//==============================================================================
TEST_F (TangentSpaceTest, RefusalsComeInTheirOrderAndChangeNothing)
{
    // The texts are compared whole with the reported error, so they have to match it letter for
    // letter, wording and punctuation included.
    const auto present = "Geometry already have tangents / bitangents informations";
    const auto noPositions = "Could not generate tangents / bitangents informations: no positions informations";
    const auto noTexCoords = "Could not generate tangents / bitangents informations: no texcoords informations";
    const auto noMapping = "Could not generate tangents / bitangents informations: no vertexToPositions informations";
    const auto noTriangles = "Could not generate tangents and bitangents, no triangles primitives";

    // The rows are grouped by the message they expect, in the order of the checks. A row that
    // would earn several refusals fixes which one wins: the geometry holding only a tangent
    // attribute also lacks positions, yet must report the attribute as present.
    const struct
    {
        const char* name;
        // A std::function, because each row's lambda has a type of its own and the array needs a
        // single one.
        std::function<void (BufferArrayGeometry&)> make;
        const char* message;
    } cases[] = {
        { "an empty bitangent attribute", [] (auto& g) { makeTangentSpaceUnitTriangle (g); g.getBitangents().clear (false); }, present },
        { "an empty tangent attribute", [] (auto& g) { makeTangentSpaceUnitTriangle (g); g.getTangents().clear (false); }, present },
        { "a tangent attribute of zeros", [] (auto& g) { makeTangentSpaceUnitTriangle (g); g.getTangents(); }, present },
        { "a tangent attribute on an empty geometry", [] (auto& g) { g.getTangents(); }, present },
        { "nothing at all", [] (auto&) {}, noPositions },
        { "texture coordinates without positions", [] (auto& g) { g.getTexCoords().append ({ 0, 0 }); }, noPositions },
        { "an empty position attribute", [] (auto& g) { g.getPositions(); g.getTexCoords().append ({ 0, 0 }); }, noPositions },
        { "positions without texture coordinates", [] (auto& g) { g.getPositions().append ({ 0, 0, 0 }); }, noTexCoords },
        { "an empty texture-coordinate attribute", [] (auto& g) { g.getPositions().append ({ 0, 0, 0 }); g.getTexCoords(); }, noTexCoords },
        { "no mapping",
          [] (auto& g) { addTangentSpaceUnitTriangleVertices (g); addTangentSpaceIndices (g, TangentSpacePrimitive::triangles, { 0, 1, 2 }); },
          noMapping },
        { "a mapping onto no position",
          [] (auto& g) { addTangentSpaceUnitTriangleVertices (g); addTangentSpaceIndices (g, TangentSpacePrimitive::triangles, { 0, 1, 2 });
                         // The mapping lists three vertices but declares zero positions, which has
                         // to count as having no mapping.
                         g.setVertexToPositionIndices ({ 0, 1, 2 }, 0); },
          noMapping },
        { "a mapping without triangle primitive",
          [] (auto& g) { addTangentSpaceUnitTriangleVertices (g); g.setVertexToPositionIndices ({ 0, 1, 2 }, 3); },
          noTriangles },
        { "lines only",
          [] (auto& g) { addTangentSpaceUnitTriangleVertices (g); addTangentSpaceIndices (g, TangentSpacePrimitive::lines, { 0, 1, 1, 2 });
                         // Three indices would make a triangle in a strip or fan, so this row
                         // shows that the primitive's type is looked at and not just its number of
                         // indices.
                         addTangentSpaceIndices (g, TangentSpacePrimitive::lineStrip, { 0, 1, 2 });
                         g.setVertexToPositionIndices ({ 0, 1, 2 }, 3); },
          noTriangles },
        { "a strip too short for a triangle",
          [] (auto& g) { addTangentSpaceUnitTriangleVertices (g); addTangentSpaceIndices (g, TangentSpacePrimitive::triangleStrip, { 0, 1 });
                         // A strip of n indices holds n - 2 triangles, here 2 - 2 = 0, so having a
                         // primitive of a triangle type is not enough.
                         g.setVertexToPositionIndices ({ 0, 1, 2 }, 3); },
          noTriangles },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new geometry for each row, as what one row adds would decide the refusal of the next.
        OwnedBufferArrayGeometry geometry;
        c.make (geometry);

        // The members are read directly because getTangents() and getBitangents() create a missing
        // attribute, as the rows above use them to do; calling them here would cause the very
        // change being looked for.
        const auto hadTangents = geometry.tangents.get() != nullptr, hadBitangents = geometry.bitangents.get() != nullptr;
        const auto numBuffers = geometry.bufferArray.size();
        // A missing attribute counts as 0 elements. The count matters for the rows with an empty
        // or zero-filled attribute, which must not be filled or resized by the refused call.
        const auto numTangents = geometry.tangents.get() != nullptr ? geometry.tangents->getNumElements() : 0;
        juce::String error;

        EXPECT_FALSE (geometry.computeTangentSpace (error));
        EXPECT_EQ (error, c.message);
        EXPECT_EQ (geometry.tangents.get() != nullptr, hadTangents);
        EXPECT_EQ (geometry.bitangents.get() != nullptr, hadBitangents);
        EXPECT_EQ (geometry.bufferArray.size(), numBuffers);

        // The presence check above does not stop the test when it fails, so the pointer is tested
        // again before it is used.
        if (geometry.tangents.get() != nullptr)
            EXPECT_EQ (geometry.tangents->getNumElements(), numTangents);
    }
}

TEST_F (TangentSpaceTest, UnitTriangleGetsTheTextureAxesAtEveryVertex)
{
    OwnedBufferArrayGeometry geometry;
    makeTangentSpaceUnitTriangle (geometry);
    juce::String error;

    // ASSERT rather than EXPECT: the lines below dereference the attributes, which are only there
    // after a successful run.
    ASSERT_TRUE (geometry.computeTangentSpace (error)) << error;
    ASSERT_NE (geometry.tangents.get(), nullptr);
    ASSERT_NE (geometry.bitangents.get(), nullptr);
    ASSERT_EQ (geometry.tangents->getNumElements(), 3u);
    ASSERT_EQ (geometry.bitangents->getNumElements(), 3u);

    for (int v = 0; v < 3; ++v)
    {
        // With edges (1, 0, 0) and (0, 1, 0) and coordinate differences (1, 0) and (0, 1), d = 1 *
        // 1 - 0 * 1 is 1, so the edges come out unscaled.
        expectTangentSpaceVector ((*geometry.tangents.get())[(juce::uint64) v], { 1, 0, 0 }, "tangent", v);
        expectTangentSpaceVector ((*geometry.bitangents.get())[(juce::uint64) v], { 0, 1, 0 }, "bitangent", v);
    }

    // The attributes are real entries of the buffer array, found by the renderer by their names.
    juce::StringArray names;
    for (int k = 0; k < geometry.bufferArray.getNumElements(); ++k)
        names.add (geometry.bufferArray.getTypedElement (k)->layout.toString());
    EXPECT_TRUE (names.contains ("tangent") && names.contains ("bitangent")) << names.joinIntoString (" ");

    // A second run finds them and refuses.
    EXPECT_FALSE (geometry.computeTangentSpace (error));
    EXPECT_EQ (error, "Geometry already have tangents / bitangents informations");
}

TEST_F (TangentSpaceTest, VerticesSharingAPositionReceiveTheSumOfItsTriangles)
{
    // Positions 0 to 3 are the first four vertices; vertices 4 and 5 repeat positions 1 and 2 across
    // a texture seam. Triangle A (0 1 2) has tangent (1, 0, 0) and bitangent (0, 1, 0); triangle B
    // (4 3 5), with coordinates (0, 0), (0, 2), (-2, 2), has (0.5, 0, 0) and (0, 0.5, 0).
    OwnedBufferArrayGeometry geometry;
    const glm::vec3 up (0, 0, 1);
    geometry.addVertex ({ 0, 0, 0 }, up, { 0, 0 });
    geometry.addVertex ({ 1, 0, 0 }, up, { 1, 0 });
    geometry.addVertex ({ 0, 1, 0 }, up, { 0, 1 });
    geometry.addVertex ({ 1, 1, 0 }, up, { 0, 2 });
    geometry.addVertex ({ 1, 0, 0 }, up, { 0, 0 });
    geometry.addVertex ({ 0, 1, 0 }, up, { -2, 2 });
    // B runs 4, 3, 5: its edges are (0, 1, 0) and (-1, 1, 0), its coordinate differences (0, 2)
    // and (-2, 2), so d = 0 * 2 - (-2) * 2 = 4. The tangent is (2 (0, 1, 0) - 2 (-1, 1, 0)) / 4 =
    // (0.5, 0, 0).
    addTangentSpaceIndices (geometry, TangentSpacePrimitive::triangles, { 0, 1, 2, 4, 3, 5 });
    // Six vertices but four positions: the last two entries send vertices 4 and 5 to positions 1
    // and 2, which is what joins the two triangles across the seam.
    geometry.setVertexToPositionIndices ({ 0, 1, 2, 3, 1, 2 }, 4);

    juce::String error;
    ASSERT_TRUE (geometry.computeTangentSpace (error)) << error;

    // Position 0 belongs to A alone (1), position 3 to B alone (0.5), positions 1 and 2 to both (1
    // + 0.5). The value 1.5 also shows that the sum is neither averaged, which would give 0.75,
    // nor normalised, which would give 1.
    const float expected[] = { 1.0f, 1.5f, 1.5f, 0.5f, 1.5f, 1.5f };

    for (int v = 0; v < 6; ++v)
    {
        expectTangentSpaceVector ((*geometry.tangents.get())[(juce::uint64) v], { expected[v], 0, 0 }, "tangent", v);
        expectTangentSpaceVector ((*geometry.bitangents.get())[(juce::uint64) v], { 0, expected[v], 0 }, "bitangent", v);
    }
}

TEST_F (TangentSpaceTest, StripsAndFansCountAndCollinearCoordinatesUseTheirPlainDifferences)
{
    // Coordinates (0, 0), (1, 1), (2, 2) lie on a line (d = 0): the differences are used unscaled,
    // t = 2 (P1 - P0) - (P2 - P0) = (2, -1, 0) and b = (P2 - P0) - 2 (P1 - P0) = (-2, 1, 0).
    for (auto type : { TangentSpacePrimitive::triangles, TangentSpacePrimitive::triangleStrip, TangentSpacePrimitive::triangleFan })
    {
        SCOPED_TRACE (type);
        // Each type needs its own geometry, since a second run on the same one would be refused
        // for the tangents it already has.
        OwnedBufferArrayGeometry geometry;
        const glm::vec3 up (0, 0, 1);
        geometry.addVertex ({ 0, 0, 0 }, up, { 0, 0 });
        geometry.addVertex ({ 1, 0, 0 }, up, { 1, 1 });
        geometry.addVertex ({ 0, 1, 0 }, up, { 2, 2 });
        // Three indices form exactly one triangle, 0 1 2, in a list, a strip and a fan alike, so
        // one set of expected values serves all three types.
        addTangentSpaceIndices (geometry, type, { 0, 1, 2 });
        geometry.setVertexToPositionIndices ({ 0, 1, 2 }, 3);

        juce::String error;
        ASSERT_TRUE (geometry.computeTangentSpace (error)) << error;

        for (int v = 0; v < 3; ++v)
        {
            // Here d = 1 * 2 - 2 * 1 = 0, and dividing by it would give infinities or NaNs instead
            // of these finite values.
            expectTangentSpaceVector ((*geometry.tangents.get())[(juce::uint64) v], { 2, -1, 0 }, "tangent", v);
            expectTangentSpaceVector ((*geometry.bitangents.get())[(juce::uint64) v], { -2, 1, 0 }, "bitangent", v);
        }
    }
}

TEST_F (TangentSpaceTest, TrianglesOutsideTheBuffersAreSkipped)
{
    // Beside the unit triangle, a fourth vertex at (5, 5, 0) and one more triangle that each case
    // spoils in one way. The spoilt triangle must add nothing: the unit triangle keeps its axes and
    // the fourth vertex (0, 0, 0). A fifth case leaves a last, incomplete triple.
    const struct
    {
        const char* name;
        // The first triple is the intact unit triangle in every row; what follows it is the spoilt
        // part.
        std::vector<juce::uint32> indices;
        std::vector<juce::uint32> mapping;
        // The declared number of positions, which need not agree with the four that the buffer
        // holds. With 3, position 3 is in the buffer but past the declared number; with 8,
        // position 6 is within the number but past the buffer. Both limits must therefore be
        // respected.
        juce::uint64 numPositions;
        // When false, the geometry has four positions and normals but only three texture
        // coordinates.
        bool fourthTexCoord;
    } cases[] = {
        { "an index past the mapping", { 0, 1, 2, 0, 3, 9 }, { 0, 1, 2, 3 }, 4, true },
        { "a restart marker in a triangle list", { 0, 1, 2, 0, 3, 0xffffffffu }, { 0, 1, 2, 3 }, 4, true },
        { "a position past the number of positions", { 0, 1, 2, 0, 1, 3 }, { 0, 1, 2, 7 }, 4, true },
        { "a position past the number of positions, inside the buffer", { 0, 1, 2, 0, 1, 3 }, { 0, 1, 2, 3 }, 3, true },
        { "a position past the position buffer", { 0, 1, 2, 0, 1, 3 }, { 0, 1, 2, 6 }, 8, true },
        { "a vertex without texture coordinates", { 0, 1, 2, 0, 1, 3 }, { 0, 1, 2, 3 }, 4, false },
        { "a vertex without texture coordinates at a shared position", { 0, 1, 2, 0, 1, 3 }, { 0, 1, 2, 0 }, 4, false },
        { "an incomplete last triple", { 0, 1, 2, 0, 3 }, { 0, 1, 2, 3 }, 4, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OwnedBufferArrayGeometry geometry;
        addTangentSpaceUnitTriangleVertices (geometry);

        if (c.fourthTexCoord)
        {
            // The coordinates (3, 7) keep a wrongly counted triangle visible: 0 1 3 would have d =
            // 7 and tangent (1, 0, 0), raising vertex 0 to (2, 0, 0).
            geometry.addVertex ({ 5, 5, 0 }, { 0, 0, 1 }, { 3, 7 });
        }
        else
        {
            geometry.getPositions().append ({ 5, 5, 0 });
            geometry.getNormals().append ({ 0, 0, 1 });
        }

        // The helper takes an initializer list and the row holds a vector, so it only opens the
        // primitive here and the loop adds the indices.
        addTangentSpaceIndices (geometry, TangentSpacePrimitive::triangles, {});
        for (auto i : c.indices)
            geometry.addIndex (i);
        geometry.setVertexToPositionIndices (c.mapping, c.numPositions);

        juce::String error;
        // One usable triangle is enough for success; a spoilt one beside it is passed over without
        // a refusal.
        ASSERT_TRUE (geometry.computeTangentSpace (error)) << error;
        // Four tangents in every row, even where there are only three texture coordinates.
        ASSERT_EQ (geometry.tangents->getNumElements(), 4u);

        // Spoilt triangles also name intact vertices such as 0 and 1, so one that was added in
        // part before being rejected would show here.
        for (int v = 0; v < 3; ++v)
        {
            expectTangentSpaceVector ((*geometry.tangents.get())[(juce::uint64) v], { 1, 0, 0 }, "tangent", v);
            expectTangentSpaceVector ((*geometry.bitangents.get())[(juce::uint64) v], { 0, 1, 0 }, "bitangent", v);
        }

        // In the shared-position row vertex 3 maps to position 0, whose sum is (1, 0, 0), and
        // still has to get zeros because it has no texture coordinates of its own.
        expectTangentSpaceVector ((*geometry.tangents.get())[3], { 0, 0, 0 }, "tangent", 3);
        expectTangentSpaceVector ((*geometry.bitangents.get())[3], { 0, 0, 0 }, "bitangent", 3);
    }
}

} // namespace palvo
