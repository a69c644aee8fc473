// The standard resources of a rendering service: the lattices and the other unit meshes as renderers
// draw them, which members the resources parent, and the helper meshes of classes loaded once from
// the helper files of the data tree.

#include "PalvoSDK/File/FileFormat.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Graphics/Geometry/GeometryPrimitive.h"
#include "PalvoSDK/Graphics/Geometry/PlaneGeometry.h"
#include "PalvoSDK/Graphics/Geometry/RenderToUVVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/SphereGeometry.h"
#include "PalvoSDK/Graphics/Geometry/SphericalToCartesianVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/Transform2dVertexModifier.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Texture/DepthMap.h"
#include "PalvoSDK/Graphics/Texture/UVTexture.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"
#include "PalvoSDK/Layer/Geometry/FullGeometryMask.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/OwnedGeometryGenerator.h"
#include "PalvoSDK/Layer/Texture/FullMaskTexture.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/JournalGraphicsContext.h"

#include "Graphics/Type/PrimitiveType.h"

namespace palvo
{
namespace
{

/** The indices of a primitive as text, restart markers as "R". */
juce::String standardResourcesIndices (const GeometryPrimitive& primitive)
{
    juce::StringArray parts;

    // The count is 64-bit like `getNumIndices()`, and a primitive without indices gives an empty
    // string. Markers count as indices too, so the strip "0 2 1 3 R" has five.
    for (juce::uint64 i = 0; i < primitive.getNumIndices(); ++i)
    {
        const auto index = primitive.getIndices()[i];
        parts.add (index == GeometryPrimitive::restartMarker ? juce::String ("R") : juce::String (index));
    }

    return parts.joinIntoString (" ");
}

/** The primitive of a mesh named name (of type, when one is given), or null. */
GeometryPrimitive* standardResourcesPrimitive (const BufferArrayGeometry& mesh, const juce::String& name, int type = -1)
{
    // The first match wins. The name alone can be ambiguous, since an axis circle has a polyline
    // and an adjacency strip under one name; passing `type` tells them apart, and the default of
    // -1 accepts either.
    for (int i = 0; i < mesh.primitives.getNumElements(); ++i)
        if (auto* primitive = mesh.primitives.getTypedElement (i); primitive != nullptr && primitive->getName() == name
                                                                    && (type < 0 || (int) primitive->type.getValue() == type))
            return primitive;

    return nullptr;
}

// There is no range check here, so the lattice, segment, arc, disc and axis circle tests assert
// the vertex count before they ask for a position.
glm::vec3 standardResourcesPosition (BufferArrayGeometry& mesh, juce::uint32 index)
{
    return mesh.getPositions().getElements()[index];
}

using PalvoSDKStandardResourcesMeshTest = test::SdkObjectModelTest;

// The smallest lattice is checked index by index, which fixes the order of vertices and markers;
// the larger ones are then checked by formula on counts and a few telling vertices.
TEST_F (PalvoSDKStandardResourcesMeshTest, TheLatticesAreTriangleStripsPerRowOfCellsAndLineStripsPerRowAndColumn)
{
    GraphicsStandardResources resources;

    // With one cell the vertices are 0 (0, 0), 1 (1, 0), 2 (0, 1) and 3 (1, 1). The strip zigzags
    // between the two rows, 0 2 1 3, and closes with a marker. The wireframe gives the rows 0 1
    // and 2 3, then the columns 0 2 and 1 3, with no marker after the last line.
    auto& grid1 = resources.getGrid1();
    EXPECT_EQ (grid1.getNumVertices(), 4u);
    ASSERT_NE (standardResourcesPrimitive (grid1, "Grid"), nullptr);
    ASSERT_NE (standardResourcesPrimitive (grid1, "Wireframe"), nullptr);
    EXPECT_EQ ((int) standardResourcesPrimitive (grid1, "Grid")->type.getValue(), graphics::PrimitiveType::triangleStrip);
    EXPECT_EQ ((int) standardResourcesPrimitive (grid1, "Wireframe")->type.getValue(), graphics::PrimitiveType::lineStrip);
    EXPECT_EQ (standardResourcesIndices (*standardResourcesPrimitive (grid1, "Grid")), "0 2 1 3 R");
    EXPECT_EQ (standardResourcesIndices (*standardResourcesPrimitive (grid1, "Wireframe")), "0 1 R 2 3 R 0 2 R 1 3");

    // Every lattice: (n + 1)² vertices from (0, 0) to (1, 1) row by row, n strips of 2 (n + 1)
    // indices each ended by a marker, 2 (n + 1) lines of n + 1 indices with markers between them.
    struct Case { OwnedBufferArrayGeometry& mesh; juce::uint32 n; };
    // The one-cell lattice is listed again so that the formulas are also tested against the case
    // spelled out above.
    const Case cases[] = { { resources.getGrid1(), 1 }, { resources.getGrid4(), 4 }, { resources.getGrid20(), 20 },
                           { resources.getGrid32(), 32 }, { resources.getGrid100(), 100 }, { resources.getGrid250(), 250 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.n);
        // Vertices along one edge, and therefore also the index of the first vertex of the second
        // row.
        const auto side = c.n + 1;
        ASSERT_EQ (c.mesh.getNumVertices(), side * side);
        // These comparisons are exact: one step must be the very float that 1.0f / n gives, and
        // the far corner must be exactly 1, without rounding left over from adding up steps.
        EXPECT_EQ (standardResourcesPosition (c.mesh, 0), glm::vec3 (0.0f));
        EXPECT_EQ (standardResourcesPosition (c.mesh, 1), glm::vec3 (1.0f / (float) c.n, 0.0f, 0.0f));
        EXPECT_EQ (standardResourcesPosition (c.mesh, side), glm::vec3 (0.0f, 1.0f / (float) c.n, 0.0f));
        EXPECT_EQ (standardResourcesPosition (c.mesh, side * side - 1), glm::vec3 (1.0f, 1.0f, 0.0f));
        EXPECT_EQ (c.mesh.getTexCoords().getElements()[side * side - 1], glm::vec2 (1.0f, 1.0f));
        EXPECT_EQ (c.mesh.getNormals().getElements()[side], glm::vec3 (0.0f, 0.0f, 1.0f));

        auto* grid = standardResourcesPrimitive (c.mesh, "Grid");
        auto* wireframe = standardResourcesPrimitive (c.mesh, "Wireframe");
        ASSERT_TRUE (grid != nullptr && wireframe != nullptr);
        // For n = 4 this is 4 strips of 10 indices plus 4 markers, 44 in all; for n = 1 it is the
        // 5 indices seen above.
        EXPECT_EQ (grid->getNumIndices(), (juce::uint64) c.n * side * 2 + c.n);
        // For n = 4 there are 10 lines of 5 indices and 9 markers between them, 59 in all; n = 1
        // gives 8 + 3 = 11, as in the text above.
        EXPECT_EQ (wireframe->getNumIndices(), (juce::uint64) 2 * side * side + 2 * side - 1);
        // A strip of 2 (n + 1) indices makes 2 n triangles, so n = 4 gives 4 strips of 8, or 32.
        // Markers must not add to the count, nor the wireframe.
        EXPECT_EQ (c.mesh.getNumTriangles(), (juce::int64) c.n * c.n * 2);
    }
}

TEST_F (PalvoSDKStandardResourcesMeshTest, TheUnitMeshesAndTheOtherMembersHoldWhatRenderersDrawWith)
{
    GraphicsStandardResources resources;

    // The point is a bare vertex with no primitive, so code that looks up a primitive by name
    // finds none here.
    EXPECT_EQ (resources.getPoint().getNumVertices(), 1u);
    EXPECT_EQ (resources.getPoint().primitives.getNumElements(), 0);
    ASSERT_EQ (resources.getUnitSegment().getNumVertices(), 2u);
    EXPECT_EQ (standardResourcesPosition (resources.getUnitSegment(), 1), glm::vec3 (1.0f, 0.0f, 0.0f));

    auto& triangle = resources.getTriangle();
    ASSERT_NE (standardResourcesPrimitive (triangle, "Triangle"), nullptr);
    EXPECT_EQ (standardResourcesIndices (*standardResourcesPrimitive (triangle, "Triangle")), "0 1 2");
    EXPECT_EQ (standardResourcesPosition (triangle, 0), glm::vec3 (0.0f, 1.0f, 0.0f));
    EXPECT_EQ (triangle.getTexCoords().getElements()[1], glm::vec2 (1.0f, 0.0f));

    auto& arc = resources.getArc();
    // 360 vertices are numbered 0 to 359, so the position checked next is that of the last one.
    ASSERT_EQ (arc.getNumVertices(), 360u);
    EXPECT_EQ (standardResourcesPosition (arc, 359), glm::vec3 (1.0f, 1.0f, 0.0f));

    // The disc: the centre, then 32 rim vertices of which the last closes the fan on the first.
    auto& disc = resources.getPlainCircle();
    // Index 0 is the centre and 1 to 32 are the rim. As vertex 32 lies on vertex 1, the rim has 31
    // distinct points, and the fan of 33 indices makes 33 - 2 = 31 triangles.
    ASSERT_EQ (disc.getNumVertices(), 33u);
    ASSERT_NE (standardResourcesPrimitive (disc, "Plain Circle"), nullptr);
    EXPECT_EQ ((int) standardResourcesPrimitive (disc, "Plain Circle")->type.getValue(), graphics::PrimitiveType::triangleFan);
    EXPECT_EQ (standardResourcesPrimitive (disc, "Plain Circle")->getNumIndices(), 33u);
    EXPECT_EQ (disc.getTexCoords().getElements()[0], glm::vec2 (0.5f, 0.5f));
    // A tolerance is needed because the sine and cosine of a full turn in floats need not return
    // exactly to the starting point.
    EXPECT_NEAR (glm::distance (standardResourcesPosition (disc, 32), standardResourcesPosition (disc, 1)), 0.0f, 1e-6f);
    EXPECT_EQ (disc.getNumTriangles(), 31);

    // Three circles of 100 points around z, y and x, each a polyline with its adjacency strip.
    auto& circles = resources.getAxisCircles();
    // Closing "y" and "z" duplicates a vertex of each for the wrap of their lines.
    ASSERT_EQ (circles.getNumVertices(), 302u);
    // The circles are interleaved, three vertices to a step: index 3 is the second point of the
    // circle around z, at 2 pi / 100 = 0.02 pi, and index 5 is the second point of the circle
    // around x, where x stays 0. A change to one circle after another would break both checks.
    EXPECT_EQ (standardResourcesPosition (circles, 3), glm::vec3 (std::cos (0.02f * juce::MathConstants<float>::pi), std::sin (0.02f * juce::MathConstants<float>::pi), 0.0f));
    EXPECT_EQ (standardResourcesPosition (circles, 5).x, 0.0f);

    for (auto* name : { "x", "y", "z" })
    {
        SCOPED_TRACE (name);
        // The type is needed here, because the adjacency strip of the same circle has the same
        // name and the lookup would otherwise return whichever comes first.
        auto* polyline = standardResourcesPrimitive (circles, name, graphics::PrimitiveType::lineStrip);
        ASSERT_NE (polyline, nullptr);
        EXPECT_EQ (polyline->getNumIndices(), 100u);
        EXPECT_NE (standardResourcesPrimitive (circles, name, graphics::PrimitiveType::lineStripAdjacency), nullptr);
    }

    EXPECT_EQ (resources.getPlane().precision.x.getValue(), 1);
    EXPECT_EQ (resources.getPlane().precision.y.getValue(), 1);
    EXPECT_EQ (resources.getColorizer().color.alpha.getValue(), 1.0);
    EXPECT_EQ (resources.getColorizer().color.red.getValue(), 1.0);
    EXPECT_FALSE (resources.getRenderToUVVertexModifier().halfPixelFix.getValue());

    // Red and alpha are enough to tell the three apart: transparent is 0 and 0, white 1 and 1,
    // black 0 and 1.
    struct Colour { UniformTexture& texture; double red, alpha; };
    const Colour colours[] = { { resources.getTransparentTexture(), 0.0, 0.0 }, { resources.getWhiteTexture(), 1.0, 1.0 },
                               { resources.getBlackTexture(), 0.0, 1.0 } };

    for (const auto& c : colours)
    {
        EXPECT_EQ (c.texture.color.red.getValue(), c.red);
        EXPECT_EQ (c.texture.color.alpha.getValue(), c.alpha);
    }

    // The modifiers and textures that snippets reach through the resources have them as parent.
    const zek::Object* parented[] = { &resources.getTransform2dVertexModifier(), &resources.getSphericalToCartesianVertexModifier(),
                                      &resources.getTransparentTexture(), &resources.getWhiteTexture(), &resources.getBlackTexture(),
                                      &resources.getFullMaskTexture(), &resources.getEmptyDepthMap(), &resources.getFullGeometryMask() };
    // These are checked as well, so that giving one of them a parent, or taking it from one of
    // those above, shows up as a failure.
    const zek::Object* unparented[] = { &resources.getGrid1(), &resources.getSphere(), &resources.getPlane(), &resources.getColorizer(),
                                        &resources.getRenderToUVVertexModifier(), &resources.getUvTexture() };

    for (auto* object : parented)
        EXPECT_EQ (object->getParent(), &resources) << object->getClassName();

    for (auto* object : unparented)
        EXPECT_EQ (object->getParent(), nullptr) << object->getClassName();

    // Constructing a set of resources does not make it the current one; the helper test further
    // down gets a result from `get()` only after it hands a set to the rendering service.
    EXPECT_EQ (GraphicsStandardResources::get(), nullptr) << "no rendering service runs this thread";
}

//==============================================================================
/** Scene files "fbx" of the helper tests: the text "n" gives a group holding a mesh of n vertices
    and a nested group with a mesh of one vertex; "none" gives nothing. Counts its loads. */
class StandardResourcesHelperFormat : public FileFormat
{
public:
    // The count is static, so it covers loads by whichever instance does them and outlives a test;
    // the fixture's constructor sets it back to zero.
    static int& loads()         { static int count = 0; return count; }

    // Content is not examined here; the class registration below ties the format to the "fbx"
    // extension.
    bool canLoad (FileFormatInput&) override        { return true; }

    std::unique_ptr<zek::Object> load (FileFormatInput& input) override
    {
        // Counted before the text is looked at, so that a file which gives nothing still counts as
        // a load. The tests rely on this to tell a failed load from no attempt.
        ++loads();
        const auto text = input.nativeFile.loadFileAsString().trim();

        if (text == "none")
            return nullptr;

        auto group = std::make_unique<Group3dLayer>();
        // The file's number is the vertex count of this mesh only; the nested one always adds one
        // more, so "3" yields 4 vertices in total. Text that is not a number reads as 0 and gives
        // an empty mesh here.
        group->layers.append (makeMesh (text.getIntValue()), false);

        auto* nested = new Group3dLayer();
        nested->layers.append (makeMesh (1), false);
        group->layers.append (nested, false);
        return group;
    }

private:
    // Returns a bare pointer that `load` passes straight into a group's layers; nothing in this
    // class deletes it.
    static GeometryLayer* makeMesh (int vertices)
    {
        auto* layer = new GeometryLayer();
        auto* generator = new OwnedGeometryGenerator();

        // The vertices lie along x at 0, 1, 2 and so on, without any primitive, since the tests
        // look only at how many arrive.
        for (int i = 0; i < vertices; ++i)
            generator->geometry.addVertex ({ (float) i, 0.0f, 0.0f }, {}, {});

        layer->geometryGenerator.set (generator, false);
        return layer;
    }
};

// The value of `fileExtensions` carries its own quotation marks inside the string. The extension
// has to match the one `writeHelper` gives its files, or no helper would be loaded through this
// format.
class StandardResourcesHelperFormatClass : public zek::CppClassOf<StandardResourcesHelperFormat, StandardResourcesHelperFormatClass>
{ public: StandardResourcesHelperFormatClass() : CppClassOf ({ "FileFormat(Group3dLayer)", false, { { "fileExtensions", "\"fbx\"" } }, {} }) {} };

/** Element classes of the tests: a base with a helper file, a class derived from it without one,
    a class whose file makes nothing and one without any file up its hierarchy. */
class StandardResourcesHelperBase : public zek::Object {};
class StandardResourcesHelperBaseClass : public zek::CppClassOf<StandardResourcesHelperBase, StandardResourcesHelperBaseClass>
{ public: StandardResourcesHelperBaseClass() : CppClassOf ({ "Object", false, {}, {} }) {} };
class StandardResourcesHelperDerived : public StandardResourcesHelperBase {};
// The base is named as a string besides the C++ inheritance, and the two must agree: the derived
// class is expected to borrow the helper file of this base.
class StandardResourcesHelperDerivedClass : public zek::CppClassOf<StandardResourcesHelperDerived, StandardResourcesHelperDerivedClass>
{ public: StandardResourcesHelperDerivedClass() : CppClassOf ({ "StandardResourcesHelperBase", false, {}, {} }) {} };
class StandardResourcesHelperBroken : public zek::Object {};
class StandardResourcesHelperBrokenClass : public zek::CppClassOf<StandardResourcesHelperBroken, StandardResourcesHelperBrokenClass>
{ public: StandardResourcesHelperBrokenClass() : CppClassOf ({ "Object", false, {}, {} }) {} };
class StandardResourcesHelperBare : public zek::Object {};
class StandardResourcesHelperBareClass : public zek::CppClassOf<StandardResourcesHelperBare, StandardResourcesHelperBareClass>
{ public: StandardResourcesHelperBareClass() : CppClassOf ({ "Object", false, {}, {} }) {} };

/** The file tree with the media directory "Standard Pack" and the helper classes registered. */
class PalvoSDKStandardResourcesHelperTest : public filetest::FileTreeTest
{
protected:
    PalvoSDKStandardResourcesHelperTest()
        : packFolder (dataFolder.getFolder().getChildFile ("Standard Pack"))
    {
        // Made first, so that the directory exists when it is added to the configuration and
        // applied. The helper classes are already registered by then, as members are built before
        // this body runs.
        packFolder.getChildFile ("Helper").createDirectory();
        root->configuration.addMediaDirectory ("Standard Pack", packFolder, false);
        root->applyMediaDirectoriesConfiguration();
        // Tests in the same process share the count, and each one expects it to start at zero.
        StandardResourcesHelperFormat::loads() = 0;
    }

    void writeHelper (const juce::String& className, const juce::String& text)
    {
        // `ASSERT_TRUE` returns from the enclosing function on failure, which is why this helper
        // has to return void.
        ASSERT_TRUE (packFolder.getChildFile ("Helper/" + className + ".fbx").replaceWithText (text));
    }

    const juce::File packFolder;
    // Declared after `packFolder`, so it is built after it and destroyed before it.
    const enginetest::ScopedTestClasses classes { "StandardResourcesTests",
        { zek::registerClass<StandardResourcesHelperFormatClass> ("StandardResourcesHelperFormat"),
          zek::registerClass<StandardResourcesHelperBaseClass> ("StandardResourcesHelperBase"),
          zek::registerClass<StandardResourcesHelperDerivedClass> ("StandardResourcesHelperDerived"),
          zek::registerClass<StandardResourcesHelperBrokenClass> ("StandardResourcesHelperBroken"),
          zek::registerClass<StandardResourcesHelperBareClass> ("StandardResourcesHelperBare") } };
};

// The load count is what reveals the caching: it rises when a file is actually read and stays put
// when an answer, found or not, is remembered.
TEST_F (PalvoSDKStandardResourcesHelperTest, AClassDrawsTheMeshOfItsOwnOrItsNearestBasesHelperFileAndIsSearchedOnce)
{
    writeHelper ("StandardResourcesHelperBase", "3");
    writeHelper ("StandardResourcesHelperBroken", "none");

    GraphicsStandardResources resources;
    EXPECT_EQ (resources.getHelperGeometry (nullptr), nullptr);

    // The base's own file: its mesh and the nested group's, one after the other.
    auto* base = dynamic_cast<BufferArrayGeometry*> (resources.getHelperGeometry (zek::findClass ("StandardResourcesHelperBase")));
    ASSERT_NE (base, nullptr) << lines.joinIntoString ("\n");
    EXPECT_EQ (base->getNumVertices(), 4u);
    EXPECT_EQ (StandardResourcesHelperFormat::loads(), 1);
    // The same pointer and an unchanged count show that the second request neither reads the file
    // nor builds another mesh.
    EXPECT_EQ (resources.getHelperGeometry (zek::findClass ("StandardResourcesHelperBase")), base);
    EXPECT_EQ (StandardResourcesHelperFormat::loads(), 1);

    // The derived class has no file of its own and borrows its base's.
    auto* derived = dynamic_cast<BufferArrayGeometry*> (resources.getHelperGeometry (zek::findClass ("StandardResourcesHelperDerived")));
    ASSERT_NE (derived, nullptr);
    EXPECT_EQ (derived->getNumVertices(), 4u);
    // The count goes up although the base's mesh is already there: results are kept per class, and
    // the base's file is read once more for the derived one.
    EXPECT_EQ (StandardResourcesHelperFormat::loads(), 2);

    // A file that makes nothing and no file at all both leave nothing, and are not tried again:
    // not even when a file appears afterwards.
    auto* broken = zek::findClass ("StandardResourcesHelperBroken");
    auto* bare = zek::findClass ("StandardResourcesHelperBare");
    // The file is read and gives nothing, which takes the count from 2 to 3; the class without a
    // file leaves it at 3, as there is nothing to read.
    EXPECT_EQ (resources.getHelperGeometry (broken), nullptr);
    EXPECT_EQ (StandardResourcesHelperFormat::loads(), 3);
    EXPECT_EQ (resources.getHelperGeometry (bare), nullptr);
    EXPECT_EQ (StandardResourcesHelperFormat::loads(), 3);

    // Both files would now give a mesh, yet the earlier misses must stand for as long as this set
    // of resources is used.
    writeHelper ("StandardResourcesHelperBare", "2");
    writeHelper ("StandardResourcesHelperBroken", "2");
    EXPECT_EQ (resources.getHelperGeometry (bare), nullptr);
    EXPECT_EQ (resources.getHelperGeometry (broken), nullptr);
    EXPECT_EQ (StandardResourcesHelperFormat::loads(), 3);

    // A fresh set of resources, the rendering service's own, finds the new file.
    auto* fresh = new GraphicsStandardResources();
    rendering.standardResources.set (fresh, false);
    EXPECT_EQ (GraphicsStandardResources::get(), fresh) << "the resources of the service running this thread";
    // Misses belong to a set of resources and not to the class, so this one searches anew. The
    // text "2" gives 2 vertices plus the nested one, 3 in all.
    auto* nowFound = dynamic_cast<BufferArrayGeometry*> (fresh->getHelperGeometry (bare));
    ASSERT_NE (nowFound, nullptr);
    EXPECT_EQ (nowFound->getNumVertices(), 3u);
}

TEST_F (PalvoSDKStandardResourcesHelperTest, ReleasingAtShutdownDeletesTheHelperMeshesAndTheTechniquesWithoutSearchingAgain)
{
    writeHelper ("StandardResourcesHelperBase", "2");

    GraphicsStandardResources resources;
    auto* cls = zek::findClass ("StandardResourcesHelperBase");
    // Helper meshes are available before `initialize` has given the resources a graphics context.
    ASSERT_NE (resources.getHelperGeometry (cls), nullptr);
    // Asking for entry 29 extends the list to cover indices 0 to 29, hence the 30 entries.
    resources.getBlendingModeTechnique (29);
    ASSERT_EQ (resources.getNumBlendingModeTechniqueEntries(), 30);

    test::JournalContext context;
    // The context must be set up before the release, otherwise the null context checked afterwards
    // would prove nothing.
    ASSERT_TRUE (resources.initialize (context));
    resources.release (context);
    EXPECT_EQ (resources.getContext(), nullptr);
    EXPECT_EQ (resources.getNumBlendingModeTechniqueEntries(), 0);
    // The mesh is deleted but the record that its class was searched stays, so a released set does
    // not give helper meshes again; a new set is needed for that.
    EXPECT_EQ (resources.getHelperGeometry (cls), nullptr) << "the mesh went with the release";
    EXPECT_EQ (StandardResourcesHelperFormat::loads(), 1) << "and its class is not searched again";
}

} // namespace
} // namespace palvo
