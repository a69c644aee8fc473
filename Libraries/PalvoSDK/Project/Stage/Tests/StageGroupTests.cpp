// Stage groups and the root: the layouts of older documents, the canvas of their cameras, their
// bounds, the stage view's drawing and helpers, and the flags that keep work out of a subtree.

#include "PalvoSDK/Layer/Geometry/AffineCamera.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Project/Stage/Tests/StageTestSupport.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <cfloat>

namespace palvo::stagetest
{
namespace
{

// Exercises GroupStageElement through text import, canvas lookup, bounds, stage drawing and frame
// updates. The two helpers load a text state into an object and flatten an element vector into one
// string, so that a test can compare order, labels and classes in a single expectation. Most
// groups stand alone in a unique_ptr; those that need rendering parameters or frames are put on
// the stage of an installed pipeline. The drawing tests read two logs, the renderer's calls and
// pieceCalls(), which collects the calls of all pieces, and clear them between steps because both
// accumulate.
class PalvoSDKStageGroupTest : public StageTest
{
protected:
    /** Loads text into object; what the load reported goes to reported. */
    static bool loadText (zek::Object& object, const juce::String& text, juce::String& reported)
    {
        // The parse and the import share this context, so an empty reported string afterwards
        // means that neither of them complained.
        zek::ToStringExecutionContext context (reported);
        auto state = zek::State::readFromText (context, text, "StageGroupTests");
        zek::ObjectImporter importer (context, state, false);
        // False does not mean that nothing was loaded: what could be read stays in the object, and
        // one of the cases below relies on that.
        return importer.importObject (object);
    }

    // Writes "label:class" for each element in vector order, for example "A:StagePiece,
    // B:StagePiece"; an empty vector gives an empty string. Objects that are not Elements are
    // skipped, so the text can list fewer entries than the vector holds.
    static juce::String labelsOf (const zek::ObjectOwnedVector& vector)
    {
        juce::StringArray labels;

        for (int i = 0; i < vector.getNumElements(); ++i)
            if (auto* element = dynamic_cast<Element*> (vector.getElement (i)))
                labels.add (element->label.get() + ":" + element->getClassName());

        return labels.joinIntoString (", ");
    }
};

TEST_F (PalvoSDKStageGroupTest, AnOlderGroupMergesItsStageElementsAndNodesAndMovesItsCamerasOut)
{
    struct Case
    {
        const char* name;
        const char* text;
        // The expected result of the import. When it is false the reported messages are not
        // checked, but both lists still are.
        bool loads;
        // Compared with labelsOf() as a whole, so the order of the elements counts as much as
        // their labels and classes.
        const char* elements;
        const char* cameras;
    };

    // A text without a version number takes the conversion path, while "#1" marks the current
    // version. The third row is used again after the loop as cases[2], so a row inserted before it
    // means changing that index.
    const Case cases[] =
    {
        { "stage elements, then the nodes as groups",
          "'GroupStageElement {stageElements = {=> 'StagePiece {label = \"A\"}, => 'StagePiece {label = \"B\"}},"
          " nodes = {=> 'StageNode {label = \"N\"}}}",
          true, "A:StagePiece, B:StagePiece, N:GroupStageElement", "" },
        { "nodes only, whatever class they were saved as",
          "'GroupStageElement {nodes = {=> 'StagePiece {label = \"N\"}}}",
          true, "N:GroupStageElement", "" },
        { "cameras among the elements, in either class name, a stored cameras list dropped",
          "'GroupStageElement {elements = {=> 'StagePiece {label = \"A\"}, => 'Camera @5a {label = \"C1\"},"
          " => 'StagePiece {label = \"B\"}, => 'AffineCamera @5b {label = \"C2\"}},"
          " cameras = {=> 'AffineCamera {label = \"Stored\"}}}",
          true, "A:StagePiece, B:StagePiece", "C1:AffineCamera, C2:AffineCamera" },
        { "a camera that does not load fails the group, the rest still loads",
          "'GroupStageElement {elements = {=> 'AffineCamera @5c {label = \"Bad\", placement = => 'NoSuchPlacement {}},"
          " => 'StagePiece {label = \"A\"}}}",
          false, "A:StagePiece", "Bad:AffineCamera" },
        { "the current version is read as it stands",
          "'GroupStageElement #1 {elements = {=> 'StagePiece {label = \"A\"}}, cameras = {=> 'AffineCamera {label = \"C\"}}}",
          true, "A:StagePiece", "C:AffineCamera" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each row gets a fresh group, so nothing loaded by an earlier row can turn up in its
        // lists.
        std::unique_ptr<GroupStageElement> group (makeGroup ({}));
        juce::String reported;
        // An expectation rather than an assertion: the row that fails to load must go on to the
        // list checks below.
        EXPECT_EQ (loadText (*group, c.text, reported), c.loads) << reported;
        EXPECT_EQ (labelsOf (group->elements), c.elements);
        EXPECT_EQ (labelsOf (group->cameras), c.cameras);

        if (c.loads)
            EXPECT_TRUE (reported.isEmpty()) << reported;
    }

    // The moved cameras keep the uids they were saved with.
    std::unique_ptr<GroupStageElement> group (makeGroup ({}));
    juce::String reported;
    // This is the row with cameras among the elements, whose texts carry the uids @5a and @5b.
    ASSERT_TRUE (loadText (*group, cases[2].text, reported)) << reported;
    // Stops here if a camera is missing, since the next lines index both.
    ASSERT_EQ (group->cameras.getNumElements(), 2);
    // The uid in the text is hexadecimal: @5a is 0x5a, or 90.
    EXPECT_EQ (group->cameras.getElement (0)->getUid(), 0x5aU);
    EXPECT_EQ (group->cameras.getElement (1)->getUid(), 0x5bU);

    // In the current version an older name is not converted: it is reported as unknown.
    std::unique_ptr<GroupStageElement> current (makeGroup ({}));
    // Emptied so that a mention of "stageElements" can only come from the next load.
    reported.clear();
    loadText (*current, "'GroupStageElement #1 {stageElements = {=> 'StagePiece {label = \"A\"}}}", reported);
    EXPECT_EQ (current->elements.getNumElements(), 0);
    EXPECT_TRUE (reported.contains ("stageElements")) << reported;

    // The older name of the layer-version flag still answers.
    EXPECT_EQ (current->findVariable ("dontComputeRenderableVersion"), &current->dontComputeLayerVersion);
}

TEST_F (PalvoSDKStageGroupTest, CamerasInAGroupSeeItsDefaultResolutionAndItsElementsTheCanvasAbove)
{
    std::unique_ptr<GroupStageElement> group (makeGroup ("G"));
    auto* camera = new AffineCamera();
    group->cameras.append (camera, true);
    auto* piece = makePiece ("P");
    group->elements.append (piece, true);

    auto& canvas = getElementCanvas (*camera);
    // Both sides are Canvas pointers: the group is cast to its Canvas base first, because a base
    // can sit at another address than the whole object.
    EXPECT_EQ (&canvas, static_cast<Canvas*> (group.get()));
    EXPECT_EQ (canvas.getResolution(), glm::vec2 (1920.0f, 1080.0f));
    EXPECT_EQ (canvas.getSize(), glm::vec2 (0.0f));
    // The size is 0 x 0 and gives no usable ratio, so 1920 / 1080, about 1.778, has to come from
    // the resolution.
    EXPECT_NEAR (canvas.getAspectRatio(), 1920.0 / 1080.0, 1e-9) << "from the resolution: the group has no size";

    group->defaultCameraResolution.width.setValue (1024);
    group->defaultCameraResolution.height.setValue (768);
    EXPECT_EQ (getElementCanvas (*camera).getResolution(), glm::vec2 (1024.0f, 768.0f));

    // Elements are not the group's cameras: with nothing above the group, no canvas.
    EXPECT_EQ (&getElementCanvas (*piece), &EmptyCanvas::getInstance());
    EXPECT_EQ (group->getRenderingParameters(), nullptr) << "no pipeline";

    // Under a pipeline the cameras' rendering parameters are its processors' quality.
    auto* pipeline = makePipeline();
    install (pipeline);
    auto* staged = makeGroup ("S");
    pipeline->stage.elements.append (staged, true);
    // Compared by address: the group hands out the pipeline's own quality object, not a copy with
    // equal values.
    EXPECT_EQ (staged->getRenderingParameters(), &pipeline->parameters.defaultProcessorQuality);
}

TEST_F (PalvoSDKStageGroupTest, AGroupsBoundsAreThoseOfItsActiveChildrenUnderItsPlacement)
{
    std::unique_ptr<GroupStageElement> group (makeGroup ("G"));

    const auto empty = group->getBoundingBox();
    EXPECT_TRUE (group->hasBoundingBox());
    // The empty box is inside out, which makes it neutral when merged: min (FLT_MAX, x) is x, and
    // max (-FLT_MAX, x) is x. hasBoundingBox() is true all the same, so it cannot be used to
    // detect an empty group.
    EXPECT_EQ (empty.minimum, glm::vec3 (FLT_MAX));
    EXPECT_EQ (empty.maximum, glm::vec3 (-FLT_MAX));
    EXPECT_EQ (group->getBoundingSphere().radius, 0.0f);

    auto* piece = makePiece ("P");
    auto* off = makePiece ("Off");
    off->activation.setValue (zek::ActivationState::inactive);
    group->elements.append (piece, true);
    group->elements.append (off, true);
    group->elements.append (makeGroup ("Empty"), true);
    place (*group, { 10.0f, 0.0f, 0.0f });

    // The piece's unit box, moved by the group's placement (not its children's own: they hand
    // their boxes over themselves); the inactive one and the empty group add nothing.
    const auto box = group->getBoundingBox();
    // The unit box runs from -0.5 to 0.5 on each axis; moved by 10 along x it runs from 9.5 to
    // 10.5 there and stays as it was on y and z.
    EXPECT_EQ (box.minimum, glm::vec3 (9.5f, -0.5f, -0.5f));
    EXPECT_EQ (box.maximum, glm::vec3 (10.5f, 0.5f, 0.5f));

    const auto sphere = group->getBoundingSphere();
    // Unlike the empty box, a zero sphere is not neutral. A radius of 5.5 is half the span from 0
    // to 11, which fits a sphere of radius 1 at x = 10 enclosed together with the origin.
    EXPECT_NEAR (sphere.radius, 5.5f, 1e-5f) << "merged with the zero sphere at the origin";
}

TEST_F (PalvoSDKStageGroupTest, TheStageViewDrawsActiveChildrenAndRegistersHelpersEvenWhenTheSubtreeIsNotDrawn)
{
    std::unique_ptr<GroupStageElement> group (makeGroup ("G"));
    // Set by hand because no frame runs in this test; these are the numbers expected in the push
    // below.
    group->worldMatrix.setMatrix (glm::translate (glm::mat4 (1.0f), glm::vec3 (1.0f, 2.0f, 3.0f)));
    auto* camera = new AffineCamera();
    camera->label.set ("C");
    group->cameras.append (camera, true);
    group->elements.append (makePiece ("A"), true);
    auto* off = makePiece ("Off");
    off->activation.setValue (zek::ActivationState::inactive);
    group->elements.append (off, true);
    group->elements.append (makePiece ("B"), true);

    HelpersRecordingRenderer renderer;
    StageRenderingOptions options;
    StageRenderingContext context (options);
    EXPECT_EQ (group->renderOnStage (renderer, context), 3);
    // Cameras come before elements, each list in its own order, all between one push and one pop.
    // The inactive piece appears in neither log.
    EXPECT_EQ (renderer.calls.joinIntoString (", "), "push 1 2 3, helper C, helper A, helper B, pop");
    EXPECT_EQ (pieceCalls().joinIntoString (", "), "draw A, draw B");

    renderer.calls.clear();
    pieceCalls().clear();
    // The flag stops the drawing only: the renderer's log must come out exactly as before while
    // the pieces' log stays empty.
    group->dontRenderSubTree.setValue (true);
    group->renderOnStage (renderer, context);
    EXPECT_EQ (renderer.calls.joinIntoString (", "), "push 1 2 3, helper C, helper A, helper B, pop");
    EXPECT_TRUE (pieceCalls().isEmpty()) << pieceCalls().joinIntoString (", ");

    // Without helpers shown, only the drawing.
    renderer.calls.clear();
    // With helpers off even the push and pop disappear, so the renderer's log is empty rather than
    // an empty pair.
    renderer.showsHelpers = false;
    group->dontRenderSubTree.setValue (false);
    group->renderOnStage (renderer, context);
    EXPECT_TRUE (renderer.calls.isEmpty());
    EXPECT_EQ (pieceCalls().joinIntoString (", "), "draw A, draw B");

    std::unique_ptr<GroupStageElement> empty (makeGroup ("E"));
    EXPECT_EQ (empty->renderOnStage (renderer, context), 0);
}

TEST_F (PalvoSDKStageGroupTest, AHighlightedGroupShowsItsChildrensHelpersOnlyWhenTheyAreAllOfOneClass)
{
    std::unique_ptr<GroupStageElement> group (makeGroup ("G"));
    place (*group, { 4.0f, 0.0f, 0.0f });
    // Placement and world matrix differ, so the pushed numbers tell which of the two was used.
    group->worldMatrix.setMatrix (glm::translate (glm::mat4 (1.0f), glm::vec3 (9.0f, 9.0f, 9.0f)));
    group->elements.append (makePiece ("A"), true);
    auto* off = makePiece ("Off");
    off->activation.setValue (zek::ActivationState::inactive);
    group->elements.append (off, true);

    HelpersRecordingRenderer renderer;
    // Without the highlight no child is asked for its helpers, even though both are of one class.
    group->renderBuiltinHelpers (renderer, false);
    EXPECT_TRUE (pieceCalls().isEmpty());

    // Under the placement, not the world matrix; every child, whatever its activation.
    group->renderBuiltinHelpers (renderer, true);
    EXPECT_EQ (renderer.calls.joinIntoString (", "), "push 4 0 0, pop");
    EXPECT_EQ (pieceCalls().joinIntoString (", "), "helpers A highlighted, helpers Off highlighted");

    pieceCalls().clear();
    // One child of another class silences them all, including the two that still match each other.
    group->elements.append (makeElement<OtherStagePiece> ("OtherStagePiece", "B"), true);
    group->renderBuiltinHelpers (renderer, true);
    EXPECT_TRUE (pieceCalls().isEmpty()) << "two classes";

    // Area helpers go to the active children, in order.
    pieceCalls().clear();
    HelpersRecordingRenderer host;
    ContentArea area;
    // The mixed classes do not matter here: A and B both get the call, and only the inactive piece
    // is left out.
    group->collectAreaHelpers (host, area);
    EXPECT_EQ (pieceCalls().joinIntoString (", "), "area A, area B");
}

TEST_F (PalvoSDKStageGroupTest, TheGroupFlagsKeepTheUpdateAndTheChangeCountOutOfTheSubtree)
{
    auto* pipeline = makePipeline();
    install (pipeline);
    auto* group = makeGroup ("G");
    pipeline->stage.elements.append (group, true);
    runFrame();

    FrameInformation& frame = engine->renderingContext.frameInformation;
    // True lets the update go on into the subtree; with the flag set below, the same call returns
    // false.
    EXPECT_TRUE (group->preUpdate (frame));
    group->dontUpdateSubTree.setValue (true);
    EXPECT_FALSE (group->preUpdate (frame));

    // Taken before the flag is set, for the comparison after the loop.
    const auto counted = group->computeChangeCount();
    group->dontComputeLayerVersion.setValue (true);

    for (int i = 0; i < 3; ++i)
    {
        runFrame();
        // With the flag set, the count is the group's frame number instead of something gathered
        // from the subtree. dontUpdateSubTree is still on from above, so this holds with both
        // flags together.
        EXPECT_EQ (group->computeChangeCount(), group->getFrameNumber());
    }

    // Rules out a count that merely stood still at its earlier value.
    EXPECT_NE (group->getFrameNumber(), counted);
}

} // namespace
} // namespace palvo::stagetest
