// The shape classes as the object model knows them, how shapes are placed, and cycles of lists or
// shapes.

#include "PalvoSDK/Graphics/Geometry/SdfMerger.h"
#include "PalvoSDK/Layer/Shape/DecoratorShape.h"
#include "PalvoSDK/Layer/Shape/EmptyShape.h"
#include "PalvoSDK/Layer/Shape/MergedShape.h"
#include "PalvoSDK/Layer/Shape/MergedShapeList.h"
#include "PalvoSDK/Layer/Shape/ParallelModifiedShapeList.h"
#include "PalvoSDK/Layer/Shape/PlacedShape.h"
#include "PalvoSDK/Layer/Shape/PlacedShapeList.h"
#include "PalvoSDK/Layer/Shape/RenderShapeShader.h"
#include "PalvoSDK/Layer/Shape/RenderedShape.h"
#include "PalvoSDK/Layer/Shape/RenderedShapeList.h"
#include "PalvoSDK/Layer/Shape/Shape.h"
#include "PalvoSDK/Layer/Shape/ShapeColorizer.h"
#include "PalvoSDK/Layer/Shape/ShapeContext.h"
#include "PalvoSDK/Layer/Shape/ShapeList.h"
#include "PalvoSDK/Layer/Shape/SingleShapeList.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace palvo
{
namespace
{

// One row states what a registered class must look like. Two tests walk these rows, one while the
// library is present and one after it has been removed.
struct ShapeClassRow
{
    const char* name;
    const char* base;
    // Also decides what create() must give for the class: null when true, an object when false.
    bool abstract;
    const char* snippet;    // the origin's file name, null for none
    // Kept as a function and called inside each test, because the answer changes while the program
    // runs: the registered class at first, null once the library is gone.
    zek::Class* (*slot)();
};

// Rows are checked independently of one another, so their order carries no meaning. A new class
// needs its direct base here, not a more distant ancestor, since the test compares with
// getBaseClass().
const ShapeClassRow shapeClassRows[] =
{
    { "ShapeContext",              "Object",         false, "ShapeContext",   &ShapeContext::getStaticClass },
    { "Shape",                     "Object",         true,  "Shape",          &Shape::getStaticClass },
    { "EmptyShape",                "Shape",          false, "EmptyShape",     &EmptyShape::getStaticClass },
    { "DecoratorShape",            "Shape",          true,  "DecoratorShape", &DecoratorShape::getStaticClass },
    { "PlacedShape",               "DecoratorShape", false, "PlacedShape",    &PlacedShape::getStaticClass },
    { "MergedShape",               "Shape",          false, "MergedShape",    &MergedShape::getStaticClass },
    { "RenderShapeShader",         "FragmentShader", false, "RenderShapeShader", &RenderShapeShader::getStaticClass },
    { "RenderedShape",             "Shape",          false, "RenderedShape",  &RenderedShape::getStaticClass },
    { "ShapeColorizer",            "FragmentColorShader", true, "ShapeColorizer", &ShapeColorizer::getStaticClass },
    { "ShapeList",                 "Object",         true,  nullptr,          &ShapeList::getStaticClass },
    { "SingleShapeList",           "ShapeList",      false, nullptr,          &SingleShapeList::getStaticClass },
    { "PlacedShapeList",           "ShapeList",      false, nullptr,          &PlacedShapeList::getStaticClass },
    { "MergedShapeList",           "ShapeList",      false, nullptr,          &MergedShapeList::getStaticClass },
    { "RenderedShapeList",         "ShapeList",      false, nullptr,          &RenderedShapeList::getStaticClass },
    { "ParallelModifiedShapeList", "ShapeList",      false, nullptr,          &ParallelModifiedShapeList::getStaticClass },
};

class PalvoSDKShapeTest : public test::SdkObjectModelTest
{
protected:
    const glm::vec2 resolution { 100.0f, 100.0f };
};

/** The shapes a list hands out. */
std::vector<Shape*> visit (ShapeList& list)
{
    // These are plain addresses of the shapes passed to the callback, so they may be used only
    // while those shapes are alive.
    std::vector<Shape*> visited;
    list.forEachShape ({ 100.0f, 100.0f }, glm::mat4 (1.0f), [&] (Shape& shape) { visited.push_back (&shape); return true; });
    return visited;
}

// glm matrices are column-major, so the offset lands in column 3. In a product the right-hand
// factor acts first: m * translation (1, 1) moves a point by (1, 1) and then applies m.
glm::mat4 translation (float x, float y)     { return glm::translate (glm::mat4 (1.0f), glm::vec3 (x, y, 0.0f)); }

//==============================================================================
TEST_F (PalvoSDKShapeTest, TheShapeClassesAreRegisteredWithTheirBasesAndSnippets)
{
    for (auto& row : shapeClassRows)
    {
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        // An assertion rather than an expectation, because the lines below dereference cls. A
        // missing class therefore ends the whole test, and later rows are not reached.
        ASSERT_NE (cls, nullptr);
        // Lookup by name and the class's own static getter must lead to the same object, not
        // merely to two equal descriptions.
        EXPECT_EQ (row.slot(), cls);
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (row.base));
        EXPECT_EQ (cls->isAbstract(), row.abstract);

        // Compares two booleans, so it fails in both directions: an abstract class that can be
        // created, and a concrete one that cannot.
        EXPECT_EQ (create (row.name) == nullptr, row.abstract);

        const auto origin = cls->getStringAttribute ("shaderSourceCodeOrigin", {});

        if (row.snippet == nullptr)
        {
            EXPECT_TRUE (origin.isEmpty());
            continue;
        }

        // Only the tail of the path is compared, as its front depends on where the source tree
        // lies. The origin is streamed to show the full path on failure.
        EXPECT_TRUE (origin.endsWith ("Libraries/PalvoSDK/Layer/Shape/" + juce::String (row.snippet) + ".pglsl")) << origin;
        // The source held by the class must match the file at its origin, which is read from disk
        // while the test runs. The source tree must therefore be present; JUCE returns an empty
        // string for a file it cannot read.
        EXPECT_EQ (cls->getStringAttribute ("shaderSourceCode", {}), juce::File (origin).loadFileAsString());
    }

    EXPECT_EQ (zek::findClass ("Shape")->getStringAttribute ("nameForFriendlyNames", {}), "Shape");

    // The rasterising shader and the colorizer interface are never offered for creation.
    for (auto* name : { "RenderShapeShader", "ShapeColorizer" })
        EXPECT_FALSE (zek::findClass (name)->getBooleanAttribute ("creatableInteractively", true)) << name;
}

TEST_F (PalvoSDKShapeTest, TheShapeClassesAreGoneWithTheirLibrary)
{
    auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating();
    ASSERT_NE (topLevel, nullptr);
    topLevel->resetDefaultObjects();
    topLevel->removeLibrary ("PalvoSDK");

    // Asks the static getters again instead of searching by name, so a getter that still held its
    // old class pointer would be caught here.
    for (auto& row : shapeClassRows)
        EXPECT_EQ (row.slot(), nullptr) << row.name;
}

TEST_F (PalvoSDKShapeTest, PlacingAMergedShapePlacesItsPartsAndSumsTheirEdges)
{
    // The chain is outer, then placedInner, then inner. The shapes are locals of the test, so the
    // pointers linking them must not own them.
    MergedShape inner, outer;
    PlacedShape placedInner;
    placedInner.shape.set (&inner, false);
    outer.existingShape.set (&placedInner, false);
    outer.existingShapePlacement.setMatrix (translation (1, 1));
    outer.addedShape.set (&outer, false);   // itself: left alone

    // The part's placement applies first, then the merged shape's.
    const auto matrix = translation (2, 0) * glm::scale (glm::mat4 (1.0f), glm::vec3 (3.0f));
    // One call on the outermost shape has to reach both levels below it; the test never places
    // placedInner or inner itself.
    outer.placeShape (matrix, resolution);
    EXPECT_EQ (outer.placement.getMatrix(), matrix);
    EXPECT_EQ (placedInner.placement.getMatrix(), matrix * translation (1, 1));
    // Traces the order in numbers: the part's origin moves to (1, 1), the scale makes it (3, 3),
    // and the shift by 2 in x gives (5, 3). With the factors swapped it would be (3, 1).
    EXPECT_EQ (placedInner.placement.getMatrix()[3], glm::vec4 (5.0f, 3.0f, 0.0f, 1.0f));
    // placedInner's own transform was left untouched, so inner receives the same matrix as its
    // wrapper.
    EXPECT_EQ (inner.placement.getMatrix(), matrix * translation (1, 1));
    EXPECT_EQ (outer.edgeLength.getValue(), 0.0);
}

TEST_F (PalvoSDKShapeTest, ACycleOfListsOrShapesEndsInsteadOfRecursing)
{
    PlacedShapeList a, b;
    // Each list has the other as its sub-list and no shapes of its own, so zero is the only
    // sensible count, and both the count and the visit have to return.
    a.subList.set (&b, false);
    b.subList.set (&a, false);
    EXPECT_EQ (a.getNumShapes(), 0);
    EXPECT_TRUE (visit (a).empty());

    PlacedShape p, q;
    p.shape.set (&q, false);
    q.shape.set (&p, false);
    p.placeShape (translation (1, 0), resolution);
    // No transform was set on either shape, so another trip round the cycle would give the same
    // matrix. What is being proved is that placeShape returns and that q was reached.
    EXPECT_EQ (q.placement.getMatrix(), translation (1, 0));
}

TEST_F (PalvoSDKShapeTest, ANewContextIsAllZero)
{
    auto made = test::makeTestObject<ShapeContext> ("ShapeContext");
    ASSERT_NE (made, nullptr);
    // Goes through the object's own variable list, so a variable added to ShapeContext later is
    // covered without a change here, provided that its zero value prints as "0".
    for (int i = 0; i < made->getNumVariables(); ++i)
        EXPECT_EQ (made->getVariable (i)->toString(), "0") << i;
}

} // namespace
} // namespace palvo
