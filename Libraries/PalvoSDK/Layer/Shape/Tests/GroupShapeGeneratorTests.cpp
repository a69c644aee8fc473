// Shape generators as producers: the output lists of atomic and group generators (placement,
// merges in child order, inactive children, rasterised output), bounding and hit boxes, the outline
// and what makes it dirty, helpers, targets, the canvases of their parts, assigning one generator to
// another and the conversion into a "PathShapeGenerator".

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/Layer/Shape/AtomicShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/GroupShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/MergedShape.h"
#include "PalvoSDK/Layer/Shape/Path2d.h"
#include "PalvoSDK/Layer/Shape/Path2dControlPoint.h"
#include "PalvoSDK/Layer/Shape/Tests/ShapeGeneratorTestClasses.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace palvo
{
namespace
{

/** A rectangle from `minimum` to `maximum` (normalised): its box, and its outline as four points. */
class GroupTestRectangle : public EmptyShape
{
public:
    glm::vec2 minimum { 0.25f, 0.25f }, maximum { 0.75f, 0.75f };

    Box2d computeBoundingBox() const override   { return Box2d::fromCorners (minimum, maximum); }

    void buildPath (Path2d& path) override
    {
        // The corners go round the rectangle, so that joining them in order gives its four sides;
        // minimum comes first and maximum is at index 2, which the conversion test relies on.
        for (auto corner : { minimum, glm::vec2 (maximum.x, minimum.y), maximum, glm::vec2 (minimum.x, maximum.y) })
        {
            auto* point = new Path2dControlPoint();
            point->position.setVec2 (corner, zek::Notify::no);
            path.points.append (point, false);
        }

        // The fourth side comes from this flag and not from a repeated fifth point.
        path.closed.setValue (true, zek::Notify::no);
    }
};

/** "GroupTestRectangleGenerator": an atomic generator of a rectangle, or of none. */
class GroupTestRectangleGenerator : public AtomicShapeGenerator
{
public:
    GroupTestRectangleGenerator()       { rectangle.setParent (this); }

    // Asked anew at each call, so a test can take the shape away by clearing hasShape, a plain
    // member whose change notifies nobody.
    Shape* getShape() override          { return hasShape ? &rectangle : nullptr; }

    GroupTestRectangle rectangle;
    bool hasShape = true;
};

class GroupTestRectangleGeneratorClass : public zek::CppClassOf<GroupTestRectangleGenerator, GroupTestRectangleGeneratorClass>
{ public: GroupTestRectangleGeneratorClass() : CppClassOf ({ "AtomicShapeGenerator", false }) {} };

/** "PathShapeGenerator" as an extension library would give it: a generator of an editable path. */
class GroupTestPathGenerator : public AtomicShapeGenerator
{
public:
    GroupTestPathGenerator()            { path.setParent (this); }
    // No shape is needed: the conversion test reads `path` and the settings, and draws nothing
    // with this generator.
    Shape* getShape() override          { return nullptr; }
    Path2d path;
};

// Not among the fixture's registrations, so that the conversion test can first see what happens
// without the class and then register it for itself.
class GroupTestPathGeneratorClass : public zek::CppClassOf<GroupTestPathGenerator, GroupTestPathGeneratorClass>
{
public:
    GroupTestPathGeneratorClass()
        : CppClassOf ({ "AtomicShapeGenerator", false, {}, { ZEK_VARIABLE (GroupTestPathGenerator, path, "Path2d", false) } }) {}
};

/** A canvas of a fixed resolution that is the canvas of everything below it. */
class GroupTestCanvasHost : public zek::Object, public CanvasProvider, public Canvas
{
public:
    // Width and height differ so that a mix-up of the axes shows: 5 pixels are 0.005 of the width
    // but 0.01 of the height.
    glm::vec2 resolution { 1000.0f, 500.0f };

    // Answers with itself whichever child asks, so a test can recognise the parent canvas by
    // comparing addresses with the host.
    Canvas* getCanvasOfChild (zek::Object&) override    { return this; }
    glm::vec2 getSize() const override                  { return resolution; }
    glm::vec2 getResolution() const override            { return resolution; }
    zek::Object& asObject() override                    { return *this; }
};

/** Records the elements whose helpers it is given and the matrices pushed around them. */
class GroupTestHelpersHost : public HelpersHost
{
public:
    std::vector<zek::Object*> added;
    int depth = 0, deepest = 0;

    // Tests read `added`, which keeps the order of the calls; the vector returned by getHelpers
    // stays empty.
    void addHelper (Element& element) override          { added.push_back (&element); }
    void addHelpersOf (HelpersHost*) override            {}
    void clearHelpers() override                         { added.clear(); }
    const HelpersVector& getHelpers() const override     { return helpers; }
    // The depth is raised before the comparison, so deepest includes the matrix just pushed. A
    // depth of 0 at the end means as many pops as pushes. Clearing the helpers leaves both
    // counters alone.
    void pushModelMatrix (const glm::mat4&) override     { deepest = std::max (deepest, ++depth); }
    void popModelMatrix() override                       { --depth; }

private:
    HelpersVector helpers;
};

class PalvoSDKGroupShapeGeneratorTest : public test::SdkObjectModelTest
{
protected:
    template <class T>
    static std::unique_ptr<T> make (const juce::String& name)     { return test::makeTestObject<T> (name); }

    /** A circle generator of centre (x, 0.5) and radius r, without placement. */
    static ShaderBasedShapeGenerator* makeCircle (float x, double r)
    {
        auto circle = make<ShaderBasedShapeGenerator> ("ShapeTestCircleGenerator");
        test::setTestCircle (*circle, { x, 0.5f }, r, { 1.0f, 0.0f, 0.0f, 1.0f });
        // Without placement the generator's matrix is the identity, so centre and radius are also
        // those in the coordinates of the group around it.
        circle->placement.set (nullptr, false);
        return circle.release();
    }

    static glm::mat4 move (float x, float y)         { return glm::translate (glm::mat4 (1.0f), glm::vec3 (x, y, 0.0f)); }

    /** The shapes list hands out to a consumer that draws. */
    std::vector<Shape*> handOut (ShapeList* list)
    {
        std::vector<Shape*> shapes;

        // The callback answers true for each shape so that the walk is not cut short and merged
        // results can be told from several separate shapes.
        if (list != nullptr)
            list->forEachShape (resolution, glm::mat4 (1.0f), [&shapes] (Shape& shape) { shapes.push_back (&shape); return true; });

        return shapes;
    }

    const glm::vec2 resolution { 64.0f, 64.0f };
    // Being a member of the fixture, the registration is made before a test body runs and outlives
    // the generators that are local to it.
    const enginetest::ScopedTestClasses classes
    {
        "GroupShapeGeneratorTests",
        [] {
            auto rows = test::shapeGeneratorTestRegistrations();
            rows.push_back (zek::registerClass<GroupTestRectangleGeneratorClass> ("GroupTestRectangleGenerator"));
            return rows;
        }()
    };
};

//==============================================================================
TEST_F (PalvoSDKGroupShapeGeneratorTest, AnAtomicGeneratorHandsOutItsShapeUnderItsPlacementStampedWithItsChanges)
{
    auto generator = make<GroupTestRectangleGenerator> ("GroupTestRectangleGenerator");
    ASSERT_NE (generator, nullptr);
    // A new generator comes with a parametric placement; the cast would give null for another
    // kind, and setFromMatrix below needs the object.
    auto* placement = dynamic_cast<Parametric2dPlacement*> (generator->placement.get());
    ASSERT_NE (placement, nullptr);
    placement->setFromMatrix (move (0.25f, 0.0f));

    // This walk has to come before the checks of the matrix and the version, since handing the
    // shape out is what places and stamps it.
    EXPECT_EQ (handOut (generator->getOutputList (resolution, false)), std::vector<Shape*> { &generator->rectangle });
    EXPECT_EQ (generator->rectangle.placement.getMatrix(), ShapeList::getResolutionScaling (resolution) * generator->getPlacementMatrix());
    // The shift of 0.25 times 64 pixels is 16: the matrix in the shape is in pixels, while that of
    // the generator's placement is normalised.
    EXPECT_FLOAT_EQ (generator->rectangle.placement.getMatrix()[3].x, 16.0f);
    EXPECT_EQ (generator->rectangle.getVersion(), generator->getChangeCount());

    // Without shape: nothing, an empty box, no outline.
    generator->hasShape = false;
    EXPECT_TRUE (handOut (generator->getOutputList (resolution, false)).empty());
    EXPECT_TRUE (generator->computeBoundingBox().isEmpty());
    EXPECT_EQ (generator->getOutlineGeometry().getNumVertices(), 0u);
    EXPECT_EQ (generator->edgeLength.getValue(), 0.0);

    // Rasterised: the generator's rendered list over the modified list.
    generator->hasShape = true;
    auto* modifier = make<test::ShapeTestRecordingModifier> ("ShapeTestRecordingModifier").release();
    generator->modifiers.append (modifier, false);
    // With rasterising asked for, the caller gets another list of the generator, whose subList is
    // the list a call without rasterising returns. The modifier is there so that this inner list
    // is the modified one.
    auto* rasterised = generator->getOutputList (resolution, true);
    EXPECT_EQ (rasterised, &generator->getRenderedList());
    EXPECT_EQ (generator->getRenderedList().subList.get(), generator->getOutputList (resolution, false));
}

TEST_F (PalvoSDKGroupShapeGeneratorTest, AGroupOfOneActiveChildHandsOutItsListUnderTheGroupsPlacement)
{
    auto group = make<GroupShapeGenerator> ("GroupShapeGenerator");
    auto* circle = makeCircle (0.5f, 0.25);
    circle->merger.setValue (SdfMerger::subtract);    // the first child's merger plays no role
    group->shapes.append (circle, false);
    dynamic_cast<Parametric2dPlacement*> (group->placement.get())->setFromMatrix (move (0.125f, 0.0f));

    auto* list = dynamic_cast<PlacedShapeList*> (group->getOutputList (resolution, false));
    ASSERT_NE (list, nullptr);
    // The group wraps the child's own list instead of copying its shapes, so the same Shape object
    // comes out at the end, with the group's placement added.
    EXPECT_EQ (list->subList.get(), circle->getOutputList (resolution, false));
    EXPECT_EQ (list->placement.getMatrix(), group->getPlacementMatrix());
    EXPECT_EQ (handOut (list), std::vector<Shape*> { circle->getShape() });
    // The group's shift of 0.125 times 64 is 8. The circle's centre at 0.5 is no part of this
    // matrix, as it belongs to the shape and not to a placement.
    EXPECT_FLOAT_EQ (circle->getShape()->placement.getMatrix()[3].x, 8.0f);
    // The radius 0.25 is 16 pixels at this resolution, and the edge length is the circumference in
    // pixels.
    EXPECT_NEAR (group->edgeLength.getValue(), 2.0 * juce::MathConstants<double>::pi * 16.0, 1e-3);

    // An inactive only child: nothing at all.
    circle->activation.setValue (zek::ActivationState::inactive);
    // The list is fetched again after the change. It still exists, with an empty subList, so a
    // consumer need not treat a group without active children as a failure.
    list = dynamic_cast<PlacedShapeList*> (group->getOutputList (resolution, false));
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->subList.get(), nullptr);
    EXPECT_TRUE (handOut (list).empty());
    EXPECT_EQ (group->edgeLength.getValue(), 0.0);
}

TEST_F (PalvoSDKGroupShapeGeneratorTest, AGroupMergesEachFurtherChildIntoWhatCameBeforeByThatChildsMergerAndOpacity)
{
    auto group = make<GroupShapeGenerator> ("GroupShapeGenerator");
    ShaderBasedShapeGenerator* children[] = { makeCircle (0.25f, 0.125), makeCircle (0.5f, 0.125), makeCircle (0.75f, 0.125) };

    for (auto* child : children)
    {
        // With this off, the merge comes out as a MergedShape whose existingShape and addedShape
        // can be followed below.
        child->rasterizeMergedShape.setValue (false);
        group->shapes.append (child, false);
    }

    children[1]->merger.setValue (SdfMerger::subtract);
    children[1]->mergeOpacity.setValue (0.5);
    children[2]->merger.setValue (SdfMerger::intersect);
    children[2]->mergeOpacity.setValue (0.75);

    const auto shapes = handOut (group->getOutputList (resolution, false));
    // The merge is kept in the child that is merged in, not in the group: the second child's list
    // holds first with second, and the third child's list holds that result with third.
    auto& last = children[2]->getMergedList().getMergedShape (MergedShapeList::Slot::b);
    auto& middle = children[1]->getMergedList().getMergedShape (MergedShapeList::Slot::b);
    // One shape comes out for three children. It reads from the inside out: second is subtracted
    // from first at 0.5, then that result is intersected with third at 0.75.
    ASSERT_EQ (shapes, std::vector<Shape*> { &last });
    EXPECT_EQ (last.existingShape.get(), &middle);
    EXPECT_EQ (last.addedShape.get(), children[2]->getShape());
    EXPECT_EQ (last.options.merger.getValue(), SdfMerger::intersect);
    EXPECT_DOUBLE_EQ (last.options.mergeOpacity.getValue(), 0.75);
    EXPECT_EQ (middle.existingShape.get(), children[0]->getShape());
    EXPECT_EQ (middle.addedShape.get(), children[1]->getShape());
    EXPECT_EQ (middle.options.merger.getValue(), SdfMerger::subtract);
    EXPECT_DOUBLE_EQ (middle.options.mergeOpacity.getValue(), 0.5);

    // The middle child inactive: the last one merges straight into the first.
    children[1]->activation.setValue (zek::ActivationState::inactive);
    // The same merged shape is handed out as before; what changes is its existingShape, which now
    // skips the inactive child and points to the first one.
    EXPECT_EQ (handOut (group->getOutputList (resolution, false)), std::vector<Shape*> { &last });
    EXPECT_EQ (last.existingShape.get(), children[0]->getShape());
    EXPECT_EQ (group->getOutputList (resolution, false)->getNumShapes(), 1);
}

TEST_F (PalvoSDKGroupShapeGeneratorTest, AnInactiveChildAddsNoBoxOutlineNorHelpers)
{
    auto group = make<GroupShapeGenerator> ("GroupShapeGenerator");
    auto* left = make<GroupTestRectangleGenerator> ("GroupTestRectangleGenerator").release();
    auto* right = make<GroupTestRectangleGenerator> ("GroupTestRectangleGenerator").release();
    // The left rectangle stays at 0.25 to 0.75 without placement, and the right one is moved by a
    // full width to 1.25 to 1.75, so the two boxes do not overlap and each one's part in the
    // result shows.
    left->placement.set (nullptr, false);
    dynamic_cast<Parametric2dPlacement*> (right->placement.get())->setFromMatrix (move (1.0f, 0.0f));
    group->shapes.append (left, false);
    group->shapes.append (right, false);
    auto* modifier = make<test::ShapeTestRecordingModifier> ("ShapeTestRecordingModifier").release();
    right->modifiers.append (modifier, false);

    // The box is the union of both children: its left end 0.25 comes from the left child, its
    // right end 0.75 + 1.0 = 1.75 from the right one.
    auto box = group->computeBoundingBox();
    EXPECT_FLOAT_EQ (box.minimum.x, 0.25f);
    EXPECT_FLOAT_EQ (box.maximum.x, 1.75f) << "the right child's box through its placement";
    // Each closed rectangle gives its 4 corners and the first one again, 5 vertices, so two make
    // 10 and the left one alone makes 5 further down.
    EXPECT_EQ (group->getOutlineGeometry().getNumVertices(), 10u) << "both closed rectangles";

    GroupTestHelpersHost host;
    group->registerHelpers (host);
    // The order is part of the check: the group itself, then its children in order, with a
    // modifier after the generator that owns it.
    EXPECT_EQ (host.added, (std::vector<zek::Object*> { group.get(), left, right, modifier }));
    EXPECT_EQ (host.depth, 0) << "every matrix pushed is popped";
    EXPECT_EQ (host.deepest, 2) << "the group's placement, then the right child's";

    right->activation.setValue (zek::ActivationState::inactive);
    box = group->computeBoundingBox();
    EXPECT_FLOAT_EQ (box.maximum.x, 0.75f);
    group->joiner.enabled.setValue (true);  // a group's own parameter: the outline is rebuilt
    EXPECT_EQ (group->getOutlineGeometry().getNumVertices(), 5u);
    host.clearHelpers();
    group->registerHelpers (host);
    // The modifier is still active itself but is gone from the list, because its inactive owner is
    // skipped as a whole.
    EXPECT_EQ (host.added, (std::vector<zek::Object*> { group.get(), left }));
    EXPECT_EQ (handOut (group->getOutputList (resolution, false)), std::vector<Shape*> { &left->rectangle });

    // Targets reach every modifier and child, active or not.
    group->setTargetElement (right);
    EXPECT_EQ (modifier->getTargetElement(), right);
}

TEST_F (PalvoSDKGroupShapeGeneratorTest, TheHitBoxIsAtLeastFivePixelsOfTheParentCanvas)
{
    // Declared before the generator, so the host is still alive while it is the generator's
    // parent.
    GroupTestCanvasHost host;
    auto generator = make<GroupTestRectangleGenerator> ("GroupTestRectangleGenerator");
    generator->setParent (&host);
    generator->placement.set (nullptr, false);
    // An empty rectangle at one point would be impossible to hit without the minimum size.
    generator->rectangle.minimum = generator->rectangle.maximum = { 0.3f, 0.4f };   // no size at all

    auto box = generator->getHitBox();
    // Around x = 0.3 the box runs from 0.2975 to 0.3025: half of the 0.005 goes to each side, so
    // the two ends still add up to 0.6.
    EXPECT_NEAR (box.maximum.x - box.minimum.x, 0.005f, 1e-6f) << "5 of 1000 pixels";
    EXPECT_NEAR (box.maximum.y - box.minimum.y, 0.01f, 1e-6f) << "5 of 500 pixels";
    EXPECT_NEAR (box.minimum.x + box.maximum.x, 0.6f, 1e-6f) << "widened on both sides";

    // A box wider than 5 pixels stays as it is, through the placement.
    generator->rectangle.minimum = { 0.0f, 0.0f };
    // Half of the canvas is 500 by 250 pixels, well above the minimum, so only the shift of 0.25
    // shows: 0 to 0.5 becomes 0.25 to 0.75.
    generator->rectangle.maximum = { 0.5f, 0.5f };
    generator->placement.set (make<Parametric2dPlacement> ("Parametric2dPlacement").release(), false);
    generator->placement->setFromMatrix (move (0.25f, 0.0f));
    box = generator->getHitBox();
    EXPECT_FLOAT_EQ (box.minimum.x, 0.25f);
    EXPECT_FLOAT_EQ (box.maximum.x, 0.75f);

    // Hits: the ray's first point in the generator's own coordinates, bounds included.
    glm::vec3 hit {};
    // The ray meets the plane at (0.75, 0.5). Taking off the placement's shift of 0.25 gives (0.5,
    // 0.5), exactly the rectangle's far corner, which counts as a hit.
    EXPECT_TRUE (generator->rayHitTest (FloatSegment3d ({ 0.75f, 0.5f, 3.0f }, { 0.0f, 0.0f, -3.0f }), hit));
    EXPECT_FLOAT_EQ (hit.x, 0.5f);
    EXPECT_FLOAT_EQ (hit.y, 0.5f);
    EXPECT_EQ (hit.z, 0.0f);
    // Here x is 0.1 - 0.25 = -0.15 in the generator's coordinates, left of the rectangle, so the
    // ray misses.
    EXPECT_FALSE (generator->rayHitTest (FloatSegment3d ({ 0.1f, 0.25f, 0.0f }, { 0.1f, 0.25f, -1.0f }), hit));
    EXPECT_TRUE (generator->hasBoundingBox());

    generator->setParent (nullptr);
}

TEST_F (PalvoSDKGroupShapeGeneratorTest, OnlyParametersOfTheKindsDirtyTheOutline)
{
    auto group = make<GroupShapeGenerator> ("GroupShapeGenerator");
    auto* rectangle = make<GroupTestRectangleGenerator> ("GroupTestRectangleGenerator").release();
    group->shapes.append (rectangle, false);
    EXPECT_TRUE (group->isOutlineDirty()) << "a new generator";
    // Called for its effect: building the outline is what clears the dirty state that the checks
    // below start from.
    group->getOutlineGeometry();
    EXPECT_FALSE (group->isOutlineDirty());

    // These three concern how a generator is merged into its group and leave its own outline
    // unchanged, so they must not force a rebuild.
    group->mergeOpacity.setValue (0.5);
    group->merger.setValue (SdfMerger::add);
    group->rasterizeMergedShape.setValue (false);
    EXPECT_FALSE (group->isOutlineDirty()) << "variables every generator declares";

    group->rasterizeShapes.setValue (true);
    EXPECT_TRUE (group->isOutlineDirty()) << "a variable the group declares";
}

TEST_F (PalvoSDKGroupShapeGeneratorTest, MergerAndOpacityAreShownInGroupsAndEditableAfterTheFirstChild)
{
    auto group = make<GroupShapeGenerator> ("GroupShapeGenerator");
    auto* first = makeCircle (0.25f, 0.1);
    auto* second = makeCircle (0.75f, 0.1);
    // The visibility and editability queries need a declarator; this test looks at their answers
    // and not at the dependencies.
    zek::IgnoreVariableDependenciesDeclarator ignore;

    // The group has no parent here, so nothing exists that it could be merged into.
    EXPECT_FALSE (group->isVariableVisible (group->merger, ignore)) << "outside a group";
    EXPECT_FALSE (group->isVariableVisible (group->mergeOpacity, ignore));

    group->shapes.append (first, false);
    group->shapes.append (second, false);
    EXPECT_TRUE (second->isVariableVisible (second->merger, ignore));
    EXPECT_FALSE (first->isVariableEditable (first->merger, ignore)) << "the first child's merger is never used";
    EXPECT_TRUE (second->isVariableEditable (second->merger, ignore));

    // The second child still has the merger of a new generator. Setting it to add below unlocks
    // both variables, which shows that the merger decides and not the position alone.
    EXPECT_FALSE (second->isVariableEditable (second->mergeOpacity, ignore)) << "passThrough";
    EXPECT_FALSE (second->isVariableEditable (second->rasterizeMergedShape, ignore));
    second->merger.setValue (SdfMerger::add);
    EXPECT_TRUE (second->isVariableEditable (second->mergeOpacity, ignore));
    EXPECT_TRUE (second->isVariableEditable (second->rasterizeMergedShape, ignore));
}

TEST_F (PalvoSDKGroupShapeGeneratorTest, PartsOfAGeneratorGetTheirCanvases)
{
    GroupTestCanvasHost host;
    auto group = make<GroupShapeGenerator> ("GroupShapeGenerator");
    group->setParent (&host);
    auto* rectangle = make<GroupTestRectangleGenerator> ("GroupTestRectangleGenerator").release();
    group->shapes.append (rectangle, false);

    // The answer depends on which part is passed in: host means the part lies in the surrounding
    // canvas, the group itself means that it works in the generator's own coordinates.
    EXPECT_EQ (group->getCanvasOfChild (group->placement), &host) << "the placement lies in the parent's canvas";
    EXPECT_EQ (group->getCanvasOfChild (group->modifiers), group.get()) << "the modifiers in the generator's own";
    EXPECT_EQ (group->getSecondCanvasOfChild (group->modifiers), group.get());
    EXPECT_EQ (group->getCanvasOfChild (group->shapes), &host) << "the children in the group's parent canvas";
    // The child finds the host through its parent group, so nesting a generator does not change
    // the canvas it is measured against.
    EXPECT_EQ (&getElementCanvas (*rectangle), &host);

    // The second canvas of the placement is neither the host nor the group: it pairs the host's
    // resolution with the bounds of the generator's own box.
    auto* reference = group->getSecondCanvasOfChild (group->placement);
    ASSERT_NE (reference, nullptr);
    EXPECT_EQ (reference->getResolution(), host.resolution);
    EXPECT_EQ (reference->getBounds(), group->computeBoundingBox()) << "the generator's own box";

    group->setParent (nullptr);
}

TEST_F (PalvoSDKGroupShapeGeneratorTest, AssigningAGeneratorTakesItsSettingsOrMakesItAChild)
{
    auto circle = std::unique_ptr<ShaderBasedShapeGenerator> (makeCircle (0.5f, 0.25));
    // makeCircle took the placement away, so a new one is given here for the copy to have
    // something to take over.
    circle->placement.set (make<Parametric2dPlacement> ("Parametric2dPlacement").release(), false);
    circle->placement->setFromMatrix (move (0.5f, 0.0f));
    circle->merger.setValue (SdfMerger::exclude);
    circle->mergeOpacity.setValue (0.25);
    circle->modifiers.append (make<test::ShapeTestRecordingModifier> ("ShapeTestRecordingModifier").release(), false);

    // An atomic generator takes the settings (deep copies) of any generator.
    auto rectangle = make<GroupTestRectangleGenerator> ("GroupTestRectangleGenerator");
    auto group = make<GroupShapeGenerator> ("GroupShapeGenerator");
    EXPECT_TRUE (rectangle->canAssignFrom (*group));
    ASSERT_TRUE (rectangle->assignFrom (*circle));
    EXPECT_EQ (rectangle->merger.getValue(), SdfMerger::exclude);
    EXPECT_DOUBLE_EQ (rectangle->mergeOpacity.getValue(), 0.25);
    ASSERT_NE (rectangle->placement.get(), nullptr);
    // Another object with an equal matrix: the copy can be edited without moving the circle. The
    // modifiers are checked in the same way below, by type and by address.
    EXPECT_NE (rectangle->placement.get(), circle->placement.get());
    EXPECT_EQ (rectangle->getPlacementMatrix(), circle->getPlacementMatrix());
    ASSERT_EQ (rectangle->modifiers.getNumElements(), 1);
    EXPECT_NE (dynamic_cast<test::ShapeTestRecordingModifier*> (rectangle->modifiers.getElement (0)), nullptr);
    EXPECT_NE (rectangle->modifiers.getElement (0), circle->modifiers.getElement (0));

    // A copy that cleared the target first would leave 0 modifiers here, and one that appended
    // without clearing would leave 2.
    circle->copySettingsTo (*circle);   // onto itself: nothing
    EXPECT_EQ (circle->modifiers.getNumElements(), 1);

    // A group takes no group, and makes any other generator its last child, with its modifiers.
    EXPECT_FALSE (group->canAssignFrom (*make<GroupShapeGenerator> ("GroupShapeGenerator")));
    EXPECT_TRUE (group->canAssignFrom (*circle));
    // Released before the assignment because the group takes over this very object as its child;
    // the unique_ptr would otherwise delete it a second time.
    auto* taken = circle.release();
    ASSERT_TRUE (group->assignFrom (*taken));
    ASSERT_EQ (group->shapes.getNumElements(), 1);
    EXPECT_EQ (group->shapes.getElement (0), taken);
    // The modifier has moved up to the group instead of being copied, so it is applied once and
    // not at both levels.
    EXPECT_EQ (taken->modifiers.getNumElements(), 0);
    EXPECT_EQ (group->modifiers.getNumElements(), 1);
}

TEST_F (PalvoSDKGroupShapeGeneratorTest, AnAtomicGeneratorConvertsIntoAPathGeneratorOfItsOutline)
{
    auto rectangle = make<GroupTestRectangleGenerator> ("GroupTestRectangleGenerator");
    rectangle->mergeOpacity.setValue (0.5);
    // The result is wrapped in a unique_ptr because the caller owns it: should the conversion
    // return a generator after all, the check fails without leaking it. A group gives null as
    // well.
    EXPECT_EQ (std::unique_ptr<ShapeGenerator> (rectangle->convertToPathGenerator()), nullptr) << "without the class";
    EXPECT_EQ (std::unique_ptr<ShapeGenerator> (make<GroupShapeGenerator> ("GroupShapeGenerator")->convertToPathGenerator()), nullptr);

    // Declared before `converted`, so the class is still registered when the converted generator
    // is destroyed at the end of the test.
    const enginetest::ScopedTestClasses pathClass ("GroupShapeGeneratorPathTests",
                                                   { zek::registerClass<GroupTestPathGeneratorClass> (pluginClassNames::pathShapeGenerator) });
    std::unique_ptr<ShapeGenerator> converted (rectangle->convertToPathGenerator());
    auto* path = dynamic_cast<GroupTestPathGenerator*> (converted.get());
    ASSERT_NE (path, nullptr);
    EXPECT_EQ (path->getClassName(), "PathShapeGenerator");
    ASSERT_EQ (path->path.points.getNumElements(), 4);
    // The points keep the order in which buildPath added them, so index 2 is the maximum corner;
    // the count of 4 shows that the closing side adds no point.
    EXPECT_EQ (path->path.points.getTypedElement (2)->position.toVec2(), glm::vec2 (0.75f, 0.75f));
    EXPECT_TRUE (path->path.closed.getValue());
    EXPECT_DOUBLE_EQ (path->mergeOpacity.getValue(), 0.5) << "the settings come along";
    EXPECT_NE (path->placement.get(), nullptr);
}

} // namespace
} // namespace palvo
