/*
 * Checks that edits made inside a transaction scope become steps of a history that can be undone
 * and redone. A scope captures the State of what it is opened on, changes made while it is open
 * are gathered as creations, updates and destructions, and closing it performs them as one
 * composite, which goes to the history and to a receiver. Tests therefore keep the scope in a
 * block of its own and look at the history after that block. The first fixture uses a single
 * service that is not started, with a receiver that just stores messages; the second runs two
 * services and follows an edit from a mirror to its original and back.
 */
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ModalLoopScope.h"
#include "Zek/Network/CompositeTransaction.h"
#include "Zek/Network/History.h"
#include "Zek/Network/MirroredTransaction.h"
#include "Zek/Network/MirroringMessage.h"
#include "Zek/Network/ObjectSpaceMirroringRequest.h"
#include "Zek/Network/TransactionMakerObjectSpaceView.h"
#include "Zek/Network/Tests/TransactionTestSupport.h"
#include "Zek/Standard/DefaultPreset.h"
#include "Zek/Standard/PresetSelector.h"

namespace zek::mirrortest
{
namespace
{

/** One service, not started, whose space records transactions with a store as receiver. */
class TransactionScopes : public MirrorModelTest
{
protected:
    // Declared before the service so that it is constructed first and destroyed last: what it
    // installs is there for the service's whole life.
    HistoryLibraryInstaller installer;
    HistoryService service { "service" };
    StoreMessageProcessor receiver;
    std::unique_ptr<Service::ScopedCurrent> current;
    // Belongs to the space. A test that sets another root clears this pointer, and must then leave
    // item() and values() alone, since both read through it.
    MirrorRoot* root = nullptr;

    void SetUp() override
    {
        current = std::make_unique<Service::ScopedCurrent> (&service);
        root = makeRoot (service.space, { 1, 2, 3 });
        // Clearing leaves one entry, "Open", at position 0. That is why an untouched history
        // counts 1 transaction and the first recorded step is at position 1.
        service.history.clear ("Open");
        // Last, so that building the root above is not recorded and sends nothing to the receiver.
        service.space.enableTransactions (&receiver);
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: transactions stop while the service is still the current one.
        service.space.disableTransactions();
        current.reset();
    }

    MirrorItem* item (int index) const  { return root->items.getTypedElement (index); }
    History& history()                  { return service.history; }

    TransactionMakerObjectSpaceView& maker()
    {
        // Dereferenced without a check, so it may be called only while transactions are enabled.
        return *dynamic_cast<TransactionMakerObjectSpaceView*> (service.space.getTransactionMaker());
    }

    CompositeTransaction* lastStep()
    {
        // The entry at the current position, not the newest one: after an undo this is the step
        // before. Null when that entry is not a composite.
        return dynamic_cast<CompositeTransaction*> (history().transactions.getElement (history().getPosition()));
    }

    /** The kinds of the steps of the last composite: C(reate), U(pdate), D(elete), or N(ested). */
    juce::String kinds()
    {
        // One letter per step, in the order in which the steps are performed. A step of another
        // type adds no letter, and without a composite the text is empty.
        juce::String text;

        if (auto* composite = lastStep())
        {
            for (auto* t : composite->transactions.getElements())
            {
                if (dynamic_cast<CreateObjectMirroredTransaction*> (t)) text << "C";
                else if (dynamic_cast<UpdateObjectMirroredTransaction*> (t)) text << "U";
                else if (dynamic_cast<DestroyObjectMirroredTransaction*> (t)) text << "D";
                else if (dynamic_cast<CompositeTransaction*> (t)) text << "N";
            }
        }

        return text;
    }

    std::vector<int> values() const
    {
        // Follows the current order of the vector, so it shows removals and moves as well as
        // changed values.
        std::vector<int> result;

        for (int i = 0; i < root->items.getNumElements(); ++i)
            result.push_back (item (i)->value.getValue());

        return result;
    }
};

// An empty composite is dropped instead of being recorded. The single transaction left is "Open",
// and the stack must be back at 0 once the scope is gone.
TEST_F (TransactionScopes, AScopeThatChangesNothingLeavesNoTrace)
{
    {
        const TransactionScope scope ("Nothing", *item (0));
    }

    EXPECT_EQ (history().getNumTransactions(), 1);
    EXPECT_EQ (receiver.getNumStates(), 0);
    EXPECT_EQ (maker().getStackSize(), 0);
}

TEST_F (TransactionScopes, ChangesInOneScopeBecomeOneUndoableStep)
{
    {
        const TransactionScope scope ("Edit", *item (0));
        item (0)->value.setValue (10);
        // The second change joins the first: the update runs from 1 to 11, so undo goes to 1 and
        // never shows 10.
        item (0)->value.setValue (11);
    }

    EXPECT_EQ (history().getPosition(), 1);
    EXPECT_EQ (lastStep()->toString(), "Edit");
    EXPECT_EQ (kinds(), "U") << "two changes of one object give one update";
    EXPECT_EQ (receiver.getNumStates(), 1) << "performed: its messages went to the receiver";
    EXPECT_GT (lastStep()->performTime.getValue().toMilliseconds(), 0);

    history().undo();
    EXPECT_EQ (values(), std::vector<int> ({ 1, 2, 3 }));
    history().redo();
    EXPECT_EQ (values(), std::vector<int> ({ 11, 2, 3 }));
}

TEST_F (TransactionScopes, AScopeOnAVariableUndoesToTheValueBeforeIt)
{
    // What an accessor does for an edit: the scope is opened on the variable, not on its object.
    {
        const TransactionScope scope ("Edit", item (0)->value);
        item (0)->value.setValue (10);
    }

    ASSERT_EQ (history().getPosition(), 1);
    history().undo();
    EXPECT_EQ (values(), std::vector<int> ({ 1, 2, 3 }));
    history().redo();
    EXPECT_EQ (values(), std::vector<int> ({ 10, 2, 3 }));
}

TEST_F (TransactionScopes, AContinuousEditOfAVariableIsOneStepFromItsStartValue)
{
    Accessor accessor;
    // Taken before the drag starts, so it holds 2. The caller owns the backup, and objects of this
    // kind are released through destroy(), hence the deleter of its own.
    std::unique_ptr<Object, void (*) (Object*)> start (accessor.createBackup (item (1)->value), [] (Object* o) { o->destroy(); });

    // The intermediate steps of a drag, applied without history, then the recorded end.
    for (int v : { 20, 30 })
    {
        const Integer step (v);
        // An empty name and no start value: the variable changes, but nothing enters the history,
        // as the position of 1 after the last assignment shows.
        accessor.assign (item (1)->value, step, {}, nullptr);
    }

    const Integer last (40);
    // By now the variable holds 30. Passing the backup makes the recorded step run from 2 to 40
    // instead of from 30 to 40.
    accessor.assign (item (1)->value, last, "Drag", start.get());
    EXPECT_EQ (values(), std::vector<int> ({ 1, 40, 3 }));
    ASSERT_EQ (history().getPosition(), 1);

    history().undo();
    EXPECT_EQ (values(), std::vector<int> ({ 1, 2, 3 })) << "back to where the drag started, not to its last step";
    history().redo();
    EXPECT_EQ (values(), std::vector<int> ({ 1, 40, 3 }));
}

// Changes of one object are merged only while no other object changes between them. Here B comes
// between the two changes of A, so A gets two updates: 1 to 10 and 10 to 30. Undo has to run
// backwards, A to 10, B to 2, A to 1; in forward order A would end at 10.
TEST_F (TransactionScopes, ChangesOfABThenAGiveThreeUpdatesUndoneInReverse)
{
    {
        TransactionScope scope ("Edit", *item (0));
        // The scope was opened on item 0 alone, so item 1 is captured here, before its change,
        // while it still holds 2.
        scope.recordObject (*item (1), false);
        item (0)->value.setValue (10);
        item (1)->value.setValue (20);
        item (0)->value.setValue (30);
    }

    ASSERT_EQ (history().getPosition(), 1);
    EXPECT_EQ (kinds(), "UUU");
    // Index 2 is the third step, the change from 10 to 30.
    auto* secondOfA = dynamic_cast<UpdateObjectMirroredTransaction*> (lastStep()->transactions.getElement (2));
    ASSERT_NE (secondOfA, nullptr);
    ASSERT_NE (secondOfA->previousState, nullptr);
    EXPECT_TRUE (secondOfA->previousState->toShortString (2).contains ("10")) << "A's second update runs from the State left by its first";

    history().undo();
    EXPECT_EQ (values(), std::vector<int> ({ 1, 2, 3 }));
    history().redo();
    EXPECT_EQ (values(), std::vector<int> ({ 30, 20, 3 }));
}

// Scopes close in reverse order of their declaration, so the inner one is complete when the outer
// one ends and becomes a step of it. The outer scope has no change of its own, which leaves the
// single letter N.
TEST_F (TransactionScopes, NestedRecordedScopesBecomeNestedComposites)
{
    {
        const TransactionScope outer ("Edit", *root);
        const TransactionScope inner ("Inner", *item (1));
        item (1)->value.setValue (20);
    }

    ASSERT_EQ (history().getPosition(), 1);
    EXPECT_EQ (lastStep()->toString(), "Edit");
    EXPECT_EQ (kinds(), "N");
    history().undo();
    EXPECT_EQ (values(), std::vector<int> ({ 1, 2, 3 }));
}

// The values go 1 2 3, then 9 2 3, then 9 2 3 4, then 9 99 3 4, and after the removal 9 3 4.
// Performing the destruction last lets earlier steps still find the objects they address. Undo
// creates the item again under its old uid, so that whatever refers to it by uid finds it.
TEST_F (TransactionScopes, DestructionComesLastAndUndoRecreatesTheObjectWithItsUid)
{
    // Read beforehand, since the item is gone once the scope closes.
    const auto uid = item (1)->getUid();

    {
        TransactionScope scope ("Delete", *root);
        scope.recordObject (*item (0), false);
        scope.recordObject (*item (1), false);
        item (0)->value.setValue (9);
        root->items.append (makeItem (4), true);
        item (1)->value.setValue (99);      // pending when the item goes: dropped
        root->items.removeAt (1, true);
    }

    EXPECT_TRUE (kinds().startsWith ("UC")) << kinds();
    EXPECT_TRUE (kinds().endsWith ("D")) << "the destruction comes after every creation and update";
    // The first D is also the last letter, so there is exactly one destruction.
    EXPECT_EQ (kinds().indexOfChar ('D'), kinds().length() - 1);
    EXPECT_EQ (service.space.findObject (uid), nullptr);

    history().undo();
    ASSERT_EQ (root->items.getNumElements(), 3);
    EXPECT_EQ (values(), std::vector<int> ({ 1, 2, 3 }));
    EXPECT_EQ (item (1)->getUid(), uid);
    EXPECT_EQ (service.space.findObject (uid), item (1));

    history().redo();
    EXPECT_EQ (values(), std::vector<int> ({ 9, 3, 4 }));
}

// The scope is opened on the root without a deep capture, so no State of the item's internal
// variable exists and its change leaves no step.
TEST_F (TransactionScopes, InternalVariableChangesAreNotRecorded)
{
    {
        const TransactionScope scope ("Secret", *root);
        item (0)->secret.setValue (5);
    }

    EXPECT_EQ (history().getNumTransactions(), 1);
}

TEST_F (TransactionScopes, VolatileInsideRecordedIsANestedPartAndRecordedInsideVolatileRecordsNothing)
{
    {
        const TransactionScope scope ("Drag", *item (0));
        // Closes before the recorded scope, which takes it in as a nested composite called
        // "Volatile". The drag is then undoable because of the outer scope.
        const VolatileTransactionScope step (*item (0));
        item (0)->value.setValue (7);
    }

    ASSERT_EQ (history().getPosition(), 1);
    EXPECT_EQ (kinds(), "N");
    EXPECT_EQ (lastStep()->transactions.getElement (0)->toString(), "Volatile");
    // Empties the receiver, so that the count after the second block covers that block alone.
    receiver.takeStates();

    {
        // With the volatile scope outside, the recorded scope inside it adds nothing to the
        // history: the position stays 1. The change is still sent, and only once, although two
        // scopes close.
        const VolatileTransactionScope update (*item (1));
        const TransactionScope scope ("Inner", *item (1));
        item (1)->value.setValue (8);
        EXPECT_TRUE (service.space.isInsideVolatileTransaction());
    }

    EXPECT_EQ (history().getPosition(), 1) << "nothing recorded for undo";
    EXPECT_EQ (receiver.getNumStates(), 1) << "the inner scope's builder sent the change";
    EXPECT_EQ (maker().getStackSize(), 0);
}

// Entering a modal loop puts one entry on the stack of builders, and a scope opened inside puts a
// second on top. While the loop's entry lies below, closing the scope neither records nor sends.
// Leaving must take off exactly the entry that entering put on, or later scopes would stay
// suspended.
TEST_F (TransactionScopes, AModalLoopSuspendsRecordingAndLeavesTheStackAsItFoundIt)
{
    {
        // As a ModalLoopScope on the service's thread marks it.
        service.enterModalLoop();
        EXPECT_EQ (maker().getStackSize(), 1);

        {
            const TransactionScope scope ("In dialog", *item (0));
            item (0)->value.setValue (5);
            EXPECT_EQ (maker().getStackSize(), 2);
        }

        EXPECT_EQ (maker().getStackSize(), 1);
        service.leaveModalLoop();
    }

    EXPECT_EQ (maker().getStackSize(), 0);
    EXPECT_EQ (history().getNumTransactions(), 1);
    EXPECT_EQ (receiver.getNumStates(), 0);

    {
        const TransactionScope scope ("After", *item (0));
        item (0)->value.setValue (6);
    }

    EXPECT_EQ (history().getPosition(), 1) << "recording resumes after the loop";
}

TEST_F (TransactionScopes, WithoutEnabledTransactionsScopesOnlyEnterTheirSection)
{
    // TearDown calls this again, so disabling twice has to be harmless.
    service.space.disableTransactions();

    {
        const TransactionScope scope ("Edit", *item (0));
        // Without a builder nothing is gathered; the variable simply takes its value.
        EXPECT_EQ (scope.getBuilder(), nullptr);
        item (0)->value.setValue (5);
    }

    EXPECT_EQ (history().getNumTransactions(), 1);
    EXPECT_EQ (receiver.getNumStates(), 0);
}


//==============================================================================
/** The State of object with its owned objects nested, for comparing whole trees before and after. */
StatePtr deepState (const Object& object)
{
    // The nesting matters: without the owned objects, a change inside an item would not show when
    // two States of the root are compared.
    return StateObjectExporter::objectToState (object, 0, true);
}

// The scope is opened on the item, yet the update targets the one variable that changed and
// carries a plain integer, with 1 as the State to go back to.
TEST_F (TransactionScopes, AChangedVariableIsAnUpdateOfThatVariableAlone)
{
    {
        const TransactionScope scope ("Edit", *item (0));
        item (0)->value.setValue (10);
    }

    ASSERT_EQ (kinds(), "U");
    auto* update = dynamic_cast<UpdateObjectMirroredTransaction*> (lastStep()->transactions.getElement (0));
    EXPECT_EQ (update->target.get(), &item (0)->value) << "the update is addressed to the variable";
    ASSERT_NE (update->state, nullptr);
    EXPECT_EQ (update->state->getType(), State::Type::integer) << "the item's other variables are not sent";
    ASSERT_NE (update->previousState, nullptr);
    EXPECT_EQ (update->previousState->getInteger(), 1);
}

TEST_F (TransactionScopes, AScopeOnABareVariableCapturesAStateThatUndoPutsBack)
{
    struct Case
    {
        const char* name;
        // A function instead of a reference, because the item at an index may be another one by
        // the time its case runs.
        std::function<Object& (MirrorRoot&)> variable;
        std::function<void (MirrorRoot&)> change;
    };

    // The cases run one after the other on the same tree, and each ends with its change redone.
    // The values go from 1 2 3 to 1 20 3, grow to 1 20 3 4, shrink to 20 3 4 and are then
    // reordered. The counter case makes two changes, of which undo must go back past both.
    const Case cases[] = {
        { "an item's value",    [] (MirrorRoot& r) -> Object& { return r.items.getTypedElement (1)->value; },
                                [] (MirrorRoot& r) { r.items.getTypedElement (1)->value.setValue (20); } },
        { "the root's counter", [] (MirrorRoot& r) -> Object& { return r.counter; },
                                [] (MirrorRoot& r) { r.counter.setValue (4); r.counter.setValue (5); } },
        { "a vector grown",     [] (MirrorRoot& r) -> Object& { return r.items; },
                                [] (MirrorRoot& r) { r.items.append (makeItem (4), true); } },
        { "a vector shrunk",    [] (MirrorRoot& r) -> Object& { return r.items; },
                                [] (MirrorRoot& r) { r.items.removeAt (0, true); } },
        { "a vector reordered", [] (MirrorRoot& r) -> Object& { return r.items; },
                                [] (MirrorRoot& r) { r.items.move (0, 2, true); } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Taken anew for each case, since the tree keeps what the earlier cases did.
        const auto before = deepState (*root);

        {
            const TransactionScope scope (c.name, c.variable (*root));
            c.change (*root);
        }

        ASSERT_EQ (history().getPosition(), 1);
        const auto after = deepState (*root);
        // Makes sure that the change did something; otherwise the comparison after undo would hold
        // even if undo did nothing.
        ASSERT_FALSE (after->equals (*before));

        history().undo();
        EXPECT_TRUE (deepState (*root)->equals (*before)) << deepState (*root)->toShortString (4);
        history().redo();
        EXPECT_TRUE (deepState (*root)->equals (*after)) << deepState (*root)->toShortString (4);

        // Puts the position back to 0, so that each case can expect its step at 1.
        history().clear ("Open");
        receiver.takeStates();
    }
}

TEST_F (TransactionScopes, AnAtomicCaptureGivesEveryElementOfAVectorItsOwnState)
{
    const auto before = deepState (*root);

    {
        // The third argument captures the elements along with the root. The vector goes from 1 2 3
        // to 1 2 30, then to 2 30 once the first item is removed, so item (0) in the last line is
        // the one that was second, and the result is 20 30.
        const TransactionScope scope ("Tidy", *root, true);
        item (2)->value.setValue (30);
        root->items.removeAt (0, true);
        item (0)->value.setValue (20);
    }

    history().undo();
    EXPECT_EQ (values(), std::vector<int> ({ 1, 2, 3 })) << "the changed elements run from their captured States";
    EXPECT_TRUE (deepState (*root)->equals (*before));
}

TEST_F (TransactionScopes, AnAtomicCaptureGivesTheObjectsOfOwnedPointersAndMapsTheirOwnStates)
{
    auto* shelf = dynamic_cast<MirrorShelf*> (findClass ("MirrorShelf")->createObject());
    shelf->featured.set (makeItem (7), false);
    shelf->byName.set (new StringObject ("a"), makeItem (8), false);
    shelf->byName.set (new StringObject ("b"), makeItem (9), false);
    // The space takes the shelf as its new root, so the pointer kept by the fixture is cleared on
    // the next line.
    service.space.setRootObject (shelf, true);
    root = nullptr;

    // These pointers are used again after undo and redo. That works because updates change the
    // objects in place and do not replace them.
    auto* a = dynamic_cast<MirrorItem*> (shelf->byName.find (StringObject ("a")));
    auto* b = dynamic_cast<MirrorItem*> (shelf->byName.find (StringObject ("b")));
    ASSERT_NE (a, nullptr);
    const auto before = deepState (*shelf);

    {
        // Only the shelf is named. The capture has to reach the item in the owned pointer and the
        // values of the map by itself, which gives three updates, one for each item.
        const TransactionScope scope ("Rearrange", *shelf, true);
        shelf->featured->value.setValue (70);
        a->value.setValue (80);
        b->value.setValue (90);
    }

    ASSERT_EQ (history().getPosition(), 1);
    EXPECT_EQ (kinds(), "UUU");

    history().undo();
    EXPECT_EQ (shelf->featured->value.getValue(), 7);
    EXPECT_EQ (a->value.getValue(), 8);
    EXPECT_EQ (b->value.getValue(), 9);
    EXPECT_TRUE (deepState (*shelf)->equals (*before));

    history().redo();
    EXPECT_EQ (shelf->featured->value.getValue(), 70);
    EXPECT_EQ (b->value.getValue(), 90);
}

TEST_F (TransactionScopes, AnInternalVariableIsRecordedOnlyWhenItsStateWasCaptured)
{
    struct Case { const char* name; bool captured; int positionAfter; int secretAfterUndo; };

    // Captured, the change makes a step and undo brings back 0. Never captured, it makes none: the
    // position stays 0, undo has nothing to take back, and 5 remains.
    const Case cases[] = {
        { "captured with its item", true,  1, 0 },
        { "never captured",         false, 0, 5 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Set outside a scope, so it makes no step; it only gives both cases the same start.
        item (0)->secret.setValue (0);

        {
            TransactionScope scope ("Secret", *item (1));

            if (c.captured)
                scope.recordObject (*item (0), false);

            item (0)->secret.setValue (5);
        }

        EXPECT_EQ (history().getPosition(), c.positionAfter);
        history().undo();
        EXPECT_EQ (item (0)->secret.getValue(), c.secretAfterUndo);
        history().clear ("Open");
    }
}

TEST_F (TransactionScopes, ALaterCaptureOfAContainerKeepsTheStatesCapturedBeforeTheChange)
{
    // The engine's parameter banks capture their owner in the outermost transaction after a member
    // may already have changed: the member's update must still run from its first State.
    {
        TransactionScope scope ("Edit", *item (0));
        // The change comes before the root's capture on purpose. That later capture sees 10 in
        // this item, and if it replaced the first State, undo would stop at 10 instead of 1.
        item (0)->value.setValue (10);
        scope.recordObject (*root, true);
        // Item 1 still holds 2 here and changes on the next line, so its State is captured in
        // time.
        service.space.recordObjectInOutermostTransaction (*item (1), true, false);
        item (1)->value.setValue (20);
    }

    ASSERT_EQ (history().getPosition(), 1);
    history().undo();
    EXPECT_EQ (values(), std::vector<int> ({ 1, 2, 3 }));
    history().redo();
    EXPECT_EQ (values(), std::vector<int> ({ 10, 20, 3 }));
}

//==============================================================================
TEST_F (TransactionScopes, ApplyingAPresetInAScopeIsOneStepThatUndoTakesBack)
{
    struct Case { const char* name; std::function<Preset*()> make; int valueAfter; };

    // The last member is the value expected once the preset is applied: the default preset resets
    // it to 0, the other one writes its own 42.
    const Case cases[] = {
        { "the default preset", [] { return new DefaultPreset(); }, 0 },
        { "a value preset",     []
                                {
                                    auto* preset = dynamic_cast<MirrorValuePreset*> (findClass ("MirrorValuePreset")->createObject());
                                    preset->value.setValue (42, Notify::no);
                                    // The preset is not in the space yet, and nobody needs to hear
                                    // of its preparation.
                                    return preset;
                                }, 42 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Both start values are written outside a scope and so make no step. They differ from 0,
        // so that a reset by the default preset is visible in each of them.
        item (0)->value.setValue (1);
        item (0)->secret.setValue (7);
        std::unique_ptr<Preset> preset (c.make());

        {
            TransactionScope scope ("Apply preset", *item (0));
            // The preset gets the open scope to record through, so that what it resets is captured
            // first and a single undo brings all of it back.
            preset->applyTo (*item (0), &scope);
        }

        EXPECT_EQ (history().getPosition(), 1) << "one step";
        EXPECT_EQ (item (0)->value.getValue(), c.valueAfter);

        history().undo();
        EXPECT_EQ (item (0)->value.getValue(), 1);
        EXPECT_EQ (item (0)->secret.getValue(), 7) << "a variable the preset reset, internal or not, comes back";
        history().redo();
        EXPECT_EQ (item (0)->value.getValue(), c.valueAfter);

        history().clear ("Open");
    }
}

/** A selector beside an item, with one preset that it may override. */
class ItemPresetSelector : public PresetSelector
{
public:
    // Set by the test before use and not owned; the overrides below hand them out unchecked.
    MirrorItem* item = nullptr;
    Preset* preset = nullptr;
    // Stays 0 when the existing preset is overwritten, which tells that outcome from saving a new
    // one.
    int numSavedAsNew = 0;

    void getPresetNames (juce::StringArray& names) override     { names.add (preset->name.getValue()); }
    void selectPreset (const juce::String&, Notify) override    {}
    void saveAsNewPreset() override                             { ++numSavedAsNew; }
    void declareSelectionDependencies (VariableDependenciesDeclarator&) override {}
    Preset* getSelectedPreset() override                        { return preset; }
    Object* getTarget() override                                { return item; }
    void declareDependencies (VariableDependenciesDeclarator&) override {}
};

/** Answers every question with its first option. */
struct FirstOptionContext : public ExecutionContext
{
    bool ask (const juce::String&, bool& canceled, const juce::String&, const juce::String&, const juce::String&) override
    {
        // Both answers are needed: not canceled, and true for the first option.
        canceled = false;
        return true;
    }
};

TEST_F (TransactionScopes, OverridingAPresetIsOneStepThatUndoTakesBack)
{
    auto* shelf = dynamic_cast<MirrorShelf*> (findClass ("MirrorShelf")->createObject());
    // The item holds 30 and the preset 10, so the direction of the copy shows in the result:
    // saving writes the item's value into the preset.
    shelf->featured.set (makeItem (30), false);
    auto* preset = dynamic_cast<MirrorValuePreset*> (findClass ("MirrorValuePreset")->createObject());
    preset->name.setValue ("Bright", Notify::no);
    preset->value.setValue (10, Notify::no);
    shelf->presets.append (preset, false);
    service.space.setRootObject (shelf, true);
    root = nullptr;

    ItemPresetSelector selector;
    selector.item = shelf->featured.get();
    selector.preset = preset;
    FirstOptionContext context;
    // No scope is opened here. The step in the history comes from savePreset() itself, which names
    // it after the preset.
    selector.savePreset (context);

    EXPECT_EQ (selector.numSavedAsNew, 0);
    EXPECT_EQ (preset->value.getValue(), 30);
    ASSERT_EQ (history().getPosition(), 1) << "one step";
    EXPECT_EQ (lastStep()->toString(), "Update preset 'Bright'");

    history().undo();
    EXPECT_EQ (preset->value.getValue(), 10) << "the preset holds what it held before";
    history().redo();
    EXPECT_EQ (preset->value.getValue(), 30);
}

} // namespace
} // namespace zek::mirrortest

namespace zek::mirrortest
{
namespace
{

/** A service S whose space "data" is mirrored and a service C with a history that mirrors it,
    both running: C records its edits with S as the receiver, as a console edits a launcher. */
class MirrorEditing : public MirrorModelTest
{
protected:
    // First among the members, so it is in place before either service is constructed and goes
    // after both.
    HistoryLibraryInstaller installer;
    MirrorService s { "s" };
    HistoryService c { "c" };

    void SetUp() override
    {
        // Both services belong to the program before either starts, so that they can reach each
        // other from their first message on.
        program.addService (s);
        program.addService (c);
        ASSERT_TRUE (s.start());
        ASSERT_TRUE (c.start());
    }

    void TearDown() override
    {
        // Done on the thread of c, which owns the space, and before s stops, because s is the
        // receiver of these transactions.
        runOn (c, [&] { c.space.disableTransactions(); });
        s.stop (5000);
        c.stop (5000);
    }

    int valueOn (ScriptedService& service, ObjectSpace& space, int index)
    {
        // Remains -1 while there is no root or no such item, so a caller that polls simply sees a
        // value that does not match yet.
        int value = -1;
        // The space is read on its own service's thread. The call has to finish before value is
        // returned, as the lambda writes to a local variable.
        runOn (service, [&]
        {
            if (auto* root = dynamic_cast<MirrorRoot*> (space.getRoot()))
                if (auto* item = root->items.getTypedElement (index))
                    value = item->value.getValue();
        });
        return value;
    }
};

TEST_F (MirrorEditing, AnEditOnTheMirrorChangesTheOriginalAndUndoRestoresIt)
{
    runOn (s, [&]
    {
        makeRoot (s.space, { 1, 2, 3 });
        // The root exists before mirroring is enabled, so the first copy already contains the
        // three items.
        ASSERT_TRUE (s.space.enableMirroring (true, 20));
    });

    bool mirrored = false;
    // Blocks the thread of c until the copy has arrived or the time is up. The result is carried
    // out of the lambda, so that a failure ends the test before a missing root is used.
    runOn (c, [&] { mirrored = requestMirroringBlocking (c.space, "data", s, 3000); });
    ASSERT_TRUE (mirrored);

    runOn (c, [&]
    {
        // After the mirroring request, so that neither the arrival of the copy nor anything before
        // it counts as a step.
        c.history.clear ("Open");
        c.space.enableTransactions (&s);
        auto* item = dynamic_cast<MirrorRoot*> (c.space.getRoot())->items.getTypedElement (1);
        // Closes at the end of the lambda, still on the thread of c, and the change is sent to s
        // at that moment.
        const TransactionScope scope ("Edit", *item);
        item->value.setValue (50);
    });

    // The original changes only when s has handled the message on its own thread, so the test
    // polls. The mirror is checked directly, as undo works on it at once.
    EXPECT_TRUE (eventually ([&] { return valueOn (s, s.space, 1) == 50; }));
    EXPECT_EQ (c.history.getPosition(), 1);

    runOn (c, [&] { c.history.undo(); });
    EXPECT_EQ (valueOn (c, c.space, 1), 2) << "undone at once on the mirror";
    EXPECT_TRUE (eventually ([&] { return valueOn (s, s.space, 1) == 2; })) << "and on the original";

    runOn (c, [&] { c.history.redo(); });
    EXPECT_TRUE (eventually ([&] { return valueOn (s, s.space, 1) == 50; }));
}

TEST_F (MirrorEditing, AWholeObjectEditOnTheMirrorLeavesTheOriginalsInternalVariablesAlone)
{
    runOn (s, [&]
    {
        auto* root = makeRoot (s.space, { 1, 2, 3 });
        // The value to protect. The mirror's copy of this item holds 0 for the same variable, so
        // any whole-object State sent back would overwrite the 7.
        root->items.getTypedElement (1)->secret.setValue (7);
        ASSERT_TRUE (s.space.enableMirroring (true, 20));
    });

    bool mirrored = false;
    runOn (c, [&] { mirrored = requestMirroringBlocking (c.space, "data", s, 3000); });
    ASSERT_TRUE (mirrored);

    auto secretOnS = [&]
    {
        int secret = -1;
        runOn (s, [&] { secret = dynamic_cast<MirrorRoot*> (s.space.getRoot())->items.getTypedElement (1)->secret.getValue(); });
        return secret;
    };

    runOn (c, [&]
    {
        c.history.clear ("Open");
        c.space.enableTransactions (&s);
        auto* item = dynamic_cast<MirrorRoot*> (c.space.getRoot())->items.getTypedElement (1);
        // A stand-alone item with the old value 2, built before the change and owned by this
        // lambda. It serves as the State to go back to.
        std::unique_ptr<MirrorItem> previous (makeItem (item->value.getValue()));

        // As an accessor assigns a whole value: the object changes, then the change runs from a copy.
        TransactionScope scope ("Edit", *item);
        // Changed without notification, so the scope does not notice it by itself; the next line
        // has to report the change, with the copy as its start.
        item->value.setValue (50, Notify::no);
        scope.recordChangeFrom (*item, *previous);
    });

    EXPECT_TRUE (eventually ([&] { return valueOn (s, s.space, 1) == 50; }));
    // Checked after the 50 has arrived, which shows that the update was handled; earlier, the 7
    // would prove nothing.
    EXPECT_EQ (secretOnS(), 7) << "the mirror never held the original's internal variables: it sends none";

    runOn (c, [&] { c.history.undo(); });
    EXPECT_TRUE (eventually ([&] { return valueOn (s, s.space, 1) == 2; }));
    EXPECT_EQ (secretOnS(), 7);

    // An internal variable captured and changed on the mirror is undone there, and never sent.
    int secretOnC = -1;
    runOn (c, [&]
    {
        auto* item = dynamic_cast<MirrorRoot*> (c.space.getRoot())->items.getTypedElement (1);

        {
            const TransactionScope scope ("Secret", *item);
            // Opening the scope on the item captured its internal variable, so this change is
            // recorded together with the one below.
            item->secret.setValue (5);
            item->value.setValue (60);
        }

        c.history.undo();
        // Read between undo and redo, the only moment when the undone value is there to be seen.
        secretOnC = item->secret.getValue();
        c.history.redo();
    });

    EXPECT_EQ (secretOnC, 0);
    // Waiting for 60 makes sure that the redone step reached s before its internal variable is
    // checked one last time.
    EXPECT_TRUE (eventually ([&] { return valueOn (s, s.space, 1) == 60; }));
    EXPECT_EQ (secretOnS(), 7);
}

} // namespace
} // namespace zek::mirrortest
