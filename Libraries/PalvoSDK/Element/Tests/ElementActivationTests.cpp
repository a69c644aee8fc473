/*
 * Checks in which order elements preload, activate, deactivate and unload, and what holds them
 * back: a solo item, the user's off switch, a document without graphics users, a failing hook. The
 * tests build elements by class name, put them on the fixture's engine, then change a loading,
 * activation or solo value and read the effect at once. The test elements log their hooks in one
 * shared list, which takeCalls returns as text and empties, so an exact comparison covers just the
 * calls since the previous takeCalls.
 */
#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/Reference/FileReference.h"

namespace palvo::elementtest
{
namespace
{

using PalvoSDKElementActivationTest = ElementTest;

TEST_F (PalvoSDKElementActivationTest, ChildrenLoadFirstParentsStartFirstAndChildrenStopFirst)
{
    auto* node = make<ElementTestNode> ("ElementTestNode", "N");
    node->member.label.set ("M");
    node->items.append (make<ElementTestLeaf> ("ElementTestLeaf", "A"), true);
    node->items.append (make<ElementTestLeaf> ("ElementTestLeaf", "B"), true);

    install (node);
    // Loading runs depth first, the fixed member before the list items and the node last, so a
    // parent's preload finds its children loaded. Starting runs the other way, parent first, with
    // the children again in the order M, A, B.
    EXPECT_EQ (takeCalls(), "preload M, preload A, preload B, preload N, activate N, activate M, activate A, activate B");
    EXPECT_TRUE (node->isActive());
    EXPECT_EQ (node->activation.getValue(), zek::ActivationState::active);
    EXPECT_EQ (node->getEngine(), engine);

    // Unloading the parent asks its children to unload; loading it again brings them back first.
    node->loading.setValue (zek::ActivationState::inactive);
    // Stopping goes children first and unloading goes parent first, so N unloads after its
    // children have stopped but before they are unloaded.
    EXPECT_EQ (takeCalls(), "deactivate M, deactivate A, deactivate B, deactivate N, unload N, unload M, unload A, unload B");
    // The child's loading falls back to activationRequested, not to inactive. That marks a child
    // unloaded by its parent rather than by the user, and lets the parent's reload bring it back.
    EXPECT_EQ (node->member.loading.getValue(), zek::ActivationState::activationRequested);
    EXPECT_FALSE (node->member.isLoaded());

    node->loading.setValue (zek::ActivationState::active);
    EXPECT_EQ (node->member.loading.getValue(), zek::ActivationState::active);
    EXPECT_TRUE (takeCalls().startsWith ("preload M, preload A, preload B, preload N, activate N"));
    EXPECT_TRUE (node->items.getElement (1) != nullptr && dynamic_cast<Element*> (node->items.getElement (1))->isActive());

    node->detachFromEngine();
    EXPECT_EQ (takeCalls(), "deactivate M, deactivate A, deactivate B, deactivate N, unload N, unload M, unload A, unload B");
    EXPECT_EQ (engine->renderingContext.updateList.getNumSelected(), 0);
}

TEST_F (PalvoSDKElementActivationTest, OnlySoloItemsRunWhileOneIsSolo)
{
    auto* node = install (make<ElementTestNode> ("ElementTestNode", "N"));
    ElementTestLeaf* items[3];

    for (auto*& item : items)
    {
        item = make<ElementTestLeaf> ("ElementTestLeaf");
        node->items.append (item, true);
    }

    for (auto* item : items)
        EXPECT_TRUE (item->isActive());    // attached as they came

    items[1]->solo.setValue (true);
    EXPECT_FALSE (items[0]->isActive());
    EXPECT_TRUE (items[1]->isActive());
    EXPECT_FALSE (items[2]->isActive());
    // An item stopped by another's solo waits at activationRequested. The state inactive is the
    // user's own off switch, as the test of list items below shows; keeping the two apart lets the
    // item start again when the solo ends.
    EXPECT_EQ (items[0]->activation.getValue(), zek::ActivationState::activationRequested);

    items[1]->solo.setValue (false);
    for (auto* item : items)
        EXPECT_TRUE (item->isActive());

    // A solo item appended stops the others; removed, it lets them run again.
    auto* soloist = make<ElementTestLeaf> ("ElementTestLeaf");
    // Set before the append, so that the append itself, not a change of solo, has to stop the
    // others.
    soloist->solo.setValue (true);
    node->items.append (soloist, true);
    EXPECT_TRUE (soloist->isActive());
    for (auto* item : items)
        EXPECT_FALSE (item->isActive());

    node->items.removeAt (node->items.indexOf (soloist), true);
    for (auto* item : items)
        EXPECT_TRUE (item->isActive());

    // Two solo items: both run, and the others start again only when the last one is cleared.
    items[0]->solo.setValue (true);
    items[2]->solo.setValue (true);
    EXPECT_TRUE (items[0]->isActive());
    EXPECT_FALSE (items[1]->isActive());
    EXPECT_TRUE (items[2]->isActive());
    // Item 2 is still solo, so item 0 loses its place and joins item 1 among the stopped ones
    // instead of starting the rest.
    items[0]->solo.setValue (false);
    EXPECT_FALSE (items[0]->isActive());
    EXPECT_FALSE (items[1]->isActive());
    items[2]->solo.setValue (false);
    for (auto* item : items)
        EXPECT_TRUE (item->isActive());
}

TEST_F (PalvoSDKElementActivationTest, ADocumentsRootLoadsOnlyWhileTheDocumentHasGraphicsUsers)
{
    auto* documentClass = zek::findClass ("Document(Element)");
    ASSERT_NE (documentClass, nullptr);
    auto* document = dynamic_cast<Document*> (documentClass->createObject());
    ASSERT_NE (document, nullptr);
    auto* content = make<ElementTestLeaf> ("ElementTestLeaf", "C");
    document->content.set (content, true);
    service.dataSpace.setRootObject (document, true);

    // Without a graphics user the attach is remembered, not carried out: loading waits at
    // activationRequested and no hook runs.
    content->attachToEngine (engine, true);
    EXPECT_FALSE (content->isLoaded());
    EXPECT_EQ (content->loading.getValue(), zek::ActivationState::activationRequested);
    EXPECT_EQ (takeCalls(), "");

    document->addGraphicsUser();
    content->attachToEngine (engine, false);
    EXPECT_TRUE (content->isActive());
    EXPECT_EQ (content->loading.getValue(), zek::ActivationState::active);

    content->detachFromEngine();
    document->content.set (nullptr, true);
}

TEST_F (PalvoSDKElementActivationTest, TheUsersOffHoldsForListItemsOnlyAndStopsAFixedMembersUpdate)
{
    auto* node = install (make<ElementTestNode> ("ElementTestNode", "N"));
    node->member.label.set ("M");

    auto* off = make<ElementTestLeaf> ("ElementTestLeaf", "Off");
    // Both switches are off before the append, so joining a running parent must neither load nor
    // start the item.
    off->loading.setValue (zek::ActivationState::inactive);
    off->activation.setValue (zek::ActivationState::inactive);
    node->items.append (off, true);
    EXPECT_FALSE (off->isLoaded());
    EXPECT_FALSE (off->isActive());

    // Switched off but loadable: loaded, never started.
    auto* idle = make<ElementTestLeaf> ("ElementTestLeaf", "Idle");
    idle->activation.setValue (zek::ActivationState::inactive);
    node->items.append (idle, true);
    EXPECT_TRUE (idle->isLoaded());
    EXPECT_FALSE (idle->isActive());
    EXPECT_EQ (idle->activation.getValue(), zek::ActivationState::inactive);
    takeCalls();

    // Switched on by the user: loaded, then activated.
    off->activation.setValue (zek::ActivationState::active);
    // Setting activation alone is enough: an element must be loaded to run, so the change also
    // takes loading from inactive to active.
    EXPECT_EQ (takeCalls(), "preload Off, activate Off");
    EXPECT_TRUE (off->isActive());
    EXPECT_EQ (off->loading.getValue(), zek::ActivationState::active);

    // A fixed member set off keeps running, but its update stops at the switch.
    node->member.activation.setValue (zek::ActivationState::inactive);
    EXPECT_TRUE (node->member.isActive());
    EXPECT_EQ (takeCalls(), "");

    runFrame();
    // Kept in a variable because takeCalls empties the log and four checks need the same text. The
    // last one looks for the bare name, so no hook of Idle may appear.
    const auto calls = takeCalls();
    EXPECT_TRUE (calls.contains ("preUpdate N"));
    EXPECT_FALSE (calls.contains ("preUpdate M"));
    EXPECT_TRUE (calls.contains ("preUpdate Off"));
    EXPECT_FALSE (calls.contains ("Idle"));
}

TEST_F (PalvoSDKElementActivationTest, ADeprecatedClassWarnsAtPreload)
{
    auto* old = install (make<ElementTestOld> ("ElementTestOld"));
    EXPECT_TRUE (old->status.isWarning());
    EXPECT_EQ (old->status.getMessage(), "ElementTestOld is deprecated. Use a newer one.");

    // Never installed, so the test owns it. getClassStatus can be asked without an engine, and for
    // a class that is not deprecated it gives success with an empty message.
    std::unique_ptr<ElementTestLeaf> current (make<ElementTestLeaf> ("ElementTestLeaf"));
    zek::SuccessStatus status;
    current->getClassStatus (status);
    EXPECT_TRUE (status.isSuccess());
    EXPECT_TRUE (status.getMessage().isEmpty());
}

TEST_F (PalvoSDKElementActivationTest, AFailingPreloadIsRetriedEachFrameAndReportedOnceUntilItSucceeds)
{
    auto* node = make<ElementTestNode> ("ElementTestNode", "N");
    node->member.failPreload = true;
    install (node);

    const juce::String failure = "error: Preload failure on Element Test Leaf N -> Member";
    EXPECT_EQ (reports, juce::StringArray (failure));
    EXPECT_EQ (node->member.loading.getValue(), zek::ActivationState::activationRequested);
    EXPECT_FALSE (node->member.isLoaded());
    // A child that fails to preload does not hold back its parent, which runs without it.
    EXPECT_TRUE (node->isActive());
    takeCalls();

    // Its parent's update passes it by (it is not active); its own update tries again at each
    // frame, silently.
    runFrame();
    EXPECT_EQ (takeCalls(), "preUpdate N, postUpdate N");

    auto& frame = engine->renderingContext.frameInformation;
    // Calling update directly stands in for two frames. Each call makes one preload attempt, hence
    // two entries in the log, while reports stays at one because the failure has already been
    // reported.
    node->member.update (frame);
    node->member.update (frame);
    EXPECT_EQ (takeCalls(), "preload Member, preload Member");
    EXPECT_EQ (reports.size(), 1);
    EXPECT_EQ (node->member.loading.getValue(), zek::ActivationState::activationRequested);

    node->member.failPreload = false;
    node->member.update (frame);
    EXPECT_TRUE (node->member.isLoaded());
    EXPECT_TRUE (node->member.isActive());
    EXPECT_EQ (node->member.loading.getValue(), zek::ActivationState::active);
    EXPECT_EQ (reports.size(), 1);

    // A new failure after a success is reported again.
    node->member.failPreload = true;
    // Off and on again forces a new preload, as the member is loaded by now.
    node->member.loading.setValue (zek::ActivationState::inactive);
    node->member.loading.setValue (zek::ActivationState::active);
    EXPECT_EQ (reports.size(), 2);
}

TEST_F (PalvoSDKElementActivationTest, ASeedMovesOnOncePerActivation)
{
    auto* leaf = make<ElementTestLeaf> ("ElementTestLeaf");
    leaf->seed.incrementAtActivation.setValue (true);
    // Starting from 5, the first activation gives 6, stopping leaves 6, and the second activation
    // gives 7.
    leaf->seed.value.setValue (5);
    install (leaf);
    EXPECT_EQ (leaf->seed.value.getValue(), 6);

    leaf->activation.setValue (zek::ActivationState::inactive);
    EXPECT_FALSE (leaf->isActive());
    EXPECT_EQ (leaf->seed.value.getValue(), 6);

    leaf->activation.setValue (zek::ActivationState::active);
    EXPECT_TRUE (leaf->isActive());
    EXPECT_EQ (leaf->seed.value.getValue(), 7);
}

TEST_F (PalvoSDKElementActivationTest, AFailingActivateLeavesTheElementOffAndChangesOnOtherThreadsDoNothing)
{
    auto* leaf = make<ElementTestLeaf> ("ElementTestLeaf");
    // The leaf loads but its activate fails, so the request stays open: activation reads
    // activationRequested, and the activation time is -1.0 because the leaf is not running.
    leaf->failActivate = true;
    install (leaf);
    EXPECT_TRUE (leaf->isLoaded());
    EXPECT_FALSE (leaf->isActive());
    EXPECT_EQ (leaf->getActivationTime(), -1.0);
    EXPECT_EQ (leaf->activation.getValue(), zek::ActivationState::activationRequested);

    leaf->failActivate = false;
    takeCalls();
    {
        // Making another service current puts the change in the position of another thread, so the
        // leaf stays loaded and logs nothing. The guard is declared after the service and is
        // therefore undone before that service is destroyed.
        zek::Service other ("console");
        const zek::Service::ScopedCurrent elsewhere (&other);
        leaf->loading.setValue (zek::ActivationState::inactive);
    }
    EXPECT_TRUE (leaf->isLoaded());
    EXPECT_EQ (takeCalls(), "");
}

TEST_F (PalvoSDKElementActivationTest, ClearingTheDataSpaceStopsANamedDocumentsContentAndTakesItOffTheEngine)
{
    auto* folder = new Directory();
    service.dataSpace.setRootObject (folder, true);
    auto* document = dynamic_cast<Document*> (zek::findClass ("Document(Element)")->createObject());
    ASSERT_NE (document, nullptr);
    document->name.set ("Doc");
    folder->files.append (document, true);
    document->addGraphicsUser();
    auto* content = make<ElementTestNode> ("ElementTestNode");
    document->content.set (content, true);
    content->items.append (make<ElementTestLeaf> ("ElementTestLeaf", "I"), true);
    content->attachToEngine (engine, true);
    content->member.checkResult = false;
    content->member.checkMessage = "broken";    // reported by the content's short path, the document's name
    runFrame();
    ASSERT_TRUE (content->isActive());
    EXPECT_EQ (reports, juce::StringArray ("error: Doc -> Member broken"));
    takeCalls();

    // The content is still running here, so clearing has to stop it and take it off the update
    // list. It logs as Doc, since it has no label and takes the document's name.
    service.dataSpace.clear();
    EXPECT_EQ (engine->renderingContext.updateList.getNumSelected(), 0);
    EXPECT_TRUE (takeCalls().contains ("deactivate Doc"));
    // Runs the engine once more with the document gone; an element left behind in the engine would
    // be reached here.
    runFrame();
}

} // namespace
} // namespace palvo::elementtest
