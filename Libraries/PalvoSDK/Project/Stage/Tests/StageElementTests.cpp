// Stage elements stand at PositionOrientation placements with a world matrix the stage writes, and
// a moved placement marks the top-most stage element that owns it, once.

#include "PalvoSDK/Element/ElementVisitor.h"
#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientationSize3dPlacement.h"
#include "PalvoSDK/ProjectServices.h"
#include "PalvoSDK/Project/Stage/Placement3dInvalidator.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

/** A stage element with stage elements of its own. */
class StageTestGroup : public StageElement
{
public:
    StageTestGroup()                                            { elements.setParent (this); }
    zek::OwnedVector<StageElement> elements;
};

class StageTestGroupClass : public zek::CppClassOf<StageTestGroup, StageTestGroupClass>
{
public:
    StageTestGroupClass()
        : CppClassOf ({ "StageElement", false, {}, { ZEK_VARIABLE (StageTestGroup, elements, "OwnedVector(StageElement)", false) } }) {}
};

class PalvoSDKStageElementTest : public elementtest::ElementTest
{
protected:
    ~PalvoSDKStageElementTest() override
    {
        // The installed elements go before their classes do.
        service.dataSpace.clear();
    }

    StageTestGroup* makeGroup (const juce::String& name)     { return make<StageTestGroup> ("StageTestGroup", name); }

    static Placement3d& placementOf (StageElement& element)
    {
        auto* placement = element.placement.get();
        EXPECT_NE (placement, nullptr);
        return *placement;
    }

    /** The stand-in stage: it counts the moved placements it hears of. */
    static bool countMoved (zek::Object&)                       { ++moved(); return true; }
    static int& moved()                                         { static int count = 0; return count; }

    const enginetest::ScopedTestClasses stageClasses { "StageElementTests",
        { zek::registerClass<StageTestGroupClass> ("StageTestGroup") } };
};

TEST_F (PalvoSDKStageElementTest, AStageElementStandsAtAPositionOrientationPlacementAndCountsItsWorldMatrix)
{
    std::unique_ptr<StageTestGroup> group (makeGroup ("Group"));
    ASSERT_NE (group, nullptr);
    EXPECT_EQ (group->placement->getClassName(), "PositionOrientation3dPlacement");
    EXPECT_EQ (getElementKind (group->getClass()), ElementKind::StageElement);
    EXPECT_TRUE (group->worldMatrix.getDeclaration()->isReadOnly());

    const auto before = group->computeChangeCount();
    group->worldMatrix.setMatrix (glm::mat4 (2.0f));
    EXPECT_GT (group->computeChangeCount(), before) << "a new world matrix is a change of the element";

    // Older documents' entries are dropped without a complaint.
    juce::String reported;
    zek::ToStringExecutionContext context (reported);
    auto state = zek::State::readFromText (context, "{renderables=1, displayInVideoTargets=true, label=\"Moved\"}", "StageElementTests");
    zek::ObjectImporter importer (context, state, false);
    EXPECT_TRUE (importer.importObject (*group));
    EXPECT_TRUE (reported.isEmpty()) << reported;
    EXPECT_EQ (group->label.get(), "Moved");
}

TEST_F (PalvoSDKStageElementTest, AMovedPlacementMarksTheTopMostStageElementOnce)
{
    std::unique_ptr<StageTestGroup> group (makeGroup ("Group"));
    auto* child = makeGroup ("Child");
    group->elements.append (child, true);

    Placement3dInvalidator invalidator;
    auto& dirty = invalidator.dirtyStageElements;

    invalidator.markDirty (placementOf (*child));
    ASSERT_EQ (dirty.getNumSelected(), 1);
    EXPECT_EQ (dirty.get (0), child);

    const auto changes = dirty.getNumChanges();
    invalidator.markDirty (placementOf (*child));
    EXPECT_EQ (dirty.getNumSelected(), 1) << "listed once";
    EXPECT_EQ (dirty.getNumChanges(), changes) << "nothing added, nothing told";

    // The group moving takes its child's place; the child moving again adds nothing below it.
    invalidator.markDirty (placementOf (*group));
    ASSERT_EQ (dirty.getNumSelected(), 1);
    EXPECT_EQ (dirty.get (0), group.get());
    invalidator.markDirty (placementOf (*child));
    EXPECT_EQ (dirty.getNumSelected(), 1);

    // A placement outside any stage element marks nothing.
    std::unique_ptr<Placement3d> loose (dynamic_cast<Placement3d*> (zek::findClass ("PositionOrientationSize3dPlacement")->createObject()));
    invalidator.markDirty (*loose);
    EXPECT_EQ (dirty.getNumSelected(), 1);
}

TEST_F (PalvoSDKStageElementTest, ALoadedPlacementThatChangesTellsItsStage)
{
    const zek::ScopedHookReplacement<bool (zek::Object&)> stage { projectservices::placementMoved, &countMoved };
    moved() = 0;

    // Not loaded yet: its changes tell nobody.
    auto* group = makeGroup ("Group");
    auto* placement = dynamic_cast<PositionOrientation3dPlacement*> (group->placement.get());
    ASSERT_NE (placement, nullptr);
    placement->position.setComponents (1.0, 0.0, 0.0);
    EXPECT_EQ (moved(), 0);

    install (group);
    ASSERT_TRUE (placement->isLoaded());
    placement->position.setComponents (2.0, 0.0, 0.0);
    EXPECT_GE (moved(), 1);

    // Outside any pipeline there is no stage whose invalidator could be told.
    EXPECT_EQ (findStageInvalidator (*placement), nullptr);
}

} // namespace
} // namespace palvo
