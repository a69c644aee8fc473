#include "PalvoSDK/Element/Tests/ElementTestSupport.h"

namespace palvo::elementtest
{
namespace
{

using PalvoSDKElementUpdateTest = ElementTest;

TEST_F (PalvoSDKElementUpdateTest, AParentWrapsItsActiveChildrenAndASkippedSubTreeStillGetsPostUpdate)
{
    auto* node = make<ElementTestNode> ("ElementTestNode", "N");
    node->member.label.set ("M");
    auto* item = make<ElementTestNode> ("ElementTestNode", "I");
    item->member.label.set ("IM");
    node->items.append (item, true);
    node->items.append (make<ElementTestLeaf> ("ElementTestLeaf", "Off"), true);
    node->hidden.append (make<ElementTestLeaf> ("ElementTestLeaf", "H"), true);
    install (node);
    dynamic_cast<Element*> (node->items.getElement (1))->activation.setValue (zek::ActivationState::inactive);
    EXPECT_TRUE (dynamic_cast<Element*> (node->hidden.getElement (0))->isActive());    // loaded and activated all the same
    takeCalls();

    runFrame();
    EXPECT_EQ (takeCalls(), "preUpdate N, preUpdate M, postUpdate M, preUpdate I, preUpdate IM, postUpdate IM, postUpdate I, postUpdate N");
    EXPECT_EQ (node->getLastUpdateFrame(), (int) engine->renderingContext.frameInformation.number.getValue());

    item->preUpdateResult = false;
    runFrame();
    EXPECT_EQ (takeCalls(), "preUpdate N, preUpdate M, postUpdate M, preUpdate I, postUpdate I, postUpdate N");

    // A list item the user switched off is loaded when it comes but runs nothing, nor do its children.
    auto* off = make<ElementTestNode> ("ElementTestNode", "W");
    off->activation.setValue (zek::ActivationState::inactive);
    node->items.append (off, true);
    EXPECT_TRUE (off->isLoaded());
    EXPECT_EQ (takeCalls(), "preload Member, preload W");    // children first, nothing started
    off->update (engine->renderingContext.frameInformation);
    runFrame();
    EXPECT_FALSE (takeCalls().contains ("Update W"));
    EXPECT_EQ (off->getLastUpdateFrame(), -1);
}

TEST_F (PalvoSDKElementUpdateTest, TheStatusIsRecheckedEachFrameAndAProblemReportedOncePerMessage)
{
    auto* node = install (make<ElementTestNode> ("ElementTestNode", "N"));
    node->member.label.set ("M");

    // Sound with a message: success, and the message is dropped.
    node->member.checkMessage = "all fine";
    runFrame();
    EXPECT_TRUE (node->member.status.isSuccess());
    EXPECT_EQ (node->member.status.getMessage(), "");

    node->member.checkResult = false;
    node->member.checkMessage = "no input";
    runFrame();
    runFrame();
    EXPECT_TRUE (node->member.status.isError());
    EXPECT_EQ (reports, juce::StringArray ("error: N -> M no input"));

    node->member.checkMessage = "still no input";
    runFrame();
    EXPECT_EQ (reports.size(), 2);
    EXPECT_EQ (reports[1], "error: N -> M still no input");

    // The check works on a copy of the status as it stands.
    runFrame();
    EXPECT_EQ (node->member.statusSeen, "error: still no input");

    node->member.checkResult = true;
    node->member.checkMessage = {};
    runFrame();
    EXPECT_TRUE (node->member.status.isSuccess());
    EXPECT_EQ (reports.size(), 2);

    // A status written from elsewhere between frames is what the next check starts from, and is
    // put right by it.
    node->member.status.setWarning ("stale");
    runFrame();
    EXPECT_EQ (node->member.statusSeen, "warning: stale");
    EXPECT_TRUE (node->member.status.isSuccess());
    EXPECT_EQ (node->member.status.getMessage(), "");
}

TEST_F (PalvoSDKElementUpdateTest, TheChangeCountHoldsWithinAFrameAndIgnoresTheEnginesBookkeeping)
{
    auto* node = install (make<ElementTestNode> ("ElementTestNode", "N"));
    auto* item = make<ElementTestLeaf> ("ElementTestLeaf", "I");
    node->items.append (item, true);
    auto* hidden = make<ElementTestLeaf> ("ElementTestLeaf", "H");
    node->hidden.append (hidden, true);
    runFrame();

    const auto first = node->getChangeCount();
    node->count.setValue (3);
    EXPECT_EQ (node->getChangeCount(), first);    // cached for the frame

    runFrame();
    const auto second = node->getChangeCount();
    EXPECT_NE (second, first);

    // Bookkeeping the engine writes does not count.
    node->status.setWarning ("w");
    node->loading.setValue (zek::ActivationState::activationRequested, zek::Notify::yes);
    node->loading.setValue (zek::ActivationState::active, zek::Notify::yes);
    node->frameProfileTime.setValue (2.0);
    node->frameProfileRendered.setValue (true);
    const auto own = node->computeOwnChangeCount();
    runFrame();
    EXPECT_EQ (node->computeOwnChangeCount(), own);

    // An item switched off or on changes its owner's count; so does a change in a list the update skips.
    const auto before = node->getChangeCount();
    item->activation.setValue (zek::ActivationState::inactive);
    runFrame();
    const auto off = node->getChangeCount();
    EXPECT_NE (off, before);

    hidden->opacity.setValue (0.5);
    runFrame();
    EXPECT_NE (node->getChangeCount(), off);
}

TEST_F (PalvoSDKElementUpdateTest, ProfilingOffKeepsTheLastProfileTimeUntilDeactivation)
{
    auto* leaf = make<ElementTestLeaf> ("ElementTestLeaf", "R");
    leaf->renderable = true;
    install (leaf);
    auto& profile = engine->configuration.general.profile;

    profile.setValue (true);
    leaf->beginProfiling();
    leaf->beginProfiling();
    leaf->endProfiling();
    leaf->endProfiling();
    EXPECT_TRUE (leaf->frameProfileRendered.getValue());
    runFrame();
    runFrame();

    leaf->frameProfileTime.setValue (1.5);
    profile.setValue (false);
    runFrame();
    runFrame();
    EXPECT_EQ (leaf->frameProfileTime.getValue(), 1.5);

    leaf->activation.setValue (zek::ActivationState::inactive);
    EXPECT_EQ (leaf->frameProfileTime.getValue(), 0.0);
    EXPECT_FALSE (leaf->frameProfileRendered.getValue());
}

} // namespace
} // namespace palvo::elementtest
