// Shape generators, modifiers and renderers as classes: their new values, the generated
// shader-hosting classes, the edge length a generation writes, the contexts a parallel modifier
// gives, and the order in which a group renderer lets its children draw.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Layer/Shape/GroupShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/GroupShapeRenderer.h"
#include "PalvoSDK/Layer/Shape/MergedShape.h"
#include "PalvoSDK/Layer/Shape/Tests/ShapeGeneratorTestClasses.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace palvo
{
namespace
{

// Builds small shape trees in the object model, generates them for a 64 by 64 pixel area and
// compares the results with values worked out by hand. Objects come from their class name through
// make, and makeGroup fills a group with red circles, one child generator for each circle.
// getOutputList drives a generation: it returns a list of shapes, writes edgeLength and runs the
// active modifiers on the way. Recording modifiers and renderers note what they are called with,
// so the tests can check contexts and drawing order without reading pixels back. Records pile up
// between runs and must be cleared before the next one is judged.
class PalvoSDKShapeGeneratorTest : public test::SdkObjectModelTest
{
protected:
    // T is the C++ type the object is held as, while name picks the class that makes it, so
    // "ShapeTestCircleGenerator" can be held as a ShaderBasedShapeGenerator.
    template <class T>
    static std::unique_ptr<T> make (const juce::String& name)     { return test::makeTestObject<T> (name); }

    /** A group of circles (centre x, radius) of radius in normalised units, merged by passThrough. */
    std::unique_ptr<GroupShapeGenerator> makeGroup (std::initializer_list<std::pair<float, double>> circles)
    {
        // No merger is set on the group or its children, so the merging relies on passThrough
        // being the declared value, which the first test checks.
        auto group = make<GroupShapeGenerator> ("GroupShapeGenerator");

        for (auto& c : circles)
        {
            auto child = make<ShaderBasedShapeGenerator> ("ShapeTestCircleGenerator");
            // Only the centre's x and the radius vary. With 64 pixels a unit, the pair (0.25,
            // 0.125) becomes a circle around (16, 32) with a radius of 8 pixels.
            test::setTestCircle (*child, { c.first, 0.5f }, c.second, { 1.0f, 0.0f, 0.0f, 1.0f });
            group->shapes.append (child.release(), false);
        }

        return group;
    }

    // GoogleTest builds a new fixture for each test, so as a member this holds the test classes
    // from before SetUp until after TearDown. Making an object by the name of a test class depends
    // on it.
    const enginetest::ScopedTestClasses classes { "ShapeGeneratorTests", test::shapeGeneratorTestRegistrations() };
};

TEST_F (PalvoSDKShapeGeneratorTest, NewGeneratorsAndJoinersStartFromTheirDeclaredValues)
{
    auto circle = make<ShaderBasedShapeGenerator> ("ShapeTestCircleGenerator");
    auto group = make<GroupShapeGenerator> ("GroupShapeGenerator");
    ASSERT_NE (circle, nullptr);
    ASSERT_NE (group, nullptr);
    GroupShapeGenerator constructed;    // made in code, not by its class

    // The casts give the three pointers one common type, without which the braced list could not
    // be deduced.
    for (ShapeGenerator* generator : { (ShapeGenerator*) circle.get(), (ShapeGenerator*) group.get(), (ShapeGenerator*) &constructed })
    {
        SCOPED_TRACE (generator->getClassName());
        // The generator built by its constructor is left out here, because the placement is
        // checked as a default that the class declares. The dynamic_cast gives null for a missing
        // placement as well as for one of another type, so either fails.
        if (generator != &constructed)
            EXPECT_NE (dynamic_cast<Parametric2dPlacement*> (generator->placement.get()), nullptr) << "the declared default";

        EXPECT_EQ (generator->modifiers.getNumElements(), 0);
        EXPECT_EQ (generator->merger.getValue(), SdfMerger::passThrough);
        EXPECT_EQ (generator->mergeOpacity.getValue(), 1.0);
        EXPECT_TRUE (generator->rasterizeMergedShape.getValue());
        EXPECT_EQ (generator->edgeLength.getValue(), 0.0);
    }

    EXPECT_FALSE (group->rasterizeShapes.getValue());
    EXPECT_FALSE (constructed.rasterizeShapes.getValue());
    EXPECT_EQ (group->shapes.getNumElements(), 0);
    // An empty group still answers with a list, so callers get zero shapes rather than null.
    auto* nothing = group->getOutputList ({ 64.0f, 64.0f }, false);
    ASSERT_NE (nothing, nullptr);
    EXPECT_EQ (nothing->getNumShapes(), 0) << "a group without child hands out nothing";

    // The group's joiner and a joiner made by its class alike.
    auto created = make<ShapeJoinerOptions> ("ShapeJoinerOptions");
    ASSERT_NE (created, nullptr);

    // The loop changes the radius as it goes. That works because these are two separate objects,
    // each visited once with its defaults still untouched.
    for (ShapeJoinerOptions* joiner : { &group->joiner, created.get() })
    {
        EXPECT_FALSE (joiner->enabled.getValue());
        EXPECT_EQ (joiner->shape.getValue(), SdfJoiner::fillet);
        // Pins the number behind the name too, so reordering the constants fails here even though
        // the default still reads fillet.
        EXPECT_EQ ((int) SdfJoiner::fillet, 0);
        EXPECT_EQ (joiner->radius.getValue(), 5.0);
        EXPECT_EQ (joiner->exponent.getValue(), 2.0);
        EXPECT_EQ (joiner->count.getValue(), 2);

        // The radius is never below a pixel: not for editors, not for the merge.
        EXPECT_EQ (joiner->radius.getMinimum(), 1.0);
        EXPECT_EQ (joiner->radius.constrain (0.25), 1.0);
        joiner->radius.setValue (0.25);
        EXPECT_EQ (joiner->getJoinerRadius(), 1.0);
        // Every ordered comparison with NaN is false, so a floor depends on how it is written:
        // std::max (1.0, nan) gives 1.0, but std::max (nan, 1.0) gives NaN. The radius must come
        // out as 1.0.
        joiner->radius.setValue (std::nan (""));
        EXPECT_EQ (joiner->getJoinerRadius(), 1.0);
    }
}

TEST_F (PalvoSDKShapeGeneratorTest, TheGeneratedClassesCarryTheirShaderAndAreAbstract)
{
    // base is a function pointer, so the static class is fetched inside the loop and not while the
    // table is built.
    struct Case { const char* expression; const char* shader; zek::Class* (*base)(); };
    const Case cases[] =
    {
        { "ShaderBasedShapeGenerator(TestCircleShape)", "TestCircleShape", &ShaderBasedShapeGenerator::getStaticClass },
        { "ShaderBasedShapeRenderer(ShapeTestFillColorizer)", "ShapeTestFillColorizer", &ShaderBasedShapeRenderer::getStaticClass },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expression);
        auto* cls = zek::findClass (c.expression);
        ASSERT_NE (cls, nullptr);
        // The attribute holds the class object itself, not its name, hence the comparison with a
        // looked-up class.
        EXPECT_EQ (cls->getClassAttribute ("shader", nullptr), zek::findClass (c.shader));
        EXPECT_TRUE (cls->isAbstract());
        // The unique_ptr takes whatever comes back, so an object made against expectation is
        // reported and deleted rather than leaked.
        EXPECT_EQ (std::unique_ptr<zek::Object> (cls->createObject()), nullptr);
        EXPECT_TRUE (cls->inheritsFrom (c.base()));
    }

    for (auto* name : { "ShapeGenerator", "AtomicShapeGenerator", "ShaderBasedShapeGenerator", "ShapeModifier", "ParallelShapeModifier",
                        "ShapeRenderer", "AtomicShapeRenderer", "ShaderBasedShapeRenderer", "ShapeColorizer" })
    {
        // The class must be found first, so that the null expected from create says something
        // about a class that exists.
        ASSERT_NE (zek::findClass (name), nullptr) << name;
        EXPECT_EQ (create (name), nullptr) << name << " is abstract";
    }

    for (auto* name : { "GroupShapeGenerator", "ShapeJoinerOptions", "GroupShapeRenderer" })
        EXPECT_NE (create (name), nullptr) << name;

    // A class deriving from a generated one hosts the object its attribute names, once.
    auto generator = make<ShaderBasedShapeGenerator> ("ShapeTestCircleGenerator");
    auto renderer = make<ShaderBasedShapeRenderer> ("ShapeTestFillRenderer");
    ASSERT_NE (generator, nullptr);
    ASSERT_NE (renderer, nullptr);
    EXPECT_NE (dynamic_cast<test::TestCircleShape*> (generator->getShape()), nullptr);
    EXPECT_EQ (generator->getShape(), generator->getShape());
    EXPECT_NE (dynamic_cast<test::ShapeTestFillColorizer*> (renderer->getShader()), nullptr);
    EXPECT_EQ (renderer->getShader()->getParent(), renderer.get());
}

TEST_F (PalvoSDKShapeGeneratorTest, TheEdgeLengthIsReadOnlyAndChangesOnlyWhenTheGeneratorGenerates)
{
    auto* declaration = ShapeGenerator::getStaticClass()->getVariableDeclaration ("edgeLength");
    ASSERT_NE (declaration, nullptr);
    EXPECT_TRUE (declaration->isReadOnly());

    auto generator = make<ShaderBasedShapeGenerator> ("ShapeTestCircleGenerator");
    auto* circle = test::setTestCircle (*generator, { 0.5f, 0.5f }, 0.25, { 1.0f, 0.0f, 0.0f, 1.0f });
    ASSERT_NE (circle, nullptr);
    // Setting up the circle is not a generation, so the length is still at its declared value.
    EXPECT_EQ (generator->edgeLength.getValue(), 0.0);

    auto* list = generator->getOutputList ({ 64.0f, 64.0f }, false);
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->getNumShapes(), 1);
    const auto pi = juce::MathConstants<double>::pi;
    // The radius is 0.25 * 64 = 16 pixels, which makes the circumference about 100.53.
    EXPECT_NEAR (generator->edgeLength.getValue(), 2.0 * pi * 16.0, 1e-3) << "a quarter of 64 pixels";

    circle->radius.setValue (0.125);
    EXPECT_NEAR (generator->edgeLength.getValue(), 2.0 * pi * 16.0, 1e-3) << "not before the next generation";
    // Called for its side effect alone: the new radius is 0.125 * 64 = 8 pixels, and the length
    // drops to about 50.27.
    generator->getOutputList ({ 64.0f, 64.0f }, false);
    EXPECT_NEAR (generator->edgeLength.getValue(), 2.0 * pi * 8.0, 1e-3);
}

TEST_F (PalvoSDKShapeGeneratorTest, AGroupMergesItsActiveChildrenByTheirOwnOptionsAndItsJoiner)
{
    auto group = makeGroup ({ { 0.25f, 0.125 }, { 0.5f, 0.125 }, { 0.75f, 0.125 } });
    auto* second = group->shapes.getTypedElement (1);
    auto* third = group->shapes.getTypedElement (2);
    second->merger.setValue (SdfMerger::subtract);
    second->mergeOpacity.setValue (1.7, zek::Notify::no);     // more than a merge takes
    third->merger.setValue (SdfMerger::intersect);
    // The inactive child asks for intersect while subtract is expected below, so a merge that took
    // its options would show.
    third->activation.setValue (zek::ActivationState::inactive);
    group->joiner.enabled.setValue (true);
    group->joiner.shape.setValue (SdfJoiner::chamfer);
    group->joiner.radius.setValue (0.5, zek::Notify::no);      // below the floor

    // Without a context nothing is rasterised: the merge stays a merged shape, the inactive child out.
    auto* list = group->getOutputList ({ 64.0f, 64.0f }, false);
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->getNumShapes(), 1);
    std::vector<Shape*> shapes;
    list->forEachShape ({ 64.0f, 64.0f }, glm::mat4 (1.0f), [&shapes] (Shape& shape) { shapes.push_back (&shape); return true; });
    ASSERT_EQ (shapes.size(), 1u);
    auto* merged = dynamic_cast<MergedShape*> (shapes[0]);
    ASSERT_NE (merged, nullptr);
    // The merged shape points at the very shapes the child generators host, not at copies. The
    // first active child is the existing shape, the next one the added shape.
    EXPECT_EQ (merged->existingShape.get(), dynamic_cast<ShaderBasedShapeGenerator*> (group->shapes.getTypedElement (0))->getShape());
    EXPECT_EQ (merged->addedShape.get(), dynamic_cast<ShaderBasedShapeGenerator*> (second)->getShape());
    // The merge options come from the child being added; the first child's merger is still
    // passThrough.
    EXPECT_EQ (merged->options.merger.getValue(), SdfMerger::subtract);
    // Values out of range are brought into range on the way into the merge: the opacity of 1.7
    // arrives as 1.0, and the joiner radius of 0.5 as 1.0.
    EXPECT_EQ (merged->options.mergeOpacity.getValue(), 1.0);
    EXPECT_EQ (merged->options.joiner.getValue(), SdfJoiner::chamfer);
    EXPECT_EQ (merged->options.joinerRadius.getValue(), 1.0);
}

TEST_F (PalvoSDKShapeGeneratorTest, AParallelModifierGivesEachShapeItsPlaceInTheList)
{
    // The radii differ on purpose, 8 and 4 pixels, so that swapped lengths or positions cannot
    // pass.
    auto group = makeGroup ({ { 0.25f, 0.125 }, { 0.75f, 0.0625 } });
    // The raw pointer is kept to read the records later. It is used up to the end of the modifier
    // checks, so the group it is appended to has to stay alive that long.
    auto* modifier = make<test::ShapeTestRecordingModifier> ("ShapeTestRecordingModifier").release();
    group->modifiers.append (modifier, false);

    auto* list = group->getOutputList ({ 64.0f, 64.0f }, false);
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->getNumShapes(), 2) << "one modified shape per shape";

    const auto pi = juce::MathConstants<double>::pi;
    const double first = 2.0 * pi * 8.0, second = 2.0 * pi * 4.0;
    // This has to stop the test on failure, since the loop below indexes two entries.
    ASSERT_EQ (modifier->contexts.size(), 2u);

    for (int i = 0; i < 2; ++i)
    {
        const auto& c = modifier->contexts[(size_t) i];
        SCOPED_TRACE (i);
        EXPECT_EQ (c.index, i);
        EXPECT_EQ (c.count, 2);
        // The edge position is the sum of the lengths before a shape: 0 for the first and about
        // 50.27 for the second, out of about 75.40 overall.
        EXPECT_NEAR (c.edgePosition, i == 0 ? 0.0 : first, 1e-3);
        EXPECT_NEAR (c.length, i == 0 ? first : second, 1e-3);
        EXPECT_NEAR (c.overall, first + second, 1e-3);
        EXPECT_EQ (c.distanceType, 2);
        EXPECT_EQ (c.maxAbsDistance, 100.0);
    }

    // An inactive modifier is passed over.
    modifier->activation.setValue (zek::ActivationState::inactive);
    // The two records of the first generation are still in the vector and would hide whether the
    // next one adds any.
    modifier->contexts.clear();
    group->getOutputList ({ 64.0f, 64.0f }, false);
    EXPECT_TRUE (modifier->contexts.empty());

    // A generator's own shape is placed before its modifiers see it: its length is this
    // generation's, from the first one on.
    auto circle = make<ShaderBasedShapeGenerator> ("ShapeTestCircleGenerator");
    auto* shape = test::setTestCircle (*circle, { 0.5f, 0.5f }, 0.25, { 1.0f, 0.0f, 0.0f, 1.0f });
    ASSERT_NE (shape, nullptr);
    auto* own = make<test::ShapeTestRecordingModifier> ("ShapeTestRecordingModifier").release();
    circle->modifiers.append (own, false);

    // Two radii tell a current length from a stale one: the second pass must record about 50.27,
    // where a length left from the first would be about 100.53.
    for (double radius : { 0.25, 0.125 })
    {
        SCOPED_TRACE (radius);
        shape->radius.setValue (radius);
        own->contexts.clear();
        circle->getOutputList ({ 64.0f, 64.0f }, false);
        ASSERT_EQ (own->contexts.size(), 1u);
        EXPECT_NEAR (own->contexts[0].length, 2.0 * pi * 64.0 * radius, 1e-3);
        EXPECT_NEAR (own->contexts[0].overall, 2.0 * pi * 64.0 * radius, 1e-3);
    }
}

TEST_F (PalvoSDKShapeGeneratorTest, NewRenderersStartFromTheirDeclaredValues)
{
    auto atomic = make<ShaderBasedShapeRenderer> ("ShapeTestFillRenderer");
    auto group = make<GroupShapeRenderer> ("GroupShapeRenderer");
    ASSERT_NE (atomic, nullptr);
    ASSERT_NE (group, nullptr);

    // The object model refuses to create this class by name, but in plain C++ it can be
    // constructed.
    ShaderBasedShapeRenderer constructed;  // made in code, not by its class

    for (AtomicShapeRenderer* renderer : { (AtomicShapeRenderer*) atomic.get(), (AtomicShapeRenderer*) &constructed })
    {
        EXPECT_EQ (renderer->blendingMode.getValue(), BlendingMode::normal);
        EXPECT_TRUE (renderer->enableAntiAliasing.getValue());
        EXPECT_EQ (renderer->opacity.getValue(), 1.0);
    }

    EXPECT_FALSE (group->interleaveRenderers.getValue());
    EXPECT_EQ (group->renderers.getNumElements(), 0);

    for (ShapeRenderer* renderer : { (ShapeRenderer*) atomic.get(), (ShapeRenderer*) group.get() })
    {
        auto* placement = dynamic_cast<Parametric2dPlacement*> (renderer->placement.get());
        ASSERT_NE (placement, nullptr);
        // A missing scale fails the comparison instead of being dereferenced.
        EXPECT_EQ (placement->scale.get() != nullptr ? placement->scale->getClassName() : juce::String(), "SizePlacement2dScale");
    }
}

TEST_F (PalvoSDKShapeGeneratorTest, AGroupRendererLetsItsActiveChildrenDrawShapeByShapeOrListByList)
{
    auto shapes = makeGroup ({ { 0.25f, 0.125 }, { 0.75f, 0.125 } });
    auto* list = shapes->getOutputList ({ 64.0f, 64.0f }, false);
    ASSERT_NE (list, nullptr);

    // Declared before the group, so it is destroyed after the group and the children that hold a
    // pointer to it.
    std::vector<test::ShapeTestRecordingRenderer::Call> calls;
    // Shape by shape, the group hands each shape on in the pixels of a target of some size.
    struct SizedGraphicsRenderer : DummyGraphicsRenderer
    {
        glm::ivec2 getTargetResolution() const override     { return { 64, 64 }; }
    } graphicsRenderer;
    auto group = make<GroupShapeRenderer> ("GroupShapeRenderer");
    group->opacity.setValue (0.5);
    group->render (graphicsRenderer, *list, glm::mat4 (1.0f), 1.0);
    EXPECT_TRUE (calls.empty()) << "no child, nothing drawn";

    test::ShapeTestRecordingRenderer* children[3];

    // The reference to the pointer is what fills the array; a plain auto* would leave its entries
    // unset.
    for (auto*& child : children)
    {
        child = make<test::ShapeTestRecordingRenderer> ("ShapeTestRecordingRenderer").release();
        // All children write to the same vector, which is what makes the order of calls across
        // different children visible.
        child->calls = &calls;
        group->renderers.append (child, false);
    }

    // The third child appears in neither expected sequence below, so a call to it in either mode
    // breaks the comparison.
    children[2]->activation.setValue (zek::ActivationState::inactive);
    using Call = std::vector<std::pair<test::ShapeTestRecordingRenderer*, int>>;
    // Turns the records into pairs of renderer and shape count and empties them, so each render is
    // compared on its own. EXPECT_EQ is allowed here, while an ASSERT would not compile in a
    // lambda that returns a value.
    const auto drawn = [&]
    {
        Call result;

        for (auto& c : calls)
        {
            EXPECT_EQ (c.opacity, 0.5) << "the group's opacity reaches its children";
            result.push_back ({ c.renderer, c.numShapes });
        }

        calls.clear();
        return result;
    };

    group->render (graphicsRenderer, *list, glm::mat4 (1.0f), 1.0);
    // With interleaveRenderers off, the shapes are the outer loop: both active children draw the
    // first shape, then both draw the second, giving four calls of one shape each.
    EXPECT_EQ (drawn(), (Call { { children[0], 1 }, { children[1], 1 }, { children[0], 1 }, { children[1], 1 } }));

    // Switched on, the children are the outer loop instead, and each receives the whole list of
    // two shapes in a single call.
    group->interleaveRenderers.setValue (true);
    group->render (graphicsRenderer, *list, glm::mat4 (1.0f), 1.0);
    EXPECT_EQ (drawn(), (Call { { children[0], 2 }, { children[1], 2 } }));
}

} // namespace
} // namespace palvo
