// The stage selections: which nodes of the stage tree the display and fixture type selections show
// and let the user tick, what lies below each node, and which content maps the targets of a
// StageTargetSelections draw from.

#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Stage/MappingStageElement.h"
#include "PalvoSDK/Project/Stage/StageTargetSelections.h"
#include "PalvoSDK/Project/Stage/Surface.h"
#include "PalvoSDK/Project/Stage/Tests/StageTestSupport.h"
#include "PalvoSDK/Project/Stage/Tests/TestFixtureType.h"
#include "PalvoSDK/Project/Stage/Tests/TestLedScreen.h"

#include <gtest/gtest.h>

#include <thread>

namespace palvo::stagetest
{
namespace
{

// Every test gets its own pipeline and one StageTargetSelections whose two selections hang under
// it. That parent is what lets them find the stage as their root, so it must be set before a test
// uses them and removed before the pipeline goes.
class PalvoSDKStageSelectionTest : public StageTest
{
protected:
    // A failed ASSERT here keeps the test body from running, so the tests use the pipeline without
    // checking it.
    void SetUp() override
    {
        pipeline.reset (makePipeline());
        ASSERT_NE (pipeline, nullptr);

        // The record's owner gives the selections their parent; here the pipeline stands in.
        targets.displays.setParent (pipeline.get());
        targets.fixtureTypes.setParent (pipeline.get());
    }

    // Detaches both selections first: targets is a member and outlives the reset, so its
    // selections would otherwise keep a destroyed parent. Google Test also calls this when SetUp
    // fails.
    void TearDown() override
    {
        targets.displays.setParent (nullptr);
        targets.fixtureTypes.setParent (nullptr);
        pipeline.reset();
    }

    RootStageElement& stage()                       { return pipeline->stage; }

    // Makes a named element and puts it at the end of the group, so the order of the calls is the
    // order of the tree. Returns null, with the group unchanged, if nothing was made; the tests
    // assert on the pointers they go on to use.
    template <class T>
    T* add (GroupStageElement& group, const juce::String& className, const juce::String& name)
    {
        auto* made = makeElement<T> (className, name);

        if (made != nullptr)
            group.elements.append (made, true);

        return made;
    }

    GroupStageElement* addGroup (GroupStageElement& parent, const juce::String& name)
    {
        return add<GroupStageElement> (parent, "GroupStageElement", name);
    }

    /** A new content map of the pipeline, and its root area. */
    std::pair<ContentMap*, ContentArea*> addMap (int width, int height)
    {
        // The pipeline hands back the root area, and the map is that area's parent. On failure
        // both halves of the pair are null, so callers check the map before using either.
        auto* root = pipeline->addContentMap (width, height);
        EXPECT_NE (root, nullptr);
        return { root != nullptr ? dynamic_cast<ContentMap*> (root->getParent()) : nullptr, root };
    }

    // Returns the direct children in order, so a test can compare the whole list at once and
    // notice extra entries as well as absent ones.
    static std::vector<zek::Object*> childrenOf (zek::HierarchicalSelection& selection, zek::Object& node)
    {
        std::vector<zek::Object*> children;
        selection.getChildren (node, children);
        return children;
    }

    // Declared before the pipeline and the targets, so it is built before them and destroyed after
    // them; objects of the test classes are thus gone before it is.
    const enginetest::ScopedTestClasses selectionClasses { "StageRelatedHierarchicalSelectionTests",
        [] { auto rows = test::testFixtureRegistrations(); rows.push_back (test::testLedScreenRegistration()); return rows; }() };

    std::unique_ptr<Pipeline> pipeline;
    StageTargetSelections targets;
};

// Checks the two rules side by side: a group counts by the active surfaces and LED screens below
// it, at any depth shown here, while a display counts by its class alone. Activation is changed
// between the checks to move a group from one answer to the other.
TEST_F (PalvoSDKStageSelectionTest, AGroupIsADisplayNodeOnlyWithAnActiveSurfaceOrLedScreenBelowIt)
{
    auto& displays = targets.displays;
    EXPECT_EQ (displays.getRoot(), &stage());

    auto* screens = addGroup (stage(), "Screens");
    auto* left = add<test::TestLedScreen> (*screens, "TestLedScreen", "Left");
    auto* right = add<test::TestLedScreen> (*screens, "TestLedScreen", "Right");
    auto* mappings = addGroup (stage(), "Mappings");
    auto* mapping = add<MappingStageElement> (*mappings, "MappingStageElement", "Mapping");
    auto* empty = addGroup (stage(), "Empty");
    auto* outer = addGroup (stage(), "Outer");
    auto* inner = addGroup (*outer, "Inner");
    auto* surface = add<Surface> (*inner, "Surface", "Wall");
    auto* piece = add<StagePiece> (stage(), "StagePiece", "Piece");
    ASSERT_TRUE (left && right && mapping && empty && inner && surface && piece);

    // Both screens start inactive, then only the right one is switched back on: one active display
    // is enough for the group.
    left->activation.setValue (zek::ActivationState::inactive);
    right->activation.setValue (zek::ActivationState::inactive);

    EXPECT_FALSE (screens->hasActiveDisplays());
    EXPECT_FALSE (displays.isSelectableItem (*screens)) << "only inactive screens";
    right->activation.setValue (zek::ActivationState::active);
    EXPECT_TRUE (screens->hasActiveDisplays());
    EXPECT_TRUE (displays.isSelectableItem (*screens)) << "one active screen";

    // The group is refused although the mapping element in it is selectable itself, as checked
    // further down.
    EXPECT_FALSE (displays.isSelectableItem (*mappings)) << "a mapping element is no display of a group";
    EXPECT_FALSE (displays.isSelectableItem (*empty));
    EXPECT_TRUE (displays.isSelectableItem (*outer)) << "a surface two groups down";
    EXPECT_TRUE (displays.isSelectableItem (stage()));

    // The surface stays active; switching off a group on the way to it is enough to hide it from
    // the outer group.
    inner->activation.setValue (zek::ActivationState::inactive);
    EXPECT_FALSE (displays.isSelectableItem (*outer)) << "the surface lies in an inactive group";

    // The displays themselves, whatever their state; other stage elements never.
    EXPECT_TRUE (displays.isSelectableItem (*left));
    EXPECT_TRUE (displays.isSelectableItem (*mapping));
    EXPECT_TRUE (displays.isSelectableItem (*surface));
    EXPECT_FALSE (displays.isSelectableItem (*piece));
}

// Unlike the display selection, this one does not look at what a group contains, so a group with
// no bank below it is a node too.
TEST_F (PalvoSDKStageSelectionTest, EveryGroupABankAndItsTypesAreFixtureTypeNodes)
{
    auto& types = targets.fixtureTypes;
    EXPECT_EQ (types.getRoot(), &stage());

    auto* empty = addGroup (stage(), "Empty");
    auto* lights = addGroup (stage(), "Lights");
    auto* bank = add<test::TestFixtureTypeBank> (*lights, pluginClassNames::fixtureTypeBank, "Bank");
    auto* fixture = add<test::TestFixture> (*lights, "TestFixture", "Spot");
    auto* surface = add<Surface> (*lights, "Surface", "Wall");
    ASSERT_TRUE (empty && bank && fixture && surface);
    auto* type = make<test::TestFixtureType> ("TestFixtureType", "Par");
    ASSERT_NE (type, nullptr);
    // The type goes into the bank's own list and not into a group's elements.
    bank->fixtureTypes.append (type, true);

    EXPECT_TRUE (types.isSelectableItem (*empty)) << "even an empty group";
    EXPECT_TRUE (types.isSelectableItem (*lights));
    EXPECT_TRUE (types.isSelectableItem (stage()));
    EXPECT_TRUE (types.isSelectableItem (*bank));
    EXPECT_TRUE (types.isSelectableItem (*type));
    EXPECT_FALSE (types.isSelectableItem (*fixture)) << "a fixture is no fixture type";
    EXPECT_FALSE (types.isSelectableItem (*surface));

    // The display selection shows no bank.
    EXPECT_FALSE (targets.displays.isSelectableItem (*bank));
}

// The object lists are nodes of their own in the tree: a group leads to its elements list, and
// that list leads to the elements. A bank opens in the fixture type selection only.
TEST_F (PalvoSDKStageSelectionTest, AGroupListsItsElementsABankItsTypesAndOtherStageElementsNothing)
{
    auto* group = addGroup (stage(), "Group");
    auto* surface = add<Surface> (*group, "Surface", "Wall");
    auto* bank = add<test::TestFixtureTypeBank> (*group, pluginClassNames::fixtureTypeBank, "Bank");
    ASSERT_TRUE (surface && bank);
    auto* first = make<test::TestFixtureType> ("TestFixtureType", "First");
    auto* second = make<test::TestFixtureType> ("TestFixtureType", "Second");
    ASSERT_TRUE (first && second);
    bank->fixtureTypes.append (first, true);
    bank->fixtureTypes.append (second, true);

    // Both selections must agree on groups and surfaces. The casts give the two entries one
    // pointer type, which a braced list in a loop needs.
    for (zek::HierarchicalSelection* selection : { (zek::HierarchicalSelection*) &targets.displays,
                                                   (zek::HierarchicalSelection*) &targets.fixtureTypes })
    {
        // A group's one child is its elements list (the cameras stay out of the tree).
        EXPECT_EQ (childrenOf (*selection, *group), std::vector<zek::Object*> { &group->elements });
        EXPECT_EQ (childrenOf (*selection, stage()), std::vector<zek::Object*> { &stage().elements });
        EXPECT_EQ (childrenOf (*selection, *surface), std::vector<zek::Object*> {}) << "no way into a stage element";
        // The surface and the bank both appear, in the order they were added: children are not
        // filtered here by what can be ticked.
        EXPECT_EQ (childrenOf (*selection, group->elements), (std::vector<zek::Object*> { surface, bank }));
    }

    EXPECT_EQ (childrenOf (targets.fixtureTypes, *bank), std::vector<zek::Object*> { &bank->fixtureTypes });
    EXPECT_EQ (childrenOf (targets.displays, *bank), std::vector<zek::Object*> {}) << "a bank is a stage element there";

    // Selecting the whole stage gives the displays, and the types through their bank, in order.
    targets.displays.selectAll();
    targets.fixtureTypes.selectAll();
    // The group and the bank were selected along with everything else, but the targets hold only
    // objects of the target class.
    EXPECT_EQ (targets.displays.getSelectedTargets(), std::vector<StageDisplay*> { surface });
    EXPECT_EQ (targets.fixtureTypes.getSelectedTargets(), (std::vector<FixtureType*> { first, second }));
}

// Follows a map from unused to used and back. The selections are made once, before any source is
// set, so each later answer must come from what the targets show or sample at that moment.
TEST_F (PalvoSDKStageSelectionTest, TheContentMapsInUseAreThoseOfTheSampledAreasAndTheShownSources)
{
    auto [mapA, rootA] = addMap (64, 32);
    auto [mapB, rootB] = addMap (32, 32);
    auto [mapC, rootC] = addMap (16, 16);
    ASSERT_TRUE (mapA && mapB && mapC);
    auto* sub = new ContentArea();
    auto* nested = new ContentArea();
    // Gives the chain mapA, rootA, sub, nested, so finding the map from nested means climbing
    // through two areas to the root.
    rootA->areas.append (sub, true);
    sub->areas.append (nested, true);

    auto* group = addGroup (stage(), "Group");
    auto* bank = add<test::TestFixtureTypeBank> (*group, pluginClassNames::fixtureTypeBank, "Bank");
    auto* unsourced = add<Surface> (*group, "Surface", "Unsourced");
    auto* shown = add<Surface> (*group, "Surface", "Shown");
    ASSERT_TRUE (bank && unsourced && shown);
    auto* type = make<test::TestFixtureType> ("TestFixtureType", "Par");
    ASSERT_NE (type, nullptr);
    bank->fixtureTypes.append (type, true);
    targets.displays.selectAll();
    targets.fixtureTypes.selectAll();

    // Starts with an empty set on every call, so a map that is no longer used can't linger from an
    // earlier answer.
    const auto collected = [this]
    {
        std::set<ContentMap*> maps;
        targets.collectContentMaps (maps);
        return maps;
    };

    EXPECT_TRUE (collected().empty()) << "no source, nothing sampled";
    EXPECT_FALSE (targets.usesContentMap (*mapA));

    // A fixture type reading an area nested in a sub-area of A.
    type->sampled = { nested };
    EXPECT_TRUE (targets.usesContentMap (*mapA));
    EXPECT_FALSE (targets.usesContentMap (*mapB));
    EXPECT_EQ (collected(), std::set<ContentMap*> { mapA });

    // A display showing B's root area.
    shown->source.set (rootB, false);
    EXPECT_TRUE (targets.usesContentMap (*mapB));
    EXPECT_FALSE (targets.usesContentMap (*mapC));
    // The fixture type still samples A, so the display's map is added to the set and does not
    // replace it.
    EXPECT_EQ (collected(), (std::set<ContentMap*> { mapA, mapB }));

    // A display showing a whole map draws from that map.
    shown->source.set (mapC, false);
    EXPECT_TRUE (targets.usesContentMap (*mapC));
    EXPECT_EQ (collected(), (std::set<ContentMap*> { mapA, mapC }));

    // Only what is selected counts.
    targets.fixtureTypes.deselect (*type);
    targets.displays.deselect (*shown);
    EXPECT_FALSE (targets.usesContentMap (*mapA));
    EXPECT_FALSE (targets.usesContentMap (*mapC));
    EXPECT_TRUE (collected().empty());
}

// Refresh compares the stage's change count with the last one stored and marks the display leaves
// only when they differ. Without a stage, or on another thread, it can't compare and marks them
// anyway. The leaves are brought up to date before each step that expects a mark, so an old mark
// can't pass for a new one.
TEST_F (PalvoSDKStageSelectionTest, ARefreshMarksTheDisplaysOutOfDateWithoutAStageOrWhenItsCountMoves)
{
    auto* surface = add<Surface> (stage(), "Surface", "Wall");
    ASSERT_NE (surface, nullptr);
    // The starting value before any stage has been seen.
    EXPECT_EQ (targets.lastStageChangeCount, -1);
    targets.displays.selectAll();
    targets.fixtureTypes.selectAll();

    const auto bringUpToDate = [this]
    {
        targets.displays.updateLeavesIfNeeded();
        targets.fixtureTypes.updateLeavesIfNeeded();
        // Makes sure the mark is really gone before the next refresh. The ASSERT leaves only this
        // lambda, not the test.
        ASSERT_FALSE (targets.displays.areLeavesOutOfDate());
    };

    bringUpToDate();
    targets.refresh (nullptr);
    EXPECT_TRUE (targets.displays.areLeavesOutOfDate());
    EXPECT_FALSE (targets.fixtureTypes.areLeavesOutOfDate()) << "only the displays";
    // With no stage there is no count to store, so the starting value stays.
    EXPECT_EQ (targets.lastStageChangeCount, -1);

    // On the rendering service (this thread here) the stage's own change count decides.
    bringUpToDate();
    targets.refresh (&stage());
    EXPECT_TRUE (targets.displays.areLeavesOutOfDate());
    // Kept for the steps below, which never change the stage, so its count stays the same.
    const auto stored = targets.lastStageChangeCount;
    EXPECT_EQ (stored, stage().getChangeCount());

    bringUpToDate();
    targets.refresh (&stage());
    EXPECT_FALSE (targets.displays.areLeavesOutOfDate()) << "the stage did not change";
    EXPECT_EQ (targets.lastStageChangeCount, stored);

    // A count seen before the stage last changed.
    targets.lastStageChangeCount = stored - 1;
    targets.refresh (&stage());
    EXPECT_TRUE (targets.displays.areLeavesOutOfDate()) << "the stage changed since";
    EXPECT_EQ (targets.lastStageChangeCount, stored);

    // Elsewhere the stage is not read, and every refresh counts as a change.
    const auto before = targets.lastStageChangeCount;
    bringUpToDate();
    // Joined at once, so the two threads never use the targets at the same time.
    std::thread ([this] { targets.refresh (&stage()); }).join();
    EXPECT_TRUE (targets.displays.areLeavesOutOfDate());
    // The stored count is raised by one instead of being read from the stage: if it was 7, it is
    // now 8, although the stage itself still reports 7.
    EXPECT_EQ (targets.lastStageChangeCount, before + 1);
}

} // namespace
} // namespace palvo::stagetest
