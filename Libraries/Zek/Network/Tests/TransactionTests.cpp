/*
 * Drives transaction objects by hand, without a history: a test changes items, wraps the change in
 * a transaction, then calls perform, undo and redo with a store as receiver. Edits are already in
 * place when perform runs, so it only writes messages, while undo and redo of an update also apply
 * its States locally. received() empties the store, so calling it after a step gives the messages
 * of that step alone. The last test puts two services in one process and checks which object the
 * messages refer to.
 */
#include "Zek/Network/CompositeTransaction.h"
#include "Zek/Network/DummyTransaction.h"
#include "Zek/Network/MirroredTransaction.h"
#include "Zek/Network/MirroringMessage.h"
#include "Zek/Network/Tests/MirroringTestSupport.h"

namespace zek::mirrortest
{
namespace
{

/** One service, not started, owning the space "data" with a root of items; a store stands for the
    space's transaction receiver. */
class Transactions : public MirrorModelTest
{
protected:
    MirrorService service { "service" };
    StoreMessageProcessor receiver;
    // Held by pointer so that TearDown can end it before the service member is destroyed.
    std::unique_ptr<Service::ScopedCurrent> current;
    MirrorRoot* root = nullptr;

    void SetUp() override
    {
        current = std::make_unique<Service::ScopedCurrent> (&service);
        root = makeRoot (service.space, { 1, 2, 3 });
    }

    void TearDown() override
    {
        current.reset();
    }

    MirrorItem* item (int index) const    { return root->items.getTypedElement (index); }

    static StatePtr stateOf (const Object& object)
    {
        return StateObjectExporter::objectToMirroringState (object, false, true);
    }

    /** An update of an item from its present value to newValue, made as the builders make it:
        after the change, with the State from before. */
    UpdateObjectMirroredTransaction* changeItem (MirrorItem& target, int newValue)
    {
        // The old State must be taken before setValue, or undo would have no earlier value to go
        // back to. The result has no reference yet; callers pass it to addTransaction or hold.
        const auto before = stateOf (target);
        target.value.setValue (newValue);
        return new UpdateObjectMirroredTransaction (target, stateOf (target), before);
    }

    /** The texts of the objects (by uid) and values that the received mirroring messages carry. */
    std::vector<juce::String> received()
    {
        std::vector<juce::String> texts;

        for (auto& state : receiver.takeStates())
        {
            // Each State is rebuilt as an object to read its content. Anything that is not a
            // MirroringMessage, null included, becomes "?" so that it still counts.
            auto* created = createObjectFromState (service.getExecutionContext(), state, false, nullptr);
            auto* message = dynamic_cast<MirroringMessage*> (created);

            if (message == nullptr)
                texts.push_back ("?");
            else
                texts.push_back (uidToString (message->state.getState()->uid) + " "
                                 + message->state.getState()->toShortString (2));

            // Nothing else here owns the rebuilt object, so it is destroyed once its text is
            // taken.
            if (created != nullptr)
                created->destroy();
        }

        return texts;
    }

    juce::String itemText (int index) const
    {
        // Uses the same format as received(), so a sent message can be compared with an item's
        // present State.
        return uidToString (item (index)->getUid()) + " " + stateOf (*item (index))->toShortString (2);
    }

    std::vector<int> values() const
    {
        std::vector<int> result;

        for (int i = 0; i < root->items.getNumElements(); ++i)
            result.push_back (item (i)->value.getValue());

        return result;
    }
};

using TransactionPtr = std::unique_ptr<Transaction, std::function<void (Transaction*)>>;

TransactionPtr hold (Transaction* t)
{
    // The reference taken here is given back when the pointer goes, so the transaction lives as
    // long as the result; pointers cast from it are borrowed.
    t->addReference();
    return TransactionPtr (t, [] (Transaction* p) { p->releaseReference (true); });
}

TEST_F (Transactions, CompositeOfThreeUpdatesUndoesLastFirstAndRedoesInOrder)
{
    auto composite = hold (new CompositeTransaction ("Edit"));
    auto* c = dynamic_cast<CompositeTransaction*> (composite.get());
    // Item 0 goes 1, 10, 11 and item 1 goes 2, 20. The third update's previous State holds 10, so
    // undoing from the last gives 10 and then 1; in forward order item 0 would end at 10.
    c->addTransaction (changeItem (*item (0), 10));
    c->addTransaction (changeItem (*item (1), 20));
    c->addTransaction (changeItem (*item (0), 11));
    // Taken while 11 and 20 are in place, for comparison with the redo messages later.
    const auto after0 = itemText (0), after1 = itemText (1);

    c->perform (&receiver);
    EXPECT_EQ (received().size(), 3u) << "performing writes each update's new State";
    EXPECT_EQ (values(), std::vector<int> ({ 11, 20, 3 })) << "performing applies nothing locally";

    c->undo (&receiver);
    EXPECT_EQ (values(), std::vector<int> ({ 1, 2, 3 }));
    const auto undone = received();
    ASSERT_EQ (undone.size(), 3u);
    EXPECT_TRUE (undone[0].startsWith (uidToString (item (0)->getUid()))) << "the last update of item 0 comes back first";
    EXPECT_TRUE (undone[1].startsWith (uidToString (item (1)->getUid())));
    EXPECT_TRUE (undone[2].startsWith (uidToString (item (0)->getUid())));
    EXPECT_EQ (undone[2], itemText (0)) << "the first update's previous State is the last one applied";

    c->redo (&receiver);
    EXPECT_EQ (values(), std::vector<int> ({ 11, 20, 3 }));
    const auto redone = received();
    ASSERT_EQ (redone.size(), 3u);
    EXPECT_TRUE (redone[0].startsWith (uidToString (item (0)->getUid())));
    EXPECT_TRUE (redone[1].startsWith (uidToString (item (1)->getUid())));
    EXPECT_EQ (redone[1], after1);
    // The first redo message still carries 10, so only its uid is checked; the third carries the
    // final 11.
    EXPECT_EQ (redone[2], after0);
}

TEST_F (Transactions, EachKindWritesWhatItsStepNeeds)
{
    // make is a function so that each transaction is built at its turn in the loop, from the
    // item's State at that time. The three numbers are the messages expected from each step.
    struct Case { const char* what; std::function<Transaction*()> make; size_t performed, undone, redone; };

    const Case cases[] = {
        { "update without previous State: not undone, but redone",
          [this] { item (0)->value.setValue (5); return new UpdateObjectMirroredTransaction (*item (0), stateOf (*item (0)), {}); },
          1, 0, 1 },
        { "update with previous State",
          [this] { return changeItem (*item (1), 6); }, 1, 1, 1 },
        { "creation: written when performed and redone, never undone",
          [this] { return new CreateObjectMirroredTransaction (*item (2), {}); }, 1, 0, 1 },
        { "destruction: only undone",
          [this] { return new DestroyObjectMirroredTransaction (*item (2), stateOf (*item (2))); }, 0, 1, 0 },
        { "dummy: nothing", [] { return new DummyTransaction ("mark"); }, 0, 0, 0 },
        { "empty composite: nothing", [] { return new CompositeTransaction(); }, 0, 0, 0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto t = hold (c.make());
        t->perform (&receiver);
        EXPECT_EQ (received().size(), c.performed);
        t->undo (&receiver);
        EXPECT_EQ (received().size(), c.undone);
        t->redo (&receiver);
        EXPECT_EQ (received().size(), c.redone);
    }
}

TEST_F (Transactions, CreationOfAnObjectDestroyedBeforePerformingWritesNothing)
{
    auto creation = hold (new CreateObjectMirroredTransaction (*item (2), {}));
    // No State was given and none has been taken yet, so with the item gone the transaction has
    // nothing to write, and its text names neither class nor uid.
    root->items.removeAt (2, true);

    creation->perform (&receiver);
    EXPECT_TRUE (received().empty());
    EXPECT_EQ (creation->toString(), "Create Object");
    creation->redo (&receiver);
    EXPECT_TRUE (received().empty()) << "a creation without State has nothing to redo";
}

TEST_F (Transactions, CreationTakesItsStateWhenFirstPerformed)
{
    auto creation = hold (new CreateObjectMirroredTransaction (*item (0), {}));
    // The transaction was made while the value was 1. The message must carry 42, which shows that
    // the State is read in perform and not in the constructor.
    item (0)->value.setValue (42);

    creation->perform (&receiver);
    EXPECT_EQ (received(), std::vector<juce::String> ({ itemText (0) })) << "the State as the whole change left it";
    EXPECT_TRUE (creation->toString().startsWith ("Create MirrorItem "));
    EXPECT_TRUE (creation->toString().endsWith (" " + uidToString (item (0)->getUid())));
}

TEST_F (Transactions, UndoingADestructionRecreatesTheObjectWithItsUid)
{
    auto* victim = item (1);
    // Copied now, because victim must not be used after the removal below.
    const auto uid = victim->getUid();

    // As the builders record it: the container's update first, the destruction last.
    auto composite = hold (new CompositeTransaction ("Delete"));
    auto* c = dynamic_cast<CompositeTransaction*> (composite.get());
    const auto itemsBefore = stateOf (root->items);
    // Built while the object still exists, since undo recreates the object from this State.
    auto* destruction = new DestroyObjectMirroredTransaction (*victim, StateObjectExporter::objectToState (*victim, ObjectExporter::exportNumChanges, true));
    root->items.removeAt (1, true);
    c->addTransaction (new UpdateObjectMirroredTransaction (root->items, stateOf (root->items), itemsBefore));
    // Undo runs from the last, so the item exists again before the list's earlier State, which
    // names it, is applied.
    c->addTransaction (destruction);
    ASSERT_EQ (service.space.findObject (uid), nullptr);

    c->perform (&receiver);
    // Drops what perform wrote, so the count at the end covers undo alone: one message for the
    // item and one for the list.
    received();
    c->undo (&receiver);

    EXPECT_EQ (values(), std::vector<int> ({ 1, 2, 3 }));
    EXPECT_EQ (item (1)->getUid(), uid);
    EXPECT_EQ (service.space.findObject (uid), item (1));
    EXPECT_EQ (received().size(), 2u);
}

TEST_F (Transactions, TextsAndPerformTime)
{
    EXPECT_EQ (CompositeTransaction().toString(), "Composite Transaction");
    EXPECT_EQ (CompositeTransaction ("Move").toString(), "Move");
    EXPECT_EQ (DummyTransaction().toString(), "");
    EXPECT_EQ (DummyTransaction ("Clear history").toString(), "Clear history");
    // A default-made transaction has no object, yet its text keeps the leading word.
    EXPECT_TRUE (UpdateObjectMirroredTransaction().toString().startsWith ("Update "));
    EXPECT_TRUE (DestroyObjectMirroredTransaction().toString().startsWith ("Delete "));
    EXPECT_TRUE (DestroyObjectMirroredTransaction (*item (0), stateOf (*item (0))).toString().startsWith ("Delete MirrorItem"));

    auto t = hold (new DummyTransaction ("Step"));
    const auto before = juce::Time::currentTimeMillis();
    // A DummyTransaction writes no messages, so it can do without a receiver, but performing still
    // stamps the time. The bounds below are inclusive because the readings can fall in the same
    // millisecond.
    t->perform (nullptr);
    const auto stamped = dynamic_cast<DummyTransaction*> (t.get())->performTime.getValue().toMilliseconds();
    EXPECT_GE (stamped, before);
    EXPECT_LE (stamped, juce::Time::currentTimeMillis());
}

/** A store that notes, as each message arrives, how many views watch one object. */
class ViewCountingStore : public StoreMessageProcessor
{
public:
    explicit ViewCountingStore (Object& watchedObject) : watched (watchedObject) {}

    void processMessages (const MessageStates& states, MessageOrigin* origin) override
    {
        // Adds one entry for each State, before the base class stores them, so the count is the
        // one at the moment of arrival.
        for (size_t i = 0; i < states.size(); ++i)
            viewCounts.push_back (watched.getNumViews());

        StoreMessageProcessor::processMessages (states, origin);
    }

    Object& watched;
    std::vector<int> viewCounts;
};

TEST_F (Transactions, AMirrorsEditNeverTouchesTheOriginalInAnotherServiceOfTheProcess)
{
    // The fixture's service holds the original "data"; a console service holds its mirror inside
    // an object of its own (as a launcher client does), with the same uids, so that a lookup of the
    // mirror's space by name from the console's thread finds the original in the other service.
    MirrorService console ("console");
    console.space.name.setValue ("own", Notify::no);
    // Both services join the program so that a lookup by name can reach either. They are removed
    // at the end, before the local console is destroyed.
    program.addService (service);
    program.addService (console);

    {
        const Service::ScopedCurrent onConsole (&console);
        ObjectSpace mirror;
        mirror.name.setValue ("data", Notify::no);
        auto* copy = makeRoot (mirror, {});
        auto* copied = makeItem (1);
        // Set before the append, so the item enters the mirror with the original's uid; the
        // assertion below confirms that the append kept it.
        copied->setUid (item (0)->getUid());
        copy->items.append (copied, false);
        ASSERT_EQ (copied->getUid(), item (0)->getUid());

        // Edits of the mirror, performed and undone: the messages leave this thread without the
        // original (which belongs to the other service's thread) ever being observed by them.
        const auto views = item (0)->getNumViews();
        auto update = hold (changeItem (*copied, 42));
        ViewCountingStore sent (*item (0));
        update->writePerformMessages (sent);
        update->writeUndoMessages (sent);
        EXPECT_EQ (sent.viewCounts, std::vector<int> ({ views, views }));

        // They still name the object by its address for the peer, with the mirror's States.
        VariableAddress address;
        ASSERT_TRUE (address.setObject (*copied, nullptr));

        for (auto& state : sent.takeStates())
        {
            auto* message = dynamic_cast<MirroringMessage*> (createObjectFromState (console.getExecutionContext(), state, false, nullptr));
            ASSERT_NE (message, nullptr);
            // The address alone would also fit the original, which has the same space name and
            // uid; the view counts above tell the two apart.
            EXPECT_EQ (message->pointer.getAddress(), address) << message->pointer.getAddress().toString();
            EXPECT_EQ (message->state.getState()->uid, copied->getUid());
            message->destroy();
        }

        mirror.clear();
    }

    program.removeService (console);
    program.removeService (service);
}

} // namespace
} // namespace zek::mirrortest
