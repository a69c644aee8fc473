// Meshes held as buffer arrays: attributes made on first write, element counts and basic indices of
// every primitive type, drawing by primitive groups through a journalling renderer, polylines with
// their adjacency vertices, copying a mesh through a matrix, loading from State (foreign attribute
// buffers, primitives that point past the vertices), and the derived bounds, sampling table and
// positions along the lines.

#include "PalvoSDK/Graphics/BoundingSphere.h"
#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Graphics/Geometry/GeometryPrimitive.h"
#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Graphics/Context/Tests/InertGraphicsContext.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Graphics/Type/GeometryType.h"
#include "Graphics/Type/PrimitiveType.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"
#include "Zek/Standard/BufferWithLayout.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

namespace palvo
{
namespace
{

// Index lists below mix vertex numbers with this marker, which ends one run of a strip, loop or
// fan and starts the next; it is no vertex, so checks against the vertex count have to pass over
// it.
constexpr juce::uint32 bufferArrayR = GeometryPrimitive::restartMarker;
using BufferArrayIndices = std::vector<juce::uint32>;

// Copies the indices by pointer and count, so that one vector comparison checks both their order
// and their number, restart markers included. A count of 0 gives an empty vector.
BufferArrayIndices bufferArrayIndicesOf (const GeometryPrimitive& primitive)
{
    return BufferArrayIndices (primitive.getIndices(), primitive.getIndices() + primitive.getNumIndices());
}

/** A renderer that journals the group and draw calls a geometry makes. */
class BufferArrayJournalRenderer : public DummyGraphicsRenderer
{
public:
    // The text "group 0/2" reads as the first of two groups. The index counts from 0 within one
    // draw call of the geometry, not over the life of the renderer.
    void beginGroup (int index, int count) override     { journal.add ("group " + juce::String (index) + "/" + juce::String (count)); }
    void endGroup() override                            { journal.add ("end group"); }

    // An entry such as "arrays 0 0+4 x2" reads as primitive type 0, four vertices from vertex 0,
    // two instances. The type is written as its number, so the expected journals depend on the
    // values of graphics::PrimitiveType.
    void drawArrays (Geometry* geometry, zek::BufferArray& vertices, juce::int64 primitive, int first, int count, int instances) override
    {
        journal.add ("arrays " + juce::String (primitive) + " " + juce::String (first) + "+" + juce::String (count)
                     + " x" + juce::String (instances) + sameGeometry (geometry, vertices));
    }

    void drawElements (Geometry* geometry, zek::BufferArray& vertices, juce::int64 primitive, zek::Buffer& indices, int instances) override
    {
        // An index buffer of another class gives a null list and the entry "[]", which fails the
        // comparison with the expected journal rather than crashing the test.
        auto* list = dynamic_cast<zek::UInt32Buffer*> (&indices);
        juce::String text;

        // The separator test is written as i + 1 < count because the count is unsigned: count - 1
        // would wrap around for an empty list.
        for (juce::uint64 i = 0; list != nullptr && i < list->getNumElements(); ++i)
            text << ((*list)[i] == bufferArrayR ? juce::String ("R") : juce::String ((*list)[i])) << (i + 1 < list->getNumElements() ? " " : "");

        journal.add ("elements " + juce::String (primitive) + " [" + text + "] x" + juce::String (instances) + sameGeometry (geometry, vertices));
    }

    // Adds nothing to the entry when the geometry is a buffer-array mesh and the vertices are its
    // own array, compared by address. Each expected draw entry therefore also checks that the mesh
    // passed itself and its own buffers, without a separate expectation.
    juce::String sameGeometry (Geometry* geometry, zek::BufferArray& vertices) const
    {
        auto* mesh = dynamic_cast<BufferArrayGeometry*> (geometry);
        return mesh != nullptr && &mesh->bufferArray == &vertices ? "" : " (foreign buffers)";
    }

    // Grows over all draws made through one renderer and is not cleared between them, so a test
    // compares the entries of several draw calls in one list. A draw that returns false is
    // expected to leave nothing here.
    juce::StringArray journal;
};

/** A context that journals the buffers a geometry releases. */
class BufferArrayReleaseContext : public graphics::test::InertGraphicsContext
{
public:
    // Keeps the address alone, in call order. The addresses are compared with members of the mesh,
    // so the mesh must outlive the comparison.
    void releaseBuffer (const zek::Buffer& source) override     { released.push_back (&source); }
    void releaseBufferArray (zek::Object& geometry) override    { releasedArray = &geometry; }

    std::vector<const zek::Buffer*> released;
    // Stays null until the geometry releases its array, so a call left out shows as a mismatch.
    zek::Object* releasedArray = nullptr;
};

/** n vertices on the x axis at x = 0, 1, 2..., normals up, texCoords (x, 0). */
void addBufferArrayRowOfVertices (BufferArrayGeometry& mesh, int n)
{
    // The x coordinate equals the vertex number when the mesh starts empty, which lets a test
    // recognise a vertex by its position. The three-argument addVertex makes no tangents,
    // bitangents or colours. Numbering restarts at x = 0 if the mesh already holds vertices.
    for (int i = 0; i < n; ++i)
        mesh.addVertex ({ (float) i, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f }, { (float) i, 0.0f });
}

juce::StringArray bufferArrayLayoutNames (const BufferArrayGeometry& mesh)
{
    // Lists the names in array order, which is the order the attributes were made in. An element
    // that is not a BufferWithLayout is passed over, so such an element would show as a shorter
    // list.
    juce::StringArray names;

    for (auto* element : mesh.bufferArray.getElements())
        if (auto* entry = dynamic_cast<zek::BufferWithLayout*> (element))
            names.add (entry->layout.name.getValue());

    return names;
}

// Compares component by component with an absolute tolerance and goes on after a failure, so one
// wrong vector reports every component that differs.
void expectBufferArrayVec3 (const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1.0e-5f)
{
    EXPECT_NEAR (actual.x, expected.x, tolerance);
    EXPECT_NEAR (actual.y, expected.y, tolerance);
    EXPECT_NEAR (actual.z, expected.z, tolerance);
}

//==============================================================================
class BufferArrayGeometryTest : public test::SdkObjectModelTest
{
protected:
    /** Loads state into target through the test's context. */
    bool reload (const zek::StatePtr& state, OwnedBufferArrayGeometry& target)
    {
        // Loading has to go through the fixture's context: the tests attach a ReportCollector to
        // that same context beforehand, and errors reported to another one would not reach it.
        return zek::loadObjectFromState (target, context, state, false);
    }

    zek::ExecutionContext context;
};

//==============================================================================
TEST_F (BufferArrayGeometryTest, AttributesAreMadeOnFirstWriteInTheOrderTheyAreFirstWritten)
{
    // A new mesh holds no attribute buffers at all, hence the null pointer and the array of length
    // 0. Code that reads an attribute directly has to allow for null until something has been
    // written to it.
    OwnedBufferArrayGeometry mesh;
    EXPECT_EQ (mesh.bufferArray.getNumElements(), 0);
    EXPECT_EQ (mesh.positions.get(), nullptr);
    EXPECT_FALSE (mesh.hasProperty (GeometryProperty::texCoords));
    EXPECT_FALSE (mesh.hasProperty (GeometryProperty::points));

    // The value returned is the number of the new vertex, which callers can use as an index. This
    // overload writes three attributes, so exactly three entries appear in the array.
    EXPECT_EQ (mesh.addVertex ({ 1, 2, 3 }, { 0, 0, 1 }, { 0.5f, 0.25f }), 0u);
    EXPECT_EQ (bufferArrayLayoutNames (mesh), juce::StringArray ({ "position", "normal", "texCoord" }));

    // The longer overloads bring in the later attributes: this one adds tangent and bitangent, the
    // next one colour. Existing entries keep their places, so the new names are appended after
    // "texCoord".
    EXPECT_EQ (mesh.addVertex ({ 4, 5, 6 }, { 0, 1, 0 }, { 1, 1 }, { 1, 0, 0 }, { 0, 0, 1 }), 1u);
    EXPECT_EQ (mesh.addVertex ({ 7, 8, 9 }, { 1, 0, 0 }, { 0, 1 }, { 0, 1, 0 }, { 1, 0, 0 }, { 0.1f, 0.2f, 0.3f, 0.4f }), 2u);
    EXPECT_EQ (bufferArrayLayoutNames (mesh), juce::StringArray ({ "position", "normal", "texCoord", "tangent", "bitangent", "color" }));
    EXPECT_EQ (mesh.getNumVertices(), 3u);
    EXPECT_TRUE (mesh.hasProperty (GeometryProperty::texCoords));

    // Each entry shares its attribute's buffer and carries the element's shape under the attribute's
    // name; attributes that came later hold neutral elements for the earlier vertices.
    struct Row { int entry; zek::ResizableBuffer* buffer; juce::uint64 components; };
    // Holds raw buffer pointers taken now and used again after the duplications below. Those
    // checks therefore also require that growing an attribute resizes the same buffer and does not
    // replace it.
    const Row rows[] = { { 0, mesh.positions.get(), 3 }, { 1, mesh.normals.get(), 3 }, { 2, mesh.texCoords.get(), 2 },
                         { 3, mesh.tangents.get(), 3 }, { 4, mesh.bitangents.get(), 3 }, { 5, mesh.colors.get(), 4 } };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.entry);
        auto* entry = dynamic_cast<zek::BufferWithLayout*> (mesh.bufferArray.getElement (row.entry));
        // The lines below dereference the entry and the buffer, so these two checks end the test
        // on null instead of letting it continue.
        ASSERT_NE (entry, nullptr);
        ASSERT_NE (row.buffer, nullptr);
        EXPECT_EQ (entry->buffer.get(), row.buffer);
        EXPECT_EQ (entry->layout.numComponents.getValue(), row.components);
        EXPECT_EQ (row.buffer->getLayout().name.getValue(), entry->layout.name.getValue());
        EXPECT_EQ (row.buffer->getNumElements(), 3u);
    }

    expectBufferArrayVec3 ((*mesh.positions.get())[2], { 7, 8, 9 });
    // Vertex 0 was written before tangents and colours existed. The neutral elements it receives
    // differ by attribute: a zero vector for the tangent, opaque white (1, 1, 1, 1) for the
    // colour. Vertex 1 keeps the tangent it was given.
    expectBufferArrayVec3 ((*mesh.tangents.get())[0], { 0, 0, 0 });
    expectBufferArrayVec3 ((*mesh.tangents.get())[1], { 1, 0, 0 });
    EXPECT_EQ ((*mesh.colors.get())[0], glm::vec4 (1.0f));
    EXPECT_EQ ((*mesh.colors.get())[2], glm::vec4 (0.1f, 0.2f, 0.3f, 0.4f));

    // A copy takes every attribute of the copied vertex.
    EXPECT_EQ (mesh.duplicateVertex (2), 3u);
    // Duplicating vertex 0 after vertex 2 covers a source whose tangent and colour were filled in
    // later. Its copy, vertex 4, has to carry those neutral values too, as the colour check
    // further down shows.
    EXPECT_EQ (mesh.duplicateVertex (0), 4u);
    EXPECT_EQ (mesh.getNumVertices(), 5u);

    for (auto& row : rows)
        EXPECT_EQ (row.buffer->getNumElements(), 5u) << row.entry;

    expectBufferArrayVec3 ((*mesh.positions.get())[3], { 7, 8, 9 });
    EXPECT_EQ ((*mesh.colors.get())[3], glm::vec4 (0.1f, 0.2f, 0.3f, 0.4f));
    expectBufferArrayVec3 ((*mesh.bitangents.get())[3], { 1, 0, 0 });
    expectBufferArrayVec3 ((*mesh.positions.get())[4], { 1, 2, 3 });
    EXPECT_EQ ((*mesh.texCoords.get())[4], glm::vec2 (0.5f, 0.25f));
    EXPECT_EQ ((*mesh.colors.get())[4], glm::vec4 (1.0f));

    // Building a mesh after the fact: a tangent attribute asked for now covers every vertex.
    OwnedBufferArrayGeometry late;
    addBufferArrayRowOfVertices (late, 4);
    // Asking for the tangents is enough to make them, and the buffer is expected at the full
    // vertex count of 4 at once. A shorter one would put later writes at the wrong vertex.
    EXPECT_EQ (late.getTangents().getNumElements(), 4u);
}

TEST_F (BufferArrayGeometryTest, MetaClassesDeclareTheInternalBuffersAndTheSavedMesh)
{
    // The expected names cover the class's own variables alone. Their positions start after the
    // inherited ones, so a variable added to the base class leaves this test valid, while
    // reordering the declarations here fails it.
    auto* cls = BufferArrayGeometry::getStaticClass();
    ASSERT_NE (cls, nullptr);
    EXPECT_TRUE (cls->getStringAttribute ("shaderSourceCode", {}).contains ("struct BufferArrayGeometry : Geometry"));

    const char* declared[] = { "positions", "texCoords", "samplingTriangles", "vertexToPositionIndices", "positionToUvwMatrix" };
    ASSERT_EQ (cls->getNumVariables() - cls->getNumInheritedVariables(), (int) std::size (declared));

    for (int i = 0; i < (int) std::size (declared); ++i)
    {
        auto* declaration = cls->getVariableDeclarationAt (cls->getNumInheritedVariables() + i);
        ASSERT_NE (declaration, nullptr);
        EXPECT_EQ (declaration->getName(), declared[i]);
        EXPECT_TRUE (declaration->isReadOnly()) << declared[i];
        EXPECT_TRUE (cls->getBooleanAttribute (declaration, "internal", false)) << declared[i];
    }

    auto* owned = OwnedBufferArrayGeometry::getStaticClass();
    ASSERT_NE (owned, nullptr);
    // The owning class adds just the array and the primitive list. Neither is read-only, in
    // contrast to the derived buffers checked above, and these two are what a saved mesh is
    // rebuilt from.
    ASSERT_EQ (owned->getNumVariables() - owned->getNumInheritedVariables(), 2);
    auto* array = owned->getVariableDeclarationAt (owned->getNumInheritedVariables());
    auto* list = owned->getVariableDeclarationAt (owned->getNumInheritedVariables() + 1);
    EXPECT_EQ (array->getName(), "bufferArray");
    EXPECT_EQ (list->getName(), "primitives");
    EXPECT_FALSE (array->isReadOnly());
    EXPECT_FALSE (list->isReadOnly());
}

//==============================================================================
TEST_F (BufferArrayGeometryTest, PrimitivesCountTheirElementsAndUnrollTheirBasicIndices)
{
    const auto& R = bufferArrayR;

    struct Case
    {
        const char* name;
        juce::int64 type;
        BufferArrayIndices indices;
        juce::uint64 elements;
        BufferArrayIndices basic;
    };

    // Incomplete elements do not count: five indices as lines give 5 / 2 = 2, seven as triangles 7
    // / 3 = 2, yet the basic list passes the leftover index through. A loop run of three or more
    // adds its closing line, as 2, 0 does, while the two-vertex run 3, 4 stays one line. A strip
    // run of two vertices yields no triangle. Strip triangles keep index order, so the second is
    // 1, 2, 3 with no swap of winding.
    const Case cases[] =
    {
        { "points",           graphics::PrimitiveType::points,        { 0, 1, 2 },             3, { 0, 1, 2 } },
        { "lines",            graphics::PrimitiveType::lines,         { 0, 1, 2, 3, 4 },       2, { 0, 1, 2, 3, 4 } },
        { "triangles",        graphics::PrimitiveType::triangles,     { 0, 1, 2, 3, 4, 5, 6 }, 2, { 0, 1, 2, 3, 4, 5, 6 } },
        { "line strip",       graphics::PrimitiveType::lineStrip,     { 0, 1, 2, R, 3, 4 },    3, { 0, 1, 1, 2, 3, 4 } },
        { "line loop",        graphics::PrimitiveType::lineLoop,      { 0, 1, 2, R, 3, 4 },    4, { 0, 1, 1, 2, 2, 0, 3, 4 } },
        { "closed last loop", graphics::PrimitiveType::lineLoop,      { 0, 1, 2, R },          3, { 0, 1, 1, 2, 2, 0 } },
        { "triangle strip",   graphics::PrimitiveType::triangleStrip, { 0, 1, 2, 3 },          2, { 0, 1, 2, 1, 2, 3 } },
        { "triangle fan",     graphics::PrimitiveType::triangleFan,   { 0, 1, 2, 3 },          2, { 0, 1, 2, 0, 2, 3 } },
        { "strip with runs",  graphics::PrimitiveType::triangleStrip, { 0, 1, R, 2, 3, 4, 5 }, 2, { 2, 3, 4, 3, 4, 5 } },
        { "fan with runs",    graphics::PrimitiveType::triangleFan,   { 0, 1, 2, R, 3, 4, 5 }, 2, { 0, 1, 2, 3, 4, 5 } },
        { "strip adjacency",  graphics::PrimitiveType::lineStripAdjacency, { 0, 1, 2, 3 },     0, {} },
        { "triangles adjacency", graphics::PrimitiveType::trianglesAdjacency, { 0, 1, 2, 3, 4, 5 }, 0, {} },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const GeometryPrimitive primitive (c.type, c.indices);
        EXPECT_EQ (bufferArrayIndicesOf (primitive), c.indices);
        EXPECT_EQ (primitive.getNumElements(), c.elements);

        // The stray 99 must be gone afterwards: getBasicIndices replaces the contents of the list,
        // unlike collectPointIndices, which appends to it.
        BufferArrayIndices basic { 99 };
        primitive.getBasicIndices (basic);
        EXPECT_EQ (basic, c.basic);
    }

    struct TypeRow { juce::int64 primitive; juce::int64 geometry; };
    // Strips, loops and fans fall into the family of their basic element, and adjacency types form
    // families of their own. A draw call asks for a family, so this mapping decides which
    // primitives it picks.
    const TypeRow types[] =
    {
        { graphics::PrimitiveType::points, graphics::GeometryType::points },
        { graphics::PrimitiveType::lines, graphics::GeometryType::lines },
        { graphics::PrimitiveType::lineLoop, graphics::GeometryType::lines },
        { graphics::PrimitiveType::lineStrip, graphics::GeometryType::lines },
        { graphics::PrimitiveType::linesAdjacency, graphics::GeometryType::linesAdjacency },
        { graphics::PrimitiveType::lineStripAdjacency, graphics::GeometryType::linesAdjacency },
        { graphics::PrimitiveType::triangles, graphics::GeometryType::triangles },
        { graphics::PrimitiveType::triangleStrip, graphics::GeometryType::triangles },
        { graphics::PrimitiveType::triangleFan, graphics::GeometryType::triangles },
        { graphics::PrimitiveType::trianglesAdjacency, graphics::GeometryType::trianglesAdjacency },
        { graphics::PrimitiveType::triangleStripAdjacency, graphics::GeometryType::trianglesAdjacency },
    };

    for (auto& row : types)
        EXPECT_EQ (getGeometryType (row.primitive), row.geometry) << row.primitive;
}

TEST_F (BufferArrayGeometryTest, VerticesWithoutPrimitivesArePointsAndDrawAsPointsOrLines)
{
    // Covers a mesh with no primitive at all, where draws go through drawArrays over the whole
    // vertex range instead of through index lists.
    OwnedBufferArrayGeometry mesh;
    BufferArrayJournalRenderer renderer;

    // Nothing to draw at all.
    EXPECT_FALSE (mesh.draw (renderer, graphics::GeometryType::points, 1));
    EXPECT_EQ (mesh.getNumPoints(), 0);

    addBufferArrayRowOfVertices (mesh, 4);
    EXPECT_TRUE (mesh.hasProperty (GeometryProperty::points));
    EXPECT_TRUE (mesh.hasPrimitive (graphics::PrimitiveType::points));
    // The mesh reports no lines and counts none, yet the draw as lines below succeeds. The
    // property and the ability to draw are separate answers here, so one cannot stand in for the
    // other.
    EXPECT_FALSE (mesh.hasProperty (GeometryProperty::lines));
    EXPECT_FALSE (mesh.hasProperty (GeometryProperty::triangles));
    EXPECT_TRUE (mesh.hasProperty (GeometryProperty::collidable));
    EXPECT_EQ (mesh.getNumPoints(), 4);
    EXPECT_EQ (mesh.getNumLines(), 0);

    EXPECT_TRUE (mesh.draw (renderer, graphics::GeometryType::points, 2));
    EXPECT_TRUE (mesh.draw (renderer, graphics::GeometryType::lines, 1));
    EXPECT_FALSE (mesh.draw (renderer, graphics::GeometryType::triangles, 1));
    // Two entries for three calls: the refused triangle draw writes nothing. There are no group
    // entries either, since groups belong to primitives and the mesh has none.
    EXPECT_EQ (renderer.journal, juce::StringArray ({ "arrays 0 0+4 x2", "arrays 1 0+4 x1" }));
}

TEST_F (BufferArrayGeometryTest, CountsFollowThePrimitivesAndEachMatchingPrimitiveIsOneGroup)
{
    OwnedBufferArrayGeometry mesh;
    BufferArrayJournalRenderer renderer;
    addBufferArrayRowOfVertices (mesh, 6);

    // addIndex has no target argument and appends to the primitive added last, so each primitive
    // has to be filled before the next is added.
    mesh.addPrimitive ("Strip", graphics::PrimitiveType::lineStrip, 0);
    for (auto i : { 0u, 1u, 2u, bufferArrayR, 3u, 4u })
        mesh.addIndex (i);

    // The 16 puts no index into the list. This primitive stays empty, and the triangle draw below
    // passes it over: its group reads 0/1, counting the fan alone.
    mesh.addPrimitive ("Empty triangles", graphics::PrimitiveType::triangles, 16);
    mesh.addPrimitive ("Fan", graphics::PrimitiveType::triangleFan, 4);
    for (auto i : { 0u, 1u, 2u, 3u })
        mesh.addIndex (i);

    mesh.addPrimitive ("Loop", graphics::PrimitiveType::lineLoop, 0);
    for (auto i : { 3u, 4u, 5u, bufferArrayR })
        mesh.addIndex (i);

    // Six vertices but no points primitive: every vertex is a point.
    EXPECT_EQ (mesh.getNumPoints(), 6);
    // The strip gives 0-1, 1-2 and 3-4, the marker breaking 2-3. The loop gives 3-4, 4-5 and the
    // closing 5-3, and its trailing marker opens no further run.
    EXPECT_EQ (mesh.getNumLines(), 3 + 3);
    EXPECT_EQ (mesh.getNumTriangles(), 2);
    EXPECT_TRUE (mesh.hasProperty (GeometryProperty::lines));
    EXPECT_TRUE (mesh.hasProperty (GeometryProperty::triangles));
    EXPECT_TRUE (mesh.hasProperty (GeometryProperty::samplable));
    EXPECT_FALSE (mesh.hasProperty (GeometryProperty::linesAdjacency));
    EXPECT_FALSE (mesh.hasProperty (GeometryProperty::volume));
    // The strip and the loop both qualify; the one earlier in the list wins. The lookup by exact
    // type that follows does not widen to the family: a fan is not found as a strip.
    EXPECT_EQ (mesh.getFirstLinePrimitive(), mesh.primitives.getTypedElement (0));
    EXPECT_EQ (mesh.findPrimitive (graphics::PrimitiveType::triangleFan), mesh.primitives.getTypedElement (2));
    EXPECT_EQ (mesh.findPrimitive (graphics::PrimitiveType::triangleStrip), nullptr);

    // A points primitive replaces the vertex count.
    mesh.addPrimitive ("Points", graphics::PrimitiveType::points, 0);
    // The same vertex listed twice counts as two points. The count is that of the indices, not of
    // distinct vertices.
    mesh.addIndex (5);
    mesh.addIndex (5);
    EXPECT_EQ (mesh.getNumPoints(), 2);

    // Group numbers count matching primitives in this call, so the loop is 1/2 although it is the
    // fourth primitive of the mesh. The instance count of 3 reaches each draw of the call.
    EXPECT_TRUE (mesh.draw (renderer, graphics::GeometryType::lines, 3));
    EXPECT_TRUE (mesh.draw (renderer, graphics::GeometryType::triangles, 1));
    EXPECT_FALSE (mesh.draw (renderer, graphics::GeometryType::trianglesAdjacency, 1));
    EXPECT_EQ (renderer.journal, juce::StringArray ({ "group 0/2", "elements 3 [0 1 2 R 3 4] x3", "end group",
                                                      "group 1/2", "elements 2 [3 4 5 R] x3", "end group",
                                                      "group 0/1", "elements 8 [0 1 2 3] x1", "end group" }));

    BufferArrayIndices triangles;
    // Gathers the fan as plain triangles, (0, 1, 2) and (0, 2, 3), and skips the line and point
    // primitives.
    mesh.collectTriangleIndices (triangles);
    EXPECT_EQ (triangles, BufferArrayIndices ({ 0, 1, 2, 0, 2, 3 }));
    BufferArrayIndices points { 7 };
    mesh.collectPointIndices (points);
    EXPECT_EQ (points, BufferArrayIndices ({ 7, 5, 5 }));
}

TEST_F (BufferArrayGeometryTest, UnloadReleasesEveryIndexBufferThenEveryAttributeThenTheArray)
{
    OwnedBufferArrayGeometry mesh;
    addBufferArrayRowOfVertices (mesh, 3);
    auto* first = mesh.addPrimitive ("A", graphics::PrimitiveType::points, 0);
    auto* second = mesh.addPrimitive ("B", graphics::PrimitiveType::lines, 0);

    // This local context hides the fixture's member of the same name; the release calls need a
    // graphics context, not the execution context used for loading.
    BufferArrayReleaseContext context;
    mesh.unload (context);

    // Vector equality fixes the order as well as the contents. Both index buffers are released
    // although they are empty, and the attributes that were never made, such as tangents, do not
    // appear as null entries.
    const std::vector<const zek::Buffer*> expected { &first->indexBuffer, &second->indexBuffer, mesh.positions.get(),
                                                     mesh.normals.get(), mesh.texCoords.get() };
    EXPECT_EQ (context.released, expected);
    EXPECT_EQ (context.releasedArray, &mesh.bufferArray);
}

//==============================================================================
TEST_F (BufferArrayGeometryTest, AnOpenPolylineGetsAnExtrapolatedVertexBeyondEachEnd)
{
    OwnedBufferArrayGeometry mesh;
    const glm::vec3 p0 (0, 0, 0), p1 (1, 0, 0), p2 (1, 2, 0);

    // The path turns at a right angle with segments of unequal length, 1 and 2, so an
    // extrapolation that ignored the third point would give a different result.
    for (auto& p : { p0, p1, p2 })
        mesh.addVertex (p, { 0, 0, 1 }, { p.x, p.y });

    mesh.beginPolyline ("Path", 3);
    ASSERT_EQ (mesh.primitives.getNumElements(), 2);
    // The adjacency strip comes first and the plain strip second. The order matters after the
    // polyline has ended, because later indices go to the last primitive, and the tests below rely
    // on these two positions.
    auto* adjacency = mesh.primitives.getTypedElement (0);
    auto* plain = mesh.primitives.getTypedElement (1);
    EXPECT_EQ (adjacency->type.getValue(), graphics::PrimitiveType::lineStripAdjacency);
    EXPECT_EQ (plain->type.getValue(), graphics::PrimitiveType::lineStrip);
    EXPECT_EQ (adjacency->name.getValue(), "Path");
    EXPECT_EQ (plain->name.getValue(), "Path");

    for (auto i : { 0u, 1u, 2u })
        mesh.addIndex (i);

    mesh.endPolyline();

    EXPECT_EQ (bufferArrayIndicesOf (*plain), BufferArrayIndices ({ 0, 1, 2 }));
    EXPECT_EQ (bufferArrayIndicesOf (*adjacency), BufferArrayIndices ({ 3, 0, 1, 2, 4 }));
    ASSERT_EQ (mesh.getNumVertices(), 5u);
    // Both ends continue the curve with a constant second difference. Before the start: 3(0, 0, 0)
    // - 3(1, 0, 0) + (1, 2, 0) = (-2, 2, 0). After the end: 3(1, 2, 0) - 3(1, 0, 0) + (0, 0, 0) =
    // (0, 6, 0).
    expectBufferArrayVec3 ((*mesh.positions.get())[3], 3.0f * p0 - 3.0f * p1 + p2);
    expectBufferArrayVec3 ((*mesh.positions.get())[4], 3.0f * p2 - 3.0f * p1 + p0);
    // The new vertices copy the rest of their end vertex.
    EXPECT_EQ ((*mesh.texCoords.get())[3], glm::vec2 (0, 0));
    EXPECT_EQ ((*mesh.texCoords.get())[4], glm::vec2 (1, 2));
    EXPECT_TRUE (mesh.hasProperty (GeometryProperty::linesAdjacency));

    // Ended polylines leave later indices to the last primitive.
    mesh.addIndex (1);
    EXPECT_EQ (plain->getNumIndices(), 4u);
}

TEST_F (BufferArrayGeometryTest, ShortOpenRunsExtrapolateFromWhatTheyHave)
{
    struct Case { const char* name; BufferArrayIndices run; glm::vec3 before, after; };
    // With two points the extrapolation is linear: 2 * 0 - 1 = -1 before and 2 * 1 - 0 = 2 after.
    // With one point there is no direction, so both neighbours repeat the point at x = 1.
    const Case cases[] =
    {
        { "two vertices", { 0, 1 }, { -1, 0, 0 }, { 2, 0, 0 } },
        { "one vertex",   { 1 },    { 1, 0, 0 },  { 1, 0, 0 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OwnedBufferArrayGeometry mesh;
        addBufferArrayRowOfVertices (mesh, 2);
        mesh.beginPolyline ("Short", 0);

        for (auto i : c.run)
            mesh.addIndex (i);

        mesh.endPolyline();
        ASSERT_EQ (mesh.getNumVertices(), 4u);
        // The mesh starts with two vertices, so the extrapolated ones are numbers 2 and 3, and the
        // adjacency run becomes 2, run, 3.
        auto expected = c.run;
        expected.insert (expected.begin(), 2);
        expected.push_back (3);
        EXPECT_EQ (bufferArrayIndicesOf (*mesh.primitives.getTypedElement (0)), expected);
        expectBufferArrayVec3 ((*mesh.positions.get())[2], c.before);
        expectBufferArrayVec3 ((*mesh.positions.get())[3], c.after);
    }
}

TEST_F (BufferArrayGeometryTest, RunsAreSeparatedByMarkersAndAnEmptyLastRunLeavesNoRunMarker)
{
    OwnedBufferArrayGeometry mesh;
    addBufferArrayRowOfVertices (mesh, 3);
    mesh.beginPolyline ("Runs", 0);

    for (auto i : { 0u, 1u, 2u })
        mesh.addIndex (i);

    // Closes the current run, which appends its two extrapolated vertices as 3 and 4, and opens
    // the next one in both strips.
    mesh.nextPolylineRun();
    auto* adjacency = mesh.primitives.getTypedElement (0);
    auto* plain = mesh.primitives.getTypedElement (1);
    // The new run's marker waits at the end of the adjacency strip.
    EXPECT_EQ (bufferArrayIndicesOf (*adjacency), BufferArrayIndices ({ 3, 0, 1, 2, 4, bufferArrayR, bufferArrayR }));
    // Position 6 is that of the second marker. It holds the place of the new run's leading
    // neighbour, which is known only once the run has its points. In the two-run mesh below this
    // place ends up holding vertex 6, just after the separating marker.
    EXPECT_EQ (mesh.currentRunStart, 6);

    // The run opened above received no index, so its placeholder is taken away again and no
    // vertices are made for it. The marker between the runs stays in both strips.
    mesh.endPolyline();
    EXPECT_EQ (bufferArrayIndicesOf (*plain), BufferArrayIndices ({ 0, 1, 2, bufferArrayR }));
    EXPECT_EQ (bufferArrayIndicesOf (*adjacency), BufferArrayIndices ({ 3, 0, 1, 2, 4, bufferArrayR }));
    EXPECT_EQ (mesh.getNumVertices(), 5u);
    EXPECT_EQ (mesh.currentStrip, nullptr);

    // Two runs in a row: the second gets its own pair of extrapolated vertices.
    OwnedBufferArrayGeometry two;
    addBufferArrayRowOfVertices (two, 4);
    two.beginPolyline ("Two", 0);
    two.addIndex (0);
    two.addIndex (1);
    two.nextPolylineRun();
    two.addIndex (2);
    two.addIndex (3);
    two.endPolyline();
    EXPECT_EQ (bufferArrayIndicesOf (*two.primitives.getTypedElement (1)), BufferArrayIndices ({ 0, 1, bufferArrayR, 2, 3 }));
    EXPECT_EQ (bufferArrayIndicesOf (*two.primitives.getTypedElement (0)), BufferArrayIndices ({ 4, 0, 1, 5, bufferArrayR, 6, 2, 3, 7 }));
    // One line from each run. The adjacency strip holds the same path but counts no elements, so
    // the polyline is not counted twice.
    EXPECT_EQ (two.getNumLines(), 2);

    // Without a polyline, a run ends the last primitive once.
    OwnedBufferArrayGeometry plainStrip;
    addBufferArrayRowOfVertices (plainStrip, 3);
    plainStrip.nextPolylineRun();   // no primitive: nothing
    plainStrip.addIndex (0);        // no primitive: nothing
    auto* strip = plainStrip.addPrimitive ("Strip", graphics::PrimitiveType::lineStrip, 0);
    plainStrip.nextPolylineRun();   // empty list: no marker
    plainStrip.addIndex (0);
    plainStrip.addIndex (1);
    plainStrip.nextPolylineRun();
    plainStrip.nextPolylineRun();
    plainStrip.endPolyline();
    // The second of two consecutive calls finds a marker already at the end and adds none, and
    // endPolyline has no polyline to close. Three vertices remain, so no extrapolation took place.
    EXPECT_EQ (bufferArrayIndicesOf (*strip), BufferArrayIndices ({ 0, 1, bufferArrayR }));
    EXPECT_EQ (plainStrip.getNumVertices(), 3u);
}

TEST_F (BufferArrayGeometryTest, AClosedPolylineWrapsItsNeighboursAndAddsNoVertex)
{
    OwnedBufferArrayGeometry mesh;
    addBufferArrayRowOfVertices (mesh, 4);
    mesh.beginPolyline ("Ring", 5);

    // The caller closes the ring by repeating the first index at the end. The neighbours depend on
    // it: the one before the start is the entry before that repeat, 3, and the one after the end
    // is the second entry, 1.
    for (auto i : { 0u, 1u, 2u, 3u, 0u })
        mesh.addIndex (i);

    mesh.endClosedPolyline();
    EXPECT_EQ (bufferArrayIndicesOf (*mesh.primitives.getTypedElement (0)), BufferArrayIndices ({ 3, 0, 1, 2, 3, 0, 1 }));
    EXPECT_EQ (bufferArrayIndicesOf (*mesh.primitives.getTypedElement (1)), BufferArrayIndices ({ 0, 1, 2, 3, 0 }));
    EXPECT_EQ (mesh.getNumVertices(), 4u);

    // A closed run of fewer than three indices leaves the adjacency strip; the plain strip keeps it.
    OwnedBufferArrayGeometry shortRing;
    addBufferArrayRowOfVertices (shortRing, 4);
    shortRing.beginPolyline ("Rings", 0);

    for (auto i : { 0u, 1u, 2u, 0u })
        shortRing.addIndex (i);

    // The first ring becomes 2, 0, 1, 2, 0, 1 in the adjacency strip. The two indices that follow
    // form no ring with a neighbour on either side, so they are withdrawn there and leave the
    // separating marker at the end.
    shortRing.nextClosedPolylineRun();
    shortRing.addIndex (3);
    shortRing.addIndex (3);
    shortRing.endClosedPolyline();
    EXPECT_EQ (bufferArrayIndicesOf (*shortRing.primitives.getTypedElement (0)), BufferArrayIndices ({ 2, 0, 1, 2, 0, 1, bufferArrayR }));
    EXPECT_EQ (bufferArrayIndicesOf (*shortRing.primitives.getTypedElement (1)), BufferArrayIndices ({ 0, 1, 2, 0, bufferArrayR, 3, 3 }));
    EXPECT_EQ (shortRing.getNumVertices(), 4u);
}

//==============================================================================
TEST_F (BufferArrayGeometryTest, AppendTransformedCopiesVerticesThroughTheMatrixAndShiftsTheIndices)
{
    OwnedBufferArrayGeometry source;
    source.addVertex ({ 1, 0, 0 }, { 0, 1, 0 }, { 0.5f, 0.5f });
    source.addVertex ({ 0, 1, 0 }, { 1, 0, 0 }, { 1, 0 });
    source.addPrimitive ("Strip", graphics::PrimitiveType::lineStrip, 0);
    for (auto i : { 0u, bufferArrayR, 1u })
        source.addIndex (i);

    OwnedBufferArrayGeometry target;
    // The one vertex already present makes the shift visible: source index 0 becomes 1 and 1
    // becomes 2, while the restart marker must come through unshifted.
    target.addVertex ({ 9, 9, 9 }, { 0, 0, 1 }, { 0, 0 });

    // Translate by (10, 0, 0), scale by 2, and a projective row that makes w = 2 for every point.
    auto matrix = glm::scale (glm::translate (glm::mat4 (1.0f), { 10, 0, 0 }), glm::vec3 (2.0f));
    // glm stores columns first, so [3][3] is the w that every point receives. Point (1, 0, 0) goes
    // to (12, 0, 0) and, divided by 2, to (6, 0, 0); point (0, 1, 0) goes to (10, 2, 0) and then
    // (5, 1, 0).
    matrix[3][3] = 2.0f;
    target.appendTransformed (source, matrix);

    ASSERT_EQ (target.getNumVertices(), 3u);
    // The source has no tangents, bitangents or colours, yet the target gains all three, filled
    // with neutral elements for its old vertex and for the appended ones.
    EXPECT_EQ (bufferArrayLayoutNames (target), juce::StringArray ({ "position", "normal", "texCoord", "tangent", "bitangent", "color" }));
    // Points are divided by w; directions are not, nor normalised.
    expectBufferArrayVec3 ((*target.positions.get())[1], { 6, 0, 0 });
    expectBufferArrayVec3 ((*target.positions.get())[2], { 5, 1, 0 });
    // The normal takes the scale of 2 but neither the translation nor the division by w: (0, 1, 0)
    // becomes (0, 2, 0). A caller that needs unit normals has to normalise them afterwards.
    expectBufferArrayVec3 ((*target.normals.get())[1], { 0, 2, 0 });
    expectBufferArrayVec3 ((*target.tangents.get())[2], { 0, 0, 0 });
    EXPECT_EQ ((*target.texCoords.get())[1], glm::vec2 (0.5f, 0.5f));
    EXPECT_EQ ((*target.colors.get())[2], glm::vec4 (1.0f));
    // The attributes the target gained stay aligned with its vertices.
    EXPECT_EQ (target.colors->getNumElements(), 3u);
    EXPECT_EQ (target.bitangents->getNumElements(), 3u);
    expectBufferArrayVec3 ((*target.positions.get())[0], { 9, 9, 9 });

    ASSERT_EQ (target.primitives.getNumElements(), 1);
    auto* copy = target.primitives.getTypedElement (0);
    EXPECT_EQ (copy->name.getValue(), "Strip");
    EXPECT_EQ (copy->type.getValue(), graphics::PrimitiveType::lineStrip);
    EXPECT_EQ (bufferArrayIndicesOf (*copy), BufferArrayIndices ({ 1, bufferArrayR, 2 }));
}

TEST_F (BufferArrayGeometryTest, AppendTransformedCopiesTheVertexToPositionMapOnlyIntoAnEmptyMesh)
{
    OwnedBufferArrayGeometry source;
    addBufferArrayRowOfVertices (source, 3);
    // Vertices 0 and 2 share position 0, as at a seam, and vertex 1 has position 1. The second
    // argument is the number of distinct positions, not of vertices.
    source.setVertexToPositionIndices ({ 0, 1, 0 }, 2);

    // Starts at -1 to tell a written count from one left alone. When there is no map the function
    // returns null and leaves the count as it was, so callers must test the pointer first.
    juce::int64 count = -1;
    ASSERT_NE (source.getVertexToPositionIndices (count), nullptr);
    EXPECT_EQ (count, 2);

    OwnedBufferArrayGeometry empty;
    empty.appendTransformed (source, glm::mat4 (1.0f));
    count = -1;
    auto* mapping = empty.getVertexToPositionIndices (count);
    ASSERT_NE (mapping, nullptr);
    EXPECT_EQ (count, 2);
    ASSERT_EQ (mapping->getNumElements(), 3u);
    EXPECT_EQ ((*mapping)[2], 0u);

    OwnedBufferArrayGeometry filled;
    addBufferArrayRowOfVertices (filled, 1);
    // The target already has a vertex that the source's map says nothing about, so the map is not
    // taken over.
    filled.appendTransformed (source, glm::mat4 (1.0f));
    count = -1;
    EXPECT_EQ (filled.getVertexToPositionIndices (count), nullptr);
    EXPECT_EQ (count, -1);

    // Adding a vertex drops the mapping: it no longer describes the mesh.
    empty.addVertex ({}, {}, {});
    EXPECT_EQ (empty.getVertexToPositionIndices (count), nullptr);
    EXPECT_EQ (empty.numPositions, 0u);
}

//==============================================================================
TEST_F (BufferArrayGeometryTest, ASavedMeshLoadsBackWithItsAttributesAndPrimitives)
{
    OwnedBufferArrayGeometry source;
    addBufferArrayRowOfVertices (source, 4);
    source.addPrimitive ("Strip", graphics::PrimitiveType::triangleStrip, 0);
    for (auto i : { 0u, 1u, 2u, 3u })
        source.addIndex (i);

    const auto state = zek::Object::exportState (source, true, true);
    ASSERT_NE (state, nullptr);

    OwnedBufferArrayGeometry loaded;
    // Has to be attached before the load, since it collects what is reported to the context while
    // the load runs.
    graphics::test::ReportCollector reports (context);
    ASSERT_TRUE (reload (state, loaded));
    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");

    EXPECT_EQ (loaded.getNumVertices(), 4u);
    ASSERT_NE (loaded.positions.get(), nullptr);
    ASSERT_NE (loaded.normals.get(), nullptr);
    ASSERT_NE (loaded.texCoords.get(), nullptr);
    // An attribute the source never made is absent from the saved state and stays null after
    // loading; it is not filled with neutral elements.
    EXPECT_EQ (loaded.tangents.get(), nullptr);
    expectBufferArrayVec3 ((*loaded.positions.get())[3], { 3, 0, 0 });
    EXPECT_EQ (loaded.getNumTriangles(), 2);
    EXPECT_EQ (bufferArrayIndicesOf (*loaded.primitives.getTypedElement (0)), BufferArrayIndices ({ 0, 1, 2, 3 }));

    // The attributes are the array's buffers, so that writes reach what the renderer binds.
    auto* entry = dynamic_cast<zek::BufferWithLayout*> (loaded.bufferArray.getElement (0));
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->buffer.get(), loaded.positions.get());
    // Writing after a load has to find the three loaded attributes and extend them. If they were
    // not linked to the array's entries, new entries would appear and the count would pass 3.
    loaded.addVertex ({ 4, 0, 0 }, {}, {});
    EXPECT_EQ (loaded.bufferArray.getNumElements(), 3);
}

TEST_F (BufferArrayGeometryTest, APositionEntryOfAnotherBufferClassLoadsAsNoVertices)
{
    OwnedBufferArrayGeometry source;
    addBufferArrayRowOfVertices (source, 3);

    // The "position" entry now holds 2-component vectors.
    auto* entry = dynamic_cast<zek::BufferWithLayout*> (source.bufferArray.getElement (0));
    ASSERT_NE (entry, nullptr);
    auto* wrong = new graphics::Vector2Buffer();
    // The wrong buffer has the right number of elements, so its class alone is what makes the load
    // turn it down.
    wrong->setNumElements (3, false);
    entry->buffer.set (wrong, false);
    source.addPrimitive ("Points", graphics::PrimitiveType::points, 0);
    source.addIndex (0);

    OwnedBufferArrayGeometry loaded;
    graphics::test::ReportCollector reports (context);
    ASSERT_TRUE (reload (zek::Object::exportState (source, true, true), loaded));
    // The vertex count follows the positions. The normals load with their three elements, but
    // without positions the mesh counts 0 vertices, and so even index 0 is out of range for the
    // points primitive.
    EXPECT_EQ (loaded.positions.get(), nullptr);
    EXPECT_EQ (loaded.getNumVertices(), 0u);
    EXPECT_NE (loaded.normals.get(), nullptr);

    // Its points primitive names a vertex the mesh does not have: dropped, and said.
    EXPECT_EQ (loaded.primitives.getNumElements(), 0);
    ASSERT_EQ (reports.errors.size(), 1);
    EXPECT_TRUE (reports.errors[0].contains ("\"Points\" refers to vertex 0 of a mesh of 0 vertices: dropped")) << reports.errors[0];
    BufferArrayJournalRenderer renderer;
    EXPECT_FALSE (loaded.draw (renderer, graphics::GeometryType::points, 1));
    EXPECT_TRUE (renderer.journal.isEmpty());
}

TEST_F (BufferArrayGeometryTest, PrimitivesPointingPastTheVerticesAreDroppedAndNeverDrawn)
{
    OwnedBufferArrayGeometry source;
    addBufferArrayRowOfVertices (source, 3);

    struct Row { const char* name; juce::int64 type; BufferArrayIndices indices; bool kept; };
    // With 3 vertices, index 3 is the first one out of range and 2 the last one allowed. The value
    // 0xFFFFFFFE is large but is not the restart marker, so it counts as a vertex number. A marker
    // inside a strip does not make the strip invalid.
    const Row rows[] =
    {
        { "Good strip",   graphics::PrimitiveType::lineStrip, { 0, 1, bufferArrayR, 2 }, true },
        { "At the count", graphics::PrimitiveType::triangles, { 0, 1, 3 },               false },
        { "Far past",     graphics::PrimitiveType::points,    { 2, 0xFFFFFFFEu },        false },
        { "Good points",  graphics::PrimitiveType::points,    { 2, 2 },                  true },
    };

    for (auto& row : rows)
    {
        source.addPrimitive (row.name, row.type, 0);
        for (auto i : row.indices)
            source.addIndex (i);
    }

    // A short attribute from a document is padded, so that no draw reads past its end.
    source.normals->setNumElements (1, false);

    OwnedBufferArrayGeometry loaded;
    graphics::test::ReportCollector reports (context);
    ASSERT_TRUE (reload (zek::Object::exportState (source, true, true), loaded));

    juce::StringArray kept;
    for (int i = 0; i < loaded.primitives.getNumElements(); ++i)
        kept.add (loaded.primitives.getTypedElement (i)->name.getValue());

    EXPECT_EQ (kept, juce::StringArray ({ "Good strip", "Good points" }));
    // The errors number the primitives from 1 and come from the last to the first, so "Far past"
    // is reported before "At the count". One bad index drops the whole primitive, not just that
    // index.
    ASSERT_EQ (reports.errors.size(), 2) << reports.errors.joinIntoString ("\n");
    EXPECT_TRUE (reports.errors[0].contains ("Primitive 3 \"Far past\" refers to vertex 4294967294 of a mesh of 3 vertices: dropped")) << reports.errors[0];
    EXPECT_TRUE (reports.errors[1].contains ("Primitive 2 \"At the count\" refers to vertex 3 of a mesh of 3 vertices: dropped")) << reports.errors[1];
    EXPECT_EQ (loaded.normals->getNumElements(), 3u);
    ASSERT_EQ (reports.warnings.size(), 1);
    EXPECT_TRUE (reports.warnings[0].contains ("\"normal\" has 1 elements for 3 vertices")) << reports.warnings[0];

    BufferArrayJournalRenderer renderer;
    EXPECT_FALSE (loaded.draw (renderer, graphics::GeometryType::triangles, 1));
    EXPECT_TRUE (loaded.draw (renderer, graphics::GeometryType::points, 1));
    // The surviving points primitive is drawn with its repeated index. The group reads 0/1 because
    // the dropped points primitive no longer takes part in the count.
    EXPECT_EQ (renderer.journal, juce::StringArray ({ "group 0/1", "elements 0 [2 2] x1", "end group" }));
    EXPECT_EQ (loaded.getNumTriangles(), 0);
    EXPECT_EQ (loaded.getNumPoints(), 2);
}

//==============================================================================
TEST_F (BufferArrayGeometryTest, BoundsCountThePointsPrimitivesElseEveryVertex)
{
    OwnedBufferArrayGeometry grid;
    // A mesh without vertices has an empty box and a sphere of radius 0, so callers can ask for
    // bounds before anything has been built.
    EXPECT_TRUE (grid.getBoundingBox().isEmpty());
    EXPECT_EQ (grid.getBoundingSphere().radius, 0.0f);

    // An 11 x 11 grid over [-0.5, 0.5] in x and z.
    for (int j = 0; j <= 10; ++j)
        for (int i = 0; i <= 10; ++i)
            grid.addVertex ({ i / 10.0f - 0.5f, 0.0f, j / 10.0f - 0.5f }, { 0, 1, 0 }, { i / 10.0f, j / 10.0f });

    const auto box = grid.getBoundingBox();
    expectBufferArrayVec3 (box.minimum, { -0.5f, 0, -0.5f });
    expectBufferArrayVec3 (box.maximum, { 0.5f, 0, 0.5f });
    const auto sphere = grid.getBoundingSphere();
    expectBufferArrayVec3 (sphere.centre, { 0, 0, 0 });
    // The centre is the mean of the vertices, here the origin by symmetry, and the radius reaches
    // the corners: the square root of 0.5² + 0.5² = 0.5.
    EXPECT_NEAR (sphere.radius, std::sqrt (0.5f), 1.0e-5f);

    // A vertex far away that a points primitive leaves out is not counted, and the bounds follow
    // the new vertex only once asked again.
    OwnedBufferArrayGeometry mesh;
    mesh.addVertex ({ 1, 2, 3 }, {}, {});
    mesh.addVertex ({ 3, 2, 1 }, {}, {});
    EXPECT_TRUE (mesh.preload (*std::make_unique<BufferArrayReleaseContext>()));
    // Reads the stored box directly and not through getBoundingBox, which shows that preload has
    // already worked it out.
    expectBufferArrayVec3 (mesh.boundingBox.maximum, { 3, 2, 3 });
    mesh.addVertex ({ 100, 100, 100 }, {}, {});
    mesh.addPrimitive ("Real", graphics::PrimitiveType::points, 0);
    mesh.addIndex (0);
    mesh.addIndex (1);
    // Vertex 1 is listed twice on purpose. The box is unaffected, but the mean becomes ((1 + 3 +
    // 3) / 3, 2, (3 + 1 + 1) / 3).
    mesh.addIndex (1);
    expectBufferArrayVec3 (mesh.getBoundingBox().maximum, { 3, 2, 3 });
    // The mean counts repetitions.
    expectBufferArrayVec3 (mesh.getBoundingSphere().centre, { 7.0f / 3.0f, 2, 5.0f / 3.0f });

    // The box maps onto the unit cube.
    const auto& uvw = mesh.positionToUvwMatrix.getMatrix();
    const auto origin = glm::vec3 (uvw * glm::vec4 (1, 2, 1, 1));
    EXPECT_FLOAT_EQ (origin.x, 0.0f);
    EXPECT_FLOAT_EQ (origin.z, 0.0f);
    const auto corner = glm::vec3 (uvw * glm::vec4 (3, 2, 3, 1));
    EXPECT_FLOAT_EQ (corner.x, 1.0f);
    EXPECT_FLOAT_EQ (corner.z, 1.0f);
    const auto middle = glm::vec3 (uvw * glm::vec4 (2, 2, 2.5f, 1));
    EXPECT_FLOAT_EQ (middle.x, 0.5f);
    EXPECT_FLOAT_EQ (middle.z, 0.75f);
}

TEST_F (BufferArrayGeometryTest, TheSamplingTableGivesEachTriangleSlotsInProportionToItsArea)
{
    struct Case { const char* name; std::vector<glm::vec3> positions; BufferArrayIndices triangles; BufferArrayIndices expectedSlots; };

    // The tables hold five slots per usable triangle in total. Areas in the ratio 3 to 1 share ten
    // slots as 7.5 and 2.5, which come out as 8 and 2. In the last case two of three triangles are
    // unusable, so five slots remain for the first.
    const Case cases[] =
    {
        { "one triangle", { { 0, 0, 0 }, { 2, 0, 0 }, { 0, 5, 0 } }, { 0, 1, 2 }, { 0, 0, 0, 0, 0 } },
        // Twice-areas 3 and 1: eight slots, then two.
        { "weights 3 and 1", { { 0, 0, 0 }, { 3, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 1, 0, 1 }, { 0, 1, 1 } },
          { 0, 1, 2, 3, 4, 5 }, { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1 } },
        { "no triangle", { { 0, 0, 0 } }, {}, {} },
        // A triangle with a restart marker or an index past the positions has nothing to sample.
        { "triangles naming no vertex", { { 0, 0, 0 }, { 2, 0, 0 }, { 0, 5, 0 } }, { 0, 1, 2, bufferArrayR, 0, 1, 0, 1, 3 }, { 0, 0, 0, 0, 0 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OwnedBufferArrayGeometry mesh;

        for (auto& p : c.positions)
            mesh.addVertex (p, {}, {});

        if (! c.triangles.empty())
        {
            mesh.addPrimitive ("Triangles", graphics::PrimitiveType::triangles, 0);
            for (auto i : c.triangles)
                mesh.addIndex (i);
        }

        mesh.updateSamplingData (nullptr);
        // Each slot stores the three vertex indices of its triangle, so picking a slot uniformly
        // picks a triangle in proportion to its area. An ASSERT, because the loop below reads up
        // to this length.
        ASSERT_EQ (mesh.samplingTriangles.getNumElements(), 3 * c.expectedSlots.size());

        // expectedSlots names a triangle for each slot. In the 3 to 1 case, slot 8 names triangle
        // 1, so table entries 24 to 26 must hold indices 3, 4, 5.
        for (size_t slot = 0; slot < c.expectedSlots.size(); ++slot)
            for (juce::uint64 k = 0; k < 3; ++k)
                EXPECT_EQ (mesh.samplingTriangles[3 * slot + k], c.triangles[3 * c.expectedSlots[slot] + k]) << slot;
    }

    // The table of a plain mesh is made once: new vertices do not ask for it again.
    OwnedBufferArrayGeometry mesh;
    mesh.updateSamplingData (nullptr);
    // The flag is cleared even when the result is an empty table, so a mesh without triangles is
    // not worked through again at each request.
    EXPECT_FALSE (mesh.samplingTrianglesDirty);
    for (auto& p : { glm::vec3 (0, 0, 0), glm::vec3 (1, 0, 0), glm::vec3 (0, 1, 0) })
        mesh.addVertexAndIndex (p, {}, {});
    mesh.updateSamplingData (nullptr);
    EXPECT_EQ (mesh.samplingTriangles.getNumElements(), 0u);
    // Sets the flag by hand to force a second pass. The table is still empty, this time because
    // there is no triangle to sample and not because the work was skipped.
    mesh.samplingTrianglesDirty = true;
    mesh.updateSamplingData (nullptr);
    EXPECT_EQ (mesh.samplingTriangles.getNumElements(), 0u) << "no triangle primitive: the indices went nowhere";
}

TEST_F (BufferArrayGeometryTest, LineLengthsGiveThePointAtAFractionOfTheLines)
{
    OwnedBufferArrayGeometry mesh;
    // Without lines the answer is the identity matrix, which places an object at the origin, and
    // the length is 0.
    EXPECT_EQ (mesh.getMatrixAlongLines (0.5), glm::mat4 (1.0f));
    EXPECT_EQ (mesh.getLinesLength(), 0.0);

    for (auto& p : { glm::vec3 (0, 0, 0), glm::vec3 (1, 0, 0), glm::vec3 (1, 2, 0) })
        mesh.addVertex (p, {}, {});

    // Vertices and triangles are no lines.
    mesh.addPrimitive ("Triangle", graphics::PrimitiveType::triangles, 0);
    for (auto i : { 0u, 1u, 2u })
        mesh.addIndex (i);

    EXPECT_EQ (mesh.getMatrixAlongLines (0.5), glm::mat4 (1.0f));
    EXPECT_EQ (mesh.getLinesLength(), 0.0);

    mesh.addPrimitive ("Strip", graphics::PrimitiveType::lineStrip, 0);
    for (auto i : { 0u, 1u, 2u })
        mesh.addIndex (i);

    // The length was already asked for before the strip existed. Derived data is discarded here so
    // that the next request measures the lines again.
    mesh.invalidate();
    EXPECT_DOUBLE_EQ (mesh.getLinesLength(), 3.0);
    // One entry for each index, holding the distance covered on reaching it: 0, then 1, then 1 + 2
    // = 3. A fraction is scaled by the last entry and looked up in this list.
    EXPECT_EQ (mesh.cumulativeLineLengths, std::vector<double> ({ 0.0, 1.0, 3.0 }));

    struct Case { double x; glm::vec3 point; };
    // For x = 0.9 the distance is 0.9 * 3 = 2.7, which lies in the second segment at (2.7 - 1) / 2
    // = 0.85, so y = 0.85 * 2 = 1.7. For 1/3 the distance is 1, exactly on the middle vertex.
    const Case cases[] = { { 0.5, { 1, 0.5f, 0 } }, { 0.0, { 0, 0, 0 } }, { 0.25, { 0.75f, 0, 0 } },
                           { 1.0, { 1, 2, 0 } }, { 1.0 / 3.0, { 1, 0, 0 } }, { 0.9, { 1, 1.7f, 0 } } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        const auto matrix = mesh.getMatrixAlongLines (c.x);
        // Column 3 of a glm matrix is the translation. The remaining 3 x 3 part stays the
        // identity, so the matrix moves an object along the lines without turning it.
        expectBufferArrayVec3 (glm::vec3 (matrix[3]), c.point);
        EXPECT_EQ (glm::mat3 (matrix), glm::mat3 (1.0f));
    }
}

TEST_F (BufferArrayGeometryTest, BreaksAndRepeatedPointsAddNoLengthAndGiveNoNaN)
{
    OwnedBufferArrayGeometry mesh;

    for (auto& p : { glm::vec3 (0, 0, 0), glm::vec3 (2, 0, 0), glm::vec3 (5, 5, 0), glm::vec3 (5, 7, 0) })
        mesh.addVertex (p, {}, {});

    // Two runs, the second starting with a point repeated: entries 0 2 | 2 2 2 4, then a trailing marker.
    mesh.addPrimitive ("Runs", graphics::PrimitiveType::lineStrip, 0);
    for (auto i : { 0u, 1u, bufferArrayR, 2u, 2u, 3u, bufferArrayR })
        mesh.addIndex (i);

    // The gap from (2, 0, 0) to (5, 5, 0) crosses a marker and adds nothing; the runs contribute 2
    // each. Markers still get an entry that repeats the distance so far, which keeps the list
    // aligned with the indices.
    EXPECT_DOUBLE_EQ (mesh.getLinesLength(), 4.0);
    EXPECT_EQ (mesh.cumulativeLineLengths, std::vector<double> ({ 0, 2, 2, 2, 2, 4, 4 }));

    struct Case { double x; glm::vec3 point; };
    // Distances are the fraction times 4. At 0.25 the point is 1 along the first run; at 0.75 the
    // distance is 3, which is 1 into the second run, giving y = 5 + 1 = 6.
    const Case cases[] =
    {
        { 0.25, { 1, 0, 0 } },
        // Half the length falls on the break: the point moves past the marker to the next run.
        { 0.5,  { 5, 5, 0 } },
        { 0.75, { 5, 6, 0 } },
        // The end meets the trailing marker: the last pair of vertices, at fraction 0.
        { 1.0,  { 5, 5, 0 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        const auto point = glm::vec3 (mesh.getMatrixAlongLines (c.x)[3]);
        // The repeated vertex makes a segment of length 0, where dividing the distance by the
        // segment's length would be 0 / 0. Checking for finite values first names that cause in
        // the failure message.
        EXPECT_TRUE (std::isfinite (point.x) && std::isfinite (point.y) && std::isfinite (point.z));
        expectBufferArrayVec3 (point, c.point);
    }

    // Every vertex at one place: a length of 0, and still a point.
    OwnedBufferArrayGeometry still;
    still.addVertex ({ 1, 1, 1 }, {}, {});
    still.addPrimitive ("Still", graphics::PrimitiveType::lines, 0);
    still.addIndex (0);
    still.addIndex (0);
    // A total of 0 must not be taken to mean that there are no lines: the mesh still has a vertex
    // to stand on, so the result is its position and not the identity.
    EXPECT_EQ (still.getLinesLength(), 0.0);
    expectBufferArrayVec3 (glm::vec3 (still.getMatrixAlongLines (0.5)[3]), { 1, 1, 1 });

    // Only markers: nothing to stand on.
    OwnedBufferArrayGeometry markers;
    markers.addVertex ({ 1, 1, 1 }, {}, {});
    markers.addPrimitive ("Markers", graphics::PrimitiveType::lineStrip, 0);
    // Two markers give the list entries but no pair of vertices, so the lookup has to fall back to
    // the identity and must not use a marker as a vertex number.
    markers.addIndex (bufferArrayR);
    markers.addIndex (bufferArrayR);
    EXPECT_EQ (markers.getMatrixAlongLines (0.5), glm::mat4 (1.0f));
}

} // namespace
} // namespace palvo
