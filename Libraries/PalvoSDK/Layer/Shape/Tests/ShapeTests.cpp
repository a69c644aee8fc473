// The shape classes as the object model knows them, and the shape lists: their counts, the
// placements with which they visit their shapes, and how shapes are placed.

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

struct ShapeClassRow
{
    const char* name;
    const char* base;
    bool abstract;
    const char* snippet;    // the origin's file name, null for none
    zek::Class* (*slot)();
};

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

/** The shapes a list visits, with their matrices. */
std::vector<std::pair<Shape*, glm::mat4>> visit (ShapeList& list, const glm::mat4& matrix = glm::mat4 (1.0f))
{
    std::vector<std::pair<Shape*, glm::mat4>> visited;
    list.forEachShape (matrix, [&] (Shape& shape, const glm::mat4& placement)
    {
        visited.emplace_back (&shape, placement);
        return true;
    });
    return visited;
}

glm::mat4 translation (float x, float y)     { return glm::translate (glm::mat4 (1.0f), glm::vec3 (x, y, 0.0f)); }

/** list holding shape at the translation (x, y). */
void holdAt (SingleShapeList& list, Shape& shape, float x, float y)
{
    list.shape.set (&shape, false);
    list.placement.setMatrix (translation (x, y));
}

//==============================================================================
TEST_F (PalvoSDKShapeTest, TheShapeClassesAreRegisteredWithTheirBasesAndSnippets)
{
    for (auto& row : shapeClassRows)
    {
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (row.slot(), cls);
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (row.base));
        EXPECT_EQ (cls->isAbstract(), row.abstract);

        EXPECT_EQ (create (row.name) == nullptr, row.abstract);

        const auto origin = cls->getStringAttribute ("shaderSourceCodeOrigin", {});

        if (row.snippet == nullptr)
        {
            EXPECT_TRUE (origin.isEmpty());
            continue;
        }

        EXPECT_TRUE (origin.endsWith ("Libraries/PalvoSDK/Layer/Shape/" + juce::String (row.snippet) + ".pglsl")) << origin;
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

    for (auto& row : shapeClassRows)
        EXPECT_EQ (row.slot(), nullptr) << row.name;
}

TEST_F (PalvoSDKShapeTest, ListsCountTheirShapes)
{
    EmptyShape a, b, c;
    SingleShapeList none, one, two;
    EXPECT_EQ (none.getNumShapes(), 0);
    one.shape.set (&a, false);
    two.shape.set (&b, false);
    EXPECT_EQ (one.getNumShapes(), 1);

    PlacedShapeList placed;
    EXPECT_EQ (placed.getNumShapes(), 0) << "no sub-list";
    placed.subList.set (&one, false);
    EXPECT_EQ (placed.getNumShapes(), 1);

    MergedShapeList inner;
    inner.existingShapes.set (&one, false);
    inner.addedShapes.set (&two, false);
    MergedShapeList merged;
    merged.existingShapes.set (&inner, false);
    merged.addedShapes.set (&placed, false);

    const struct { int merger; double opacity; int count; } cases[] =
    {
        { SdfMerger::passThrough, 0.0, 3 },
        { SdfMerger::passThrough, 1.0, 3 },
        { SdfMerger::replace, 1.0, 1 },
        { SdfMerger::replace, 0.5, 1 },
        { SdfMerger::add, 1.0, 1 },
        { SdfMerger::subtract, 1.0, 1 },
    };

    for (auto& row : cases)
    {
        merged.options.set (row.merger, row.opacity, nullptr, 0.0);
        EXPECT_EQ (merged.getNumShapes(), row.count) << row.merger << " at " << row.opacity;
    }

    // Replace at full opacity: the added list's count, whatever it is.
    merged.options.set (SdfMerger::replace, 1.0, nullptr, 0.0);
    merged.addedShapes.set (&inner, false);
    EXPECT_EQ (merged.getNumShapes(), 2);
    merged.addedShapes.set (&none, false);
    EXPECT_EQ (merged.getNumShapes(), 0);
}

TEST_F (PalvoSDKShapeTest, ListsVisitTheirShapesWithTheirAccumulatedPlacements)
{
    EmptyShape a, b;
    SingleShapeList first, second;
    holdAt (first, a, 1, 0);
    holdAt (second, b, 0, 2);

    MergedShapeList both;
    both.existingShapes.set (&first, false);
    both.addedShapes.set (&second, false);
    PlacedShapeList placed;
    placed.subList.set (&both, false);
    placed.placement.setMatrix (glm::scale (glm::mat4 (1.0f), glm::vec3 (10.0f)));

    const auto outer = translation (5, 5);
    const auto visited = visit (placed, outer);
    ASSERT_EQ (visited.size(), 2u);
    EXPECT_EQ (visited[0].first, &a);
    EXPECT_EQ (visited[0].second, outer * placed.placement.getMatrix() * translation (1, 0));
    EXPECT_EQ (visited[1].first, &b);
    EXPECT_EQ (visited[1].second, outer * placed.placement.getMatrix() * translation (0, 2));

    // A visitor that stops: false, and nothing after it.
    int calls = 0;
    EXPECT_FALSE (placed.forEachShape (outer, [&calls] (Shape&, const glm::mat4&) { ++calls; return false; }));
    EXPECT_EQ (calls, 1);

    // Replace at full opacity: the added shapes only.
    both.options.set (SdfMerger::replace, 1.0, nullptr, 0.0);
    const auto replaced = visit (both);
    ASSERT_EQ (replaced.size(), 1u);
    EXPECT_EQ (replaced[0].first, &b);
}

TEST_F (PalvoSDKShapeTest, AMergingListVisitsOneMergedShapeOfBothListsWithTheirPlacements)
{
    EmptyShape a, b, c;
    SingleShapeList first, second, third;
    holdAt (first, a, 1, 0);
    holdAt (second, b, 0, 2);
    holdAt (third, c, 3, 3);

    MergedShapeList severalAdded;
    severalAdded.existingShapes.set (&second, false);
    severalAdded.addedShapes.set (&third, false);

    MergedShapeList merged;
    merged.existingShapes.set (&first, false);
    merged.addedShapes.set (&second, false);
    merged.options.set (SdfMerger::subtract, 0.75, nullptr, 0.0);
    merged.options.joinerRadius.setValue (4.0);

    auto visited = visit (merged, translation (7, 0));
    ASSERT_EQ (visited.size(), 1u);
    auto& shape = merged.getMergedShape();
    EXPECT_EQ (visited[0].first, &shape);
    EXPECT_EQ (visited[0].second, translation (7, 0));
    EXPECT_EQ (shape.existingShape.get(), &a);
    EXPECT_EQ (shape.existingShapePlacement.getMatrix(), translation (1, 0));
    EXPECT_EQ (shape.addedShape.get(), &b);
    EXPECT_EQ (shape.addedShapePlacement.getMatrix(), translation (0, 2));
    EXPECT_EQ (shape.options.merger.getValue(), SdfMerger::subtract);
    EXPECT_DOUBLE_EQ (shape.options.mergeOpacity.getValue(), 0.75);
    EXPECT_DOUBLE_EQ (shape.options.joinerRadius.getValue(), 4.0);

    // Placing what the list visits places both parts where they lie in their lists.
    merged.placeShapes (translation (7, 0), resolution);
    EXPECT_EQ (a.placement.getMatrix(), translation (8, 0));
    EXPECT_EQ (b.placement.getMatrix(), translation (7, 2));

    // An added list of two shapes stands as their union; a missing one as an empty shape.
    merged.addedShapes.set (&severalAdded, false);
    visit (merged);
    auto* added = dynamic_cast<MergedShape*> (shape.addedShape.get());
    ASSERT_NE (added, nullptr);
    EXPECT_EQ (added->existingShape.get(), &b);
    EXPECT_EQ (added->addedShape.get(), &c);
    EXPECT_EQ (added->addedShapePlacement.getMatrix(), translation (3, 3));
    EXPECT_EQ (added->options.merger.getValue(), SdfMerger::add);

    merged.addedShapes.set (nullptr, false);
    visit (merged);
    EXPECT_NE (dynamic_cast<EmptyShape*> (shape.addedShape.get()), nullptr);
}

TEST_F (PalvoSDKShapeTest, PlacingAMergedShapePlacesItsPartsAndSumsTheirEdges)
{
    MergedShape inner, outer;
    PlacedShape placedInner;
    placedInner.shape.set (&inner, false);
    outer.existingShape.set (&placedInner, false);
    outer.existingShapePlacement.setMatrix (translation (1, 1));
    outer.addedShape.set (&outer, false);   // itself: left alone

    // The part's placement applies first, then the merged shape's.
    const auto matrix = translation (2, 0) * glm::scale (glm::mat4 (1.0f), glm::vec3 (3.0f));
    outer.placeShape (matrix, resolution);
    EXPECT_EQ (outer.placement.getMatrix(), matrix);
    EXPECT_EQ (placedInner.placement.getMatrix(), matrix * translation (1, 1));
    EXPECT_EQ (placedInner.placement.getMatrix()[3], glm::vec4 (5.0f, 3.0f, 0.0f, 1.0f));
    EXPECT_EQ (inner.placement.getMatrix(), matrix * translation (1, 1));
    EXPECT_EQ (outer.edgeLength.getValue(), 0.0);
}

TEST_F (PalvoSDKShapeTest, ACycleOfListsOrShapesEndsInsteadOfRecursing)
{
    PlacedShapeList a, b;
    a.subList.set (&b, false);
    b.subList.set (&a, false);
    EXPECT_EQ (a.getNumShapes(), 0);
    EXPECT_TRUE (visit (a).empty());

    PlacedShape p, q;
    p.shape.set (&q, false);
    q.shape.set (&p, false);
    p.placeShape (translation (1, 0), resolution);
    EXPECT_EQ (q.placement.getMatrix(), translation (1, 0));
}

TEST_F (PalvoSDKShapeTest, ANewContextIsAllZero)
{
    auto made = test::makeTestObject<ShapeContext> ("ShapeContext");
    ASSERT_NE (made, nullptr);
    for (int i = 0; i < made->getNumVariables(); ++i)
        EXPECT_EQ (made->getVariable (i)->toString(), "0") << i;
}

} // namespace
} // namespace palvo
