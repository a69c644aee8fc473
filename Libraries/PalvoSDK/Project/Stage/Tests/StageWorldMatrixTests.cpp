// World matrices down the stage: parent × placement from the root, computed when the stage loads
// and, for moved placements, once per frame for the top-most moved subtrees only.

#include "PalvoSDK/Project/Stage/Surface.h"
#include "PalvoSDK/Project/Stage/Tests/StageTestSupport.h"

namespace palvo::stagetest
{
namespace
{

class PalvoSDKStageWorldMatrixTest : public StageTest {};

const glm::vec3 quarterTurn { 0.0f, glm::half_pi<float>(), 0.0f };

TEST_F (PalvoSDKStageWorldMatrixTest, EachWorldMatrixIsItsParentsTimesItsPlacementFromTheRootDown)
{
    auto* pipeline = makePipeline();
    auto& stage = pipeline->stage;

    // A group G turned and moved, holding a surface T, a piece without a placement, and a deeper group.
    auto* group = makeGroup ("G");
    place (*group, { 1.0f, 2.0f, 0.0f }, quarterTurn);
    auto* surface = makeElement<Surface> ("Surface", "T");
    place (*surface, { 0.0f, 0.0f, -3.0f }, { 0.3f, 0.0f, 0.0f });
    auto* bare = makePiece ("Bare");
    bare->placement.set (nullptr, true);
    auto* inner = makeGroup ("Inner");
    place (*inner, { 0.0f, 5.0f, 0.0f });
    auto* deep = makePiece ("Deep");
    place (*deep, { 1.0f, 0.0f, 0.0f });
    inner->elements.append (deep, true);

    for (auto* child : std::initializer_list<StageElement*> { surface, bare, inner })
        group->elements.append (child, true);

    stage.elements.append (group, true);
    EXPECT_TRUE (near (worldOf (*surface), glm::mat4 (1.0f))) << "nothing is computed before the stage loads";

    // Loading the stage computes every world matrix.
    install (pipeline);
    ASSERT_TRUE (stage.isLoaded());

    const auto G = placementOf (*group), T = placementOf (*surface);
    EXPECT_EQ (stage.placement.get(), nullptr);
    EXPECT_TRUE (near (worldOf (stage), glm::mat4 (1.0f))) << text (worldOf (stage));
    EXPECT_TRUE (near (worldOf (*group), G));
    EXPECT_TRUE (near (worldOf (*surface), G * T)) << text (worldOf (*surface));
    EXPECT_FALSE (near (G * T, T * G)) << "the fixture tells the order of the product";
    EXPECT_TRUE (near (worldOf (*bare), G)) << "no placement: the parent's matrix";
    EXPECT_TRUE (near (worldOf (*deep), G * placementOf (*inner) * placementOf (*deep)));

    // The deep piece's origin, worked by hand: (1, 0, 0) up 5, turned a quarter about Y to (0, 5, -1),
    // then moved by (1, 2, 0).
    const auto origin = worldOf (*deep) * glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_NEAR (origin.x, 1.0f, 1e-5f);
    EXPECT_NEAR (origin.y, 7.0f, 1e-5f);
    EXPECT_NEAR (origin.z, -1.0f, 1e-5f);

    // An element added to a group of the loaded stage gets its matrix at once.
    auto* late = makePiece ("Late");
    place (*late, { 0.0f, 0.0f, 4.0f });
    inner->elements.append (late, true);
    EXPECT_TRUE (near (worldOf (*late), G * placementOf (*inner) * placementOf (*late)));
}

TEST_F (PalvoSDKStageWorldMatrixTest, EditsBeforeTheStageLoadsWaitForItsLoadAndMovesWaitForTheNextFrame)
{
    auto* pipeline = makePipeline();
    auto& stage = pipeline->stage;
    auto* group = makeGroup ("G");
    auto* piece = makePiece ("P");
    group->elements.append (piece, true);
    stage.elements.append (group, true);

    // Not loaded: no stage is told, nothing moves.
    place (*group, { 3.0f, 0.0f, 0.0f });
    EXPECT_EQ (findStageInvalidator (*group->placement.get()), nullptr);
    EXPECT_TRUE (stage.invalidator.dirtyStageElements.isEmpty());
    EXPECT_TRUE (near (worldOf (*piece), glm::mat4 (1.0f)));

    install (pipeline);
    EXPECT_EQ (findStage (*piece), &stage);
    EXPECT_EQ (findStageInvalidator (*group->placement.get()), &stage.invalidator);
    EXPECT_TRUE (near (worldOf (*piece), placementOf (*group) * placementOf (*piece)));

    // A move is recorded at once and applied at the start of the root's next update.
    const auto childCount = piece->computeChangeCount();
    place (*group, { 0.0f, 0.0f, 2.0f }, quarterTurn);
    ASSERT_EQ (stage.invalidator.dirtyStageElements.getNumSelected(), 1);
    EXPECT_EQ (stage.invalidator.dirtyStageElements.get (0), group);
    EXPECT_FALSE (near (worldOf (*piece), placementOf (*group) * placementOf (*piece)));

    runFrame();
    EXPECT_TRUE (stage.invalidator.dirtyStageElements.isEmpty());
    EXPECT_TRUE (near (worldOf (*group), placementOf (*group)));
    EXPECT_TRUE (near (worldOf (*piece), placementOf (*group) * placementOf (*piece)));
    EXPECT_GT (piece->computeChangeCount(), childCount) << "its placement did not change, its world matrix did";

    // An element deleted after it was marked is skipped.
    place (*piece, { 0.0f, 1.0f, 0.0f });
    ASSERT_EQ (stage.invalidator.dirtyStageElements.getNumSelected(), 1);
    group->elements.removeAt (0, true);
    stage.invalidator.flush();
    EXPECT_TRUE (stage.invalidator.dirtyStageElements.isEmpty());
}

TEST_F (PalvoSDKStageWorldMatrixTest, AMoveInsideOneSubtreeRecomputesThatSubtreeOnly)
{
    auto* pipeline = makePipeline();
    auto& stage = pipeline->stage;
    GroupStageElement* groups[2] {};

    for (auto*& group : groups)
    {
        group = makeGroup ("G");
        stage.elements.append (group, true);

        for (int i = 0; i < 100; ++i)
        {
            auto* piece = makePiece ("P" + juce::String (i));
            place (*piece, { (float) i, 0.0f, 0.0f });
            group->elements.append (piece, true);
        }
    }

    install (pipeline);

    auto countsOf = [] (GroupStageElement& group)
    {
        std::vector<juce::int64> counts;

        for (int i = 0; i < group.elements.getNumElements(); ++i)
            counts.push_back (group.elements.getTypedElement (i)->worldMatrix.getNumChanges());

        return counts;
    };

    // A matrix written by hand in the other subtree lasts until a run reaches it: none should.
    auto& untouched = *groups[1]->elements.getTypedElement (3);
    const glm::mat4 written (2.0f);
    untouched.worldMatrix.setMatrix (written);

    const auto before = countsOf (*groups[1]);
    const auto movedBefore = countsOf (*groups[0]);

    // Several edits in the first subtree in one frame: its group's move covers its children's.
    place (*groups[0]->elements.getTypedElement (7), { 0.0f, 9.0f, 0.0f });
    place (*groups[0], { 0.0f, -1.0f, 0.0f });
    place (*groups[0]->elements.getTypedElement (50), { 0.0f, 0.0f, 9.0f });
    ASSERT_EQ (stage.invalidator.dirtyStageElements.getNumSelected(), 1);
    EXPECT_EQ (stage.invalidator.dirtyStageElements.get (0), groups[0]);

    runFrame();
    EXPECT_EQ (countsOf (*groups[1]), before) << "the other subtree is not rewritten";
    EXPECT_TRUE (near (worldOf (untouched), written)) << "nor walked";

    const auto movedAfter = countsOf (*groups[0]);

    for (size_t i = 0; i < movedAfter.size(); ++i)
    {
        auto& piece = *groups[0]->elements.getTypedElement ((int) i);
        ASSERT_GT (movedAfter[i], movedBefore[i]) << i;
        ASSERT_TRUE (near (worldOf (piece), placementOf (*groups[0]) * placementOf (piece))) << i;
    }

    // A frame without moves writes nothing.
    runFrame();
    EXPECT_EQ (countsOf (*groups[0]), movedAfter);
}

TEST_F (PalvoSDKStageWorldMatrixTest, AnInactiveChildKeepsItsMatrixWhenItsGroupMoves)
{
    auto* pipeline = makePipeline();
    auto& stage = pipeline->stage;
    auto* group = makeGroup ("G");
    auto* active = makePiece ("On");
    auto* inactive = makePiece ("Off");
    group->elements.append (active, true);
    group->elements.append (inactive, true);
    stage.elements.append (group, true);
    install (pipeline);

    const auto kept = worldOf (*inactive);
    inactive->activation.setValue (zek::ActivationState::inactive);
    place (*group, { 0.0f, 4.0f, 0.0f });
    runFrame();

    EXPECT_TRUE (near (worldOf (*active), placementOf (*group) * placementOf (*active)));
    EXPECT_TRUE (near (worldOf (*inactive), kept)) << text (worldOf (*inactive));
}

} // namespace
} // namespace palvo::stagetest
