/*
 * Runs mirroring step by step on services that are not started, so nothing moves unless a test
 * moves it. The source's space sends its messages as States to a store. A test takes them out,
 * creates the messages again with the copy as the current service and executes them, or queues
 * them in the copy and dispatches them in one pass. The copy needs the whole tree before the first
 * difference, because differences name objects by the uids it took over. Whichever service acts
 * has to be the current one, which ScopedCurrent sets for a block.
 */
#include "Zek/Network/ClearObjectSpaceMessage.h"
#include "Zek/Network/MirroringMessage.h"
#include "Zek/Network/ToGroupIssueExecutionContextView.h"
#include "Zek/Network/Tests/MirroringTestSupport.h"

namespace zek::mirrortest
{
namespace
{

// Deleter that ends an object through destroy() and not through delete. A CreatedPtr thus ends its
// object even when a failed assertion leaves the test early.
struct DestroyObject
{
    void operator() (Object* object) const      { if (object != nullptr) object->destroy(); }
};

using CreatedPtr = std::unique_ptr<Object, DestroyObject>;

/** A remote peer as a connection's proxy stands for it: a store of what it is sent, and an origin
    whose messages are created in the receiving service's scope. */
class FakePeer : public StoreMessageProcessor,
                 public MessageOrigin
{
public:
    ObjectSpaceScope* getObjectSpaceScope (Service& receiver) override  { return &receiver; }
    // This name appears in the lines that test messages record, as in "message 7 on copy from
    // peer".
    juce::String getOriginName() const override                        { return "peer"; }
};

/** Two services that are not started: the source owns the mirrored space, the copy a mirror of it. */
class NetworkMirroring : public MirrorModelTest
{
protected:
    MirrorService source { "source" }, copy { "copy" };
    // Keeps the States it is sent until takeStates() removes them; getStates() leaves them in
    // place.
    StoreMessageProcessor store;

    /** Makes a root in the source, enables mirroring with the store as the only mirror. */
    MirrorRoot* startSource (std::initializer_list<int> values)
    {
        const Service::ScopedCurrent current (&source);
        auto* root = makeRoot (source.space, values);
        // 20 updates a second make a period of 50 ms.
        EXPECT_TRUE (source.space.enableMirroring (true, 20));
        // The mirror is added after the root and its items are in place, so a test starts with an
        // empty store and counts just its own changes.
        source.space.addMirror (store);
        return root;
    }

    /** The one difference message that change, made on the source, sends to the store. */
    StatePtr differenceAfter (const std::function<void()>& change)
    {
        const Service::ScopedCurrent current (&source);
        change();
        // A time of -1 sends what has been collected at once, however much of the period is left,
        // so calls in quick succession each give a difference.
        source.space.updateMirroring (-1);
        auto states = store.takeStates();
        // Also fails if an earlier message was left in the store, since front() would then return
        // the wrong one.
        EXPECT_EQ (states.size(), 1u);
        return states.front();
    }

    /** The copy gets the source's root as a mirroring request's answer carries it. */
    void copyWholeTree (const Object* sourcePeer)
    {
        // With this flag the State also carries the variables declared read-only, such as sealed
        // and sealedItems.
        const auto state = StateObjectExporter::objectToState (source.space.getRootPointer(),
                                                               ObjectExporter::exportReadOnlyVariables, true);
        const Service::ScopedCurrent current (&copy);
        auto* answer = createObjectFromState (copy.getExecutionContext(), state, false, nullptr);
        ASSERT_NE (answer, nullptr);
        // Names the peer whose messages the copy will accept from now on. Null goes with the null
        // origin that deliverToCopy uses by default.
        copy.space.setMirroringSource (sourcePeer);
        EXPECT_TRUE (copy.space.setMirroredRoot (answer));
        // The answer only carried the root to the space; it remains the caller's to destroy.
        answer->destroy();
    }

    /** Creates the messages the store received on the copy's side and executes them there. */
    void deliverToCopy (MessageOrigin* origin = nullptr)
    {
        const Service::ScopedCurrent current (&copy);

        // Taking the States empties the store, so a later delivery brings only what was sent
        // since.
        for (auto& state : store.takeStates())
        {
            // The copy is passed along here, where receivedTexts passes null: these messages are
            // executed on its space, those are only printed.
            auto* created = createObjectFromState (copy.getExecutionContext(), state, false, &copy);
            auto* message = dynamic_cast<Message*> (created);
            ASSERT_NE (message, nullptr);
            // Has to come before execute(), which decides by the origin whether the copy may be
            // changed.
            message->setOrigin (origin);
            message->execute (copy.getExecutionContext());
            message->destroy();
        }
    }

    /** The differences the store received, decoded. */
    std::vector<juce::String> receivedTexts()
    {
        std::vector<juce::String> texts;

        // Reads without taking, so the messages still count in getNumStates() afterwards and can
        // still be delivered.
        for (auto& state : store.getStates())
        {
            auto* created = createObjectFromState (copy.getExecutionContext(), state, false, nullptr);
            // A State that gives no object becomes "?", which makes the comparison of the texts
            // fail with a readable result.
            texts.push_back (created != nullptr ? created->toString() : juce::String ("?"));

            if (created != nullptr)
                created->destroy();
        }

        return texts;
    }

    // Null while the copy has no root, so tests that expect a tree assert this before they use it.
    MirrorRoot* copyRoot() const    { return dynamic_cast<MirrorRoot*> (copy.space.getRoot()); }
};

TEST_F (NetworkMirroring, DifferencesLeaveOncePerPeriodAndOnlyWhenSomethingChanged)
{
    auto* root = startSource ({ 1, 2 });
    const Service::ScopedCurrent current (&source);

    // Sends nothing, yet it starts the period that the next calls are measured against.
    source.space.updateMirroring (10.0);
    EXPECT_EQ (store.getNumStates(), 0) << "a period without changes sends nothing";

    // Three assignments but two addresses: the counter and the first item's value, where 8
    // replaces 7. Hence the "2 changes" below.
    root->counter.setValue (3);
    dynamic_cast<MirrorItem*> (root->items.getElement (0))->value.setValue (7);
    dynamic_cast<MirrorItem*> (root->items.getElement (0))->value.setValue (8);
    source.space.updateMirroring (10.01);
    EXPECT_EQ (store.getNumStates(), 0) << "the period has not passed";

    // Times are in seconds: 10.01 is 0.01 after the last update and too early, while 10.06 is 0.06
    // after it and past the period of 0.05.
    source.space.updateMirroring (10.06);
    EXPECT_EQ (receivedTexts(), std::vector<juce::String> ({ "DiffObjectSpaceMessage: 2 changes" }));
}

TEST_F (NetworkMirroring, ObjectCreatedAndChangedInOnePeriodIsOneCreationAndInternalsStayHome)
{
    auto* root = startSource ({ 1 });
    const Service::ScopedCurrent current (&source);

    auto* item = makeItem (4);
    root->items.append (item, true);
    // Changed after it was appended but before the difference leaves. The creation has to carry 5,
    // and neither 4 nor a separate change.
    item->value.setValue (5);
    item->secret.setValue (99);
    root->scratch.append (makeItem (6), true);          // an internal container: not sent
    dynamic_cast<MirrorItem*> (root->items.getElement (0))->secret.setValue (1);   // internal: not sent

    auto* gone = makeItem (7);                           // created and detached in the same period
    root->others.append (gone, true);
    root->others.removeAt (0, true);

    source.space.updateMirroring (-1);
    ASSERT_EQ (store.getNumStates(), 1);

    const auto state = store.getStates().front();
    auto* diffObject = createObjectFromState (source.getExecutionContext(), state, false, nullptr);
    auto* diff = dynamic_cast<DiffObjectSpaceMessage*> (diffObject);
    ASSERT_NE (diff, nullptr);
    // Only the item appended to items counts. The one in scratch is internal, and the one put into
    // others was detached again before the update.
    EXPECT_EQ (diff->getNumCreations(), 1);
    EXPECT_EQ (diff->getTargetSpaceName(), "data");

    const auto text = state->toText();
    EXPECT_TRUE (text.contains ("'Integer 5")) << text;
    EXPECT_FALSE (text.contains ("secret")) << text;
    EXPECT_FALSE (text.contains ("scratch")) << text;
    EXPECT_FALSE (text.contains ("'Integer 6")) << text;
    EXPECT_FALSE (text.contains ("'Integer 7")) << text;
    // The first value of the new item must not show up, which proves that a creation is written
    // with the object's state at sending time.
    EXPECT_FALSE (text.contains ("'Integer 4")) << text;
    diffObject->destroy();
}

TEST_F (NetworkMirroring, TheCopyFollowsTheSourceKeepingUidsAndMovedObjects)
{
    auto* root = startSource ({ 1, 2, 3 });
    copyWholeTree (nullptr);

    ASSERT_NE (copyRoot(), nullptr);
    // The root carries uid 1 in the source, and the copy takes over the uids it is sent instead of
    // giving out its own.
    EXPECT_EQ (copyRoot()->getUid(), 1u);
    ASSERT_EQ (copyRoot()->items.getNumElements(), 3);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (copyRoot()->items.getElement (i)->getUid(), root->items.getElement (i)->getUid());

    // Kept to compare addresses later: a move in the source has to move this very object in the
    // copy, not replace it with an equal one.
    auto* movedInCopy = copyRoot()->items.getElement (1);
    const auto movedUid = movedInCopy->getUid();

    {
        const Service::ScopedCurrent current (&source);
        auto* moved = root->items.getElement (1);
        // Between removeAt and append no vector holds the object. This reference keeps it alive
        // until others has taken it.
        moved->addReference();
        root->items.removeAt (1, true);
        root->others.append (moved, true);
        moved->releaseReference();
        // Changed in the same period as the move, so one difference has to carry both the new
        // place and the new value.
        dynamic_cast<MirrorItem*> (moved)->value.setValue (20);
        root->items.append (makeItem (9), true);
        root->counter.setValue (5);
        source.space.updateMirroring (-1);
    }

    deliverToCopy();

    EXPECT_EQ (copyRoot()->counter.getValue(), 5);
    ASSERT_EQ (copyRoot()->others.getNumElements(), 1);
    EXPECT_EQ (copyRoot()->others.getElement (0), movedInCopy) << "the moved object itself, not a new one";
    EXPECT_EQ (copyRoot()->others.getElement (0)->getUid(), movedUid);
    EXPECT_EQ (dynamic_cast<MirrorItem*> (movedInCopy)->value.getValue(), 20);
    // Three items, less the moved one, plus the new one. The new item is last, at index 2.
    ASSERT_EQ (copyRoot()->items.getNumElements(), 3);
    EXPECT_EQ (dynamic_cast<MirrorItem*> (copyRoot()->items.getElement (2))->value.getValue(), 9);
    EXPECT_EQ (copyRoot()->items.getElement (2)->getUid(), root->items.getElement (2)->getUid());
    // The move must also leave the space's own index intact, so that the uid still leads to the
    // same object.
    EXPECT_EQ (copy.space.findObject (movedUid), movedInCopy);

    // Clearing the source empties the copy.
    {
        const Service::ScopedCurrent current (&source);
        // No updateMirroring call follows, because clear() sends its message itself.
        source.space.clear();
    }

    deliverToCopy();
    EXPECT_EQ (copy.space.getRoot(), nullptr);
    EXPECT_EQ (copy.space.getNumObjects(), 0);
}

TEST_F (NetworkMirroring, DifferencesReceivedInOnePassMergeIntoOne)
{
    auto* root = startSource ({ 1 });
    const Service::ScopedCurrent current (&source);
    auto* item = dynamic_cast<MirrorItem*> (root->items.getElement (0));

    // The first difference holds value = 2, the second value = 3 and counter = 1. Merged they
    // cover two addresses, not three, as the value's address is in both.
    item->value.setValue (2);
    source.space.updateMirroring (-1);
    item->value.setValue (3);
    root->counter.setValue (1);
    source.space.updateMirroring (-1);

    auto states = store.takeStates();
    ASSERT_EQ (states.size(), 2u);

    CreatedPtr first (createObjectFromState (source.getExecutionContext(), states[0], false, nullptr));
    CreatedPtr second (createObjectFromState (source.getExecutionContext(), states[1], false, nullptr));
    auto* merged = dynamic_cast<DiffObjectSpaceMessage*> (first.get());
    // The second difference is merged into the first, so the argument has to be the one received
    // later: its State replaces the earlier one at the same address.
    merged->merge (*dynamic_cast<DiffObjectSpaceMessage*> (second.get()));
    EXPECT_EQ (merged->toString(), "DiffObjectSpaceMessage: 2 changes");

    auto exported = StateObjectExporter::objectToState (*merged, 0, true);
    EXPECT_TRUE (exported->toText().contains ("'Integer 3")) << "the later State at an address wins";
    EXPECT_FALSE (exported->toText().contains ("'Integer 2"));
}

TEST_F (NetworkMirroring, OlderChangesAreDiscardedAndTheReportNamesTheFullAddress)
{
    auto* root = startSource ({ 1 });
    copyWholeTree (nullptr);

    auto* item = dynamic_cast<MirrorItem*> (copyRoot()->items.getElement (0));
    Recorder log;
    // Added to the copy's own context, because deliverToCopy executes the messages with that one
    // and the report goes there.
    copy.getExecutionContext().addView (std::make_unique<RecordingView> (log));

    {
        const Service::ScopedCurrent current (&source);
        // A single change in the source, to compare with the several changes the copy makes to its
        // own value below.
        dynamic_cast<MirrorItem*> (root->items.getElement (0))->activation.setValue (2);
        source.space.updateMirroring (-1);
    }

    // The copy changed its own value more often meanwhile: the older change is dropped.
    for (int i = 0; i < 5; ++i)
        item->activation.setValue (i % 2);

    deliverToCopy();
    // The loop's last value is 4 % 2 = 0. Had the older change been applied, this would be 2.
    EXPECT_EQ (item->activation.getValue(), 0);

    // The expected text stops before the version number, so the test doesn't depend on how changes
    // are counted. The address is made of space name, uid and variable path.
    const auto expected = "info [copy] Discarding change of ActivationState (data " + uidToString (item->getUid())
                          + ".activation) (parent: " + item->getName() + "): object version = ";
    bool found = false;

    for (auto& line : log.getLines())
        found = found || line.startsWith (expected);

    EXPECT_TRUE (found) << log.getLines().joinIntoString ("\n") << "\nexpected: " << expected;
}

//==============================================================================
TEST_F (NetworkMirroring, OnlyTheMirroringSourceChangesTheCopyAndOnlyInsideItsSpace)
{
    auto* root = startSource ({ 1 });
    FakePeer trusted, stranger;
    // Makes trusted the copy's mirroring source. The stranger differs from it only in being
    // another object, as both have the same origin name.
    copyWholeTree (&trusted);
    auto* copiedItem = dynamic_cast<MirrorItem*> (copyRoot()->items.getElement (0));

    {
        const Service::ScopedCurrent current (&source);
        dynamic_cast<MirrorItem*> (root->items.getElement (0))->value.setValue (42);
        source.space.updateMirroring (-1);
    }

    // Kept because the next delivery takes it out of the store; the same State is sent again at
    // the end with the right origin.
    const auto diffState = store.getStates().front();

    // A peer that the copy did not ask can neither change nor clear it.
    deliverToCopy (&stranger);
    EXPECT_EQ (copiedItem->value.getValue(), 1);

    {
        const Service::ScopedCurrent current (&source);
        // Both messages are put into the store by hand, one that empties the space and one that
        // overwrites a whole object, so that refusal is checked for more than differences.
        ClearObjectSpaceMessage clear (source.space);
        store.sendMessage (clear);
        MirroringMessage overwrite (*root->items.getElement (0));
        store.sendMessage (overwrite);
    }

    deliverToCopy (&stranger);
    EXPECT_NE (copy.space.getRoot(), nullptr);
    EXPECT_EQ (copiedItem->value.getValue(), 1);

    // The source can.
    store.processMessages ({ diffState }, nullptr);
    // The difference refused from the stranger is now applied, so it was the origin and not the
    // content that kept it out.
    deliverToCopy (&trusted);
    EXPECT_EQ (copiedItem->value.getValue(), 42);
}

TEST_F (NetworkMirroring, APeerLetInByTheSpacesFilterChangesOneObjectButCannotClearTheSpace)
{
    auto* root = startSource ({ 1 });
    FakePeer trusted, member;
    copyWholeTree (&trusted);
    auto* copiedItem = dynamic_cast<MirrorItem*> (copyRoot()->items.getElement (0));

    // Sends the clear before the change on purpose. If the clear were obeyed, the item would be
    // gone before the change came, so a new value in the copy also shows that the clear was
    // refused. The source's own difference stays unsent, as nothing calls updateMirroring here.
    auto sendFromSource = [&] (int value)
    {
        const Service::ScopedCurrent current (&source);
        auto* item = dynamic_cast<MirrorItem*> (root->items.getElement (0));
        item->value.setValue (value);
        ClearObjectSpaceMessage clear (source.space);
        store.sendMessage (clear);
        MirroringMessage change (*item);
        store.sendMessage (change);
    };

    sendFromSource (7);
    deliverToCopy (&member);
    EXPECT_EQ (copiedItem->value.getValue(), 1) << "no filter: a stranger";

    // The filter is asked about the sending peer and lets in this one member, compared by
    // identity.
    copy.space.setObjectStatePeerFilter ([&member] (const Object& peer) { return &peer == &member; });
    sendFromSource (8);
    deliverToCopy (&member);
    ASSERT_NE (copy.space.getRoot(), nullptr) << "only the source clears the copy";
    EXPECT_EQ (copiedItem->value.getValue(), 8);

    // An empty filter withdraws the permission: 9 is refused and the 8 from before remains.
    copy.space.setObjectStatePeerFilter ({});
    sendFromSource (9);
    deliverToCopy (&member);
    EXPECT_EQ (copiedItem->value.getValue(), 8);
}

TEST_F (NetworkMirroring, ADispatchPassMergesTheDifferencesOfOneSenderOnly)
{
    auto* root = startSource ({ 1, 2 });
    FakePeer trusted, stranger;
    copyWholeTree (&trusted);


    auto item = [&] (MirrorRoot* r, int i) { return dynamic_cast<MirrorItem*> (r->items.getElement (i)); };

    // differenceAfter takes each difference out of the store, so none of the three reaches the
    // copy until it is queued below.
    const auto first = differenceAfter ([&] { item (root, 0)->value.setValue (10); });
    const auto second = differenceAfter ([&] { item (root, 1)->value.setValue (20); root->counter.setValue (3); });
    const auto forged = differenceAfter ([&] { item (root, 0)->value.setValue (66); });

    // One pass: two differences of the source, one of a stranger for the same space, then a clear
    // from the stranger. The stranger's difference is not merged into the source's.
    copy.processMessages ({ first }, &trusted);
    // Queued between the two differences of the source, where merging by space alone would pick it
    // up.
    copy.processMessages ({ forged }, &stranger);
    copy.processMessages ({ second }, &trusted);

    {
        const Service::ScopedCurrent current (&copy);
        // The calls above only queued the messages; this executes them all as one pass.
        copy.dispatchMessages (copy.getExecutionContext());
    }

    // Had the stranger's difference been merged, its 66 would have replaced the 10, since the
    // later State at an address wins.
    EXPECT_EQ (item (copyRoot(), 0)->value.getValue(), 10);
    EXPECT_EQ (item (copyRoot(), 1)->value.getValue(), 20);
    EXPECT_EQ (copyRoot()->counter.getValue(), 3);
}

/** A difference that notes each of its executions among the test messages' lines. */
class NotedDiff : public DiffObjectSpaceMessage
{
public:
    void execute (ExecutionContext& context) override
    {
        // Noted before the base class does its work, in the same list that the tagged messages
        // write to, so the lines show the order of execution.
        if (auto* recorder = messageRecorder())
            recorder->add ("difference");

        DiffObjectSpaceMessage::execute (context);
    }
};

// Adds no variables to its base class, so the State of an ordinary difference can be given this
// class and still be loaded.
class NotedDiffClass : public CppClassOf<NotedDiff, NotedDiffClass>
{
public:
    NotedDiffClass() : CppClassOf ({ "DiffObjectSpaceMessage", false }) {}
};

class NotedDiffLibrary : public Library
{
public:
    NotedDiffLibrary()                              { addClass<NotedDiffClass> ("NotedDiff"); }
    juce::String getLibraryName() const override    { return "NotedDiff"; }
};

TEST_F (NetworkMirroring, HeldBackDifferencesRunOnceMergedBeforeTheNextMessageOfThePass)
{
    // Has to be registered before the first findClass ("NotedDiff"), and is removed again at the
    // end as only this test needs it.
    TopLevelLibrary::getInstance()->addLibrary (std::make_unique<NotedDiffLibrary>());
    auto* root = startSource ({ 1 });
    FakePeer trusted;
    copyWholeTree (&trusted);

    auto differenceOf = [&] (std::function<void()> change)
    {
        auto state = differenceAfter (change);
        // The space sends ordinary differences. Changing the class in the State makes the copy
        // create a NotedDiff with the same content.
        state->setClass (*findClass ("NotedDiff"));
        return state;
    };

    auto* item = dynamic_cast<MirrorItem*> (root->items.getElement (0));
    const auto first = differenceOf ([&] { item->value.setValue (10); });
    const auto second = differenceOf ([&] { root->counter.setValue (3); });

    // One pass: two differences for the space, then a message that sees what they did.
    int valueSeen = -1, counterSeen = -1;
    // The tagged message comes last in the queue, so it forces the held-back differences to run
    // before it.
    copy.processMessages ({ first, second, Object::exportState (TaggedMessage (7), false, true) }, &trusted);

    {
        const Service::ScopedCurrent current (&copy);
        copy.dispatchMessages (copy.getExecutionContext());
        valueSeen = (int) dynamic_cast<MirrorItem*> (copyRoot()->items.getElement (0))->value.getValue();
        counterSeen = (int) copyRoot()->counter.getValue();
    }

    // One "difference" line for two queued messages shows that they were merged, and its place
    // shows that they ran before the tagged message.
    EXPECT_EQ (messages.getLines(), juce::StringArray ({ "difference", "message 7 on copy from peer" }));
    EXPECT_EQ (valueSeen, 10);
    EXPECT_EQ (counterSeen, 3);

    // Default objects are reset before the library goes, in the same order as in the fixture's
    // destructor, so that none is left of a class about to be removed.
    TopLevelLibrary::getInstance()->resetDefaultObjects();
    TopLevelLibrary::getInstance()->removeLibrary ("NotedDiff");
}

TEST_F (NetworkMirroring, AMirrorAddedLaterGetsNoneOfTheDifferencesCollectedBeforeIt)
{
    auto* root = startSource ({ 1 });
    const Service::ScopedCurrent current (&source);
    StoreMessageProcessor later;

    // Still waiting for its period when the second mirror is added.
    root->counter.setValue (5);
    source.space.addMirror (later);

    // The present mirror got the change as the mirror was added; the new one starts from there.
    EXPECT_EQ (receivedTexts(), std::vector<juce::String> ({ "DiffObjectSpaceMessage: 1 changes" }));
    EXPECT_EQ (later.getNumStates(), 0);

    // A change made after the addition reaches both mirrors: the store then has 1 + 1 = 2
    // messages, the later one its first.
    root->counter.setValue (6);
    source.space.updateMirroring (-1);
    EXPECT_EQ (store.getNumStates(), 2);
    EXPECT_EQ (later.getNumStates(), 1);
}

TEST_F (NetworkMirroring, AGroupIssueViewSendsItsIssueToTheMirrorsWhenASectionBegins)
{
    const Service::ScopedCurrent current (&source);
    auto* group = new GroupIssue();
    // The group has to be in a mirrored space for the view to have mirrors to send to; the issue
    // named alone below is in none.
    source.space.setRootObject (group, true);
    ASSERT_TRUE (source.space.enableMirroring (true, 20));
    source.space.addMirror (store);

    ExecutionContext context;
    context.addView (std::make_unique<ToGroupIssueExecutionContextView> (*group));

    // At once, without waiting for a mirroring period.
    context.enterSection ("Installing");
    ASSERT_EQ (store.getNumStates(), 1);
    const auto state = store.getStates().front();
    ASSERT_NE (state->getClassExpression(), nullptr);
    // The issue is sent as one whole object and not as a difference, which is what lets it leave
    // ahead of the period.
    EXPECT_EQ (state->getClassExpression()->getName(), "MirroringMessage");
    EXPECT_TRUE (state->toText().contains ("Installing")) << state->toText();

    // Other reports wait for the period.
    context.information ("copying");
    context.leaveSection();
    EXPECT_EQ (store.getNumStates(), 1);

    // A group issue of a space that mirrors nothing sends nothing.
    GroupIssue alone;
    ExecutionContext other;
    other.addView (std::make_unique<ToGroupIssueExecutionContextView> (alone));
    other.enterSection ("Elsewhere");
    EXPECT_EQ (alone.status.get(), "Elsewhere");
    EXPECT_EQ (store.getNumStates(), 1);
}

TEST_F (NetworkMirroring, AddressesOfAnotherSpaceAndNativePointersAreRefused)
{
    startSource ({ 1 });
    FakePeer trusted;
    copyWholeTree (&trusted);
    auto* copiedItem = dynamic_cast<MirrorItem*> (copyRoot()->items.getElement (0));

    // Builds by hand the State of a difference with one change to the copied item's value, so that
    // a case can choose a space name and a State that the source itself would not send.
    auto makeDiff = [&] (const juce::String& spaceName, const StatePtr& newState)
    {
        // An empty difference supplies the message's other variables; the list of changes is added
        // to its State below.
        DiffObjectSpaceMessage diff (copy.space, true);
        auto state = StateObjectExporter::objectToState (diff, 0, true);

        // Together uid, space name and path lead to the item's value, as "data", the uid and
        // ".value" would in a report.
        VariableAddress address (copiedItem->getUid());
        address.spaceName = spaceName;
        address.path.names.add ("value");
        StateObjectExporter addressExporter (0);
        address.exportTo (addressExporter);

        auto owned = makeState();
        // The new State is wrapped as owned content, the form written with => in the text of a
        // difference.
        owned->setOwnedState (newState);
        auto entry = makeState();
        entry->setType (State::Type::variables);
        entry->addVariable ("address", addressExporter.getRootState());
        entry->addVariable ("state", owned);
        auto list = makeState();
        list->setType (State::Type::variables);
        list->addUnnamedVariable (entry);
        state->addVariable ("changes", list);
        return state;
    };

    auto integerState = [] (juce::int64 v) { auto s = makeState (v); s->setClass (*findClass ("Integer")); return s; };

    struct Case { const char* name; StatePtr state; int expected; };
    // The proper change comes last. It shows that the hand-built form is accepted, so the two
    // before it are refused for their content, and until then the value stays at its initial 1.
    const Case cases[] =
    {
        { "another space's name", makeDiff ("elsewhere", integerState (5)), 1 },
        { "a native pointer",     makeDiff ("data", makeState ((void*) &trusted)), 1 },
        { "a proper change",      makeDiff ("data", integerState (6)), 6 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        store.processMessages ({ c.state }, nullptr);
        deliverToCopy (&trusted);
        EXPECT_EQ (copiedItem->value.getValue(), c.expected);
    }
}

} // namespace
} // namespace zek::mirrortest

namespace zek::mirrortest
{
namespace
{

using NetworkMirroringMessages = MirrorModelTest;

TEST_F (NetworkMirroringMessages, DamagedDifferencesAreReportedAndClearsOfUnknownSpacesDoNothing)
{
    MirrorService service ("copy");
    // The test executes messages directly with contexts of its own, so this is what ties them to
    // the service and its space.
    const Service::ScopedCurrent current (&service);

    auto parse = [] (const char* text)
    {
        // Takes the reader's reports, which the test doesn't look at; a text that can't be read
        // shows up as a null State instead.
        ToStringExecutionContext ignored;
        return State::readFromText (ignored, text, "test");
    };

    struct Case { const char* name; const char* text; const char* report; };
    // Each text spoils one rule. A change is a pair of address and State, so a third entry is too
    // many; a creation has to be an owned object, so a plain 3 is not one; and the object created
    // needs a uid.
    const Case cases[] =
    {
        { "change of three entries", "'DiffObjectSpaceMessage {discardBasedOnNumChanges = true, changes = {{-> @1, => 'Integer 1, 3}}}", "invalid format" },
        { "creation not a pointer",  "'DiffObjectSpaceMessage {discardBasedOnNumChanges = true, creations = {3}}", "invalid creation" },
        { "creation without uid",    "'DiffObjectSpaceMessage {discardBasedOnNumChanges = true, creations = {=> 'MirrorItem {}}}", "invalid creation" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto state = parse (c.text);
        ASSERT_NE (state, nullptr);

        ToStringExecutionContext context;
        auto* created = createObjectFromState (context, state, false, nullptr);
        auto* diff = dynamic_cast<DiffObjectSpaceMessage*> (created);
        ASSERT_NE (diff, nullptr);
        // Loading still gives a message, but the damaged entry is left out, so nothing of it could
        // be executed.
        EXPECT_TRUE (diff->isEmpty());
        EXPECT_TRUE (context.getText().contains ("DiffObjectSpaceMessage::load")) << context.getText();
        EXPECT_TRUE (context.getText().contains (c.report)) << context.getText();
        created->destroy();
    }

    // A clear for a space the service does not have leaves its space alone.
    makeRoot (service.space, { 1 });
    ClearObjectSpaceMessage clear;
    clear.objectSpaceName.setValue ("nowhere", Notify::no);
    ToStringExecutionContext context;
    clear.execute (context);
    EXPECT_NE (service.space.getRoot(), nullptr);
    // An unknown space name is passed over without a report as well.
    EXPECT_TRUE (context.getText().isEmpty());

    // The same message with the right name does clear the space, so it was the name alone that
    // protected it before.
    clear.objectSpaceName.setValue ("data", Notify::no);
    clear.execute (context);
    EXPECT_EQ (service.space.getRoot(), nullptr);
}

} // namespace
} // namespace zek::mirrortest
