#include "Zek/Core/Accessor.h"
#include "Zek/Core/ModalLoopScope.h"
#include "Zek/Network/CompositeTransaction.h"
#include "Zek/Network/History.h"
#include "Zek/Network/MirroredTransaction.h"
#include "Zek/Network/MirroringMessage.h"
#include "Zek/Network/ObjectSpaceMirroringRequest.h"
#include "Zek/Network/TransactionMakerObjectSpaceView.h"
#include "Zek/Network/Tests/MirroringTestSupport.h"

namespace zek::mirrortest
{
namespace
{

/** A service with a history for its space "data". */
class HistoryService : public MirrorService
{
public:
    using MirrorService::MirrorService;
    History* getHistory() override      { return &history; }
    History history;
};

class HistoryServiceClass : public CppClassOf<HistoryService, HistoryServiceClass>
{
public:
    HistoryServiceClass() : CppClassOf ({ "MirrorService", false }) {}
};

class HistoryTestLibrary : public Library
{
public:
    HistoryTestLibrary()                            { addClass<HistoryServiceClass> ("HistoryService"); }
    juce::String getLibraryName() const override    { return "HistoryServiceTests"; }
};

/** Registers the service's class before the service is made (its spaces are found through it). */
struct HistoryLibraryInstaller
{
    HistoryLibraryInstaller()   { TopLevelLibrary::getInstance()->addLibrary (std::make_unique<HistoryTestLibrary>()); }
    ~HistoryLibraryInstaller()
    {
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
            topLevel->removeLibrary ("HistoryServiceTests");
    }
};

/** One service, not started, whose space records transactions with a store as receiver. */
class TransactionScopes : public MirrorModelTest
{
protected:
    HistoryLibraryInstaller installer;
    HistoryService service { "service" };
    StoreMessageProcessor receiver;
    std::unique_ptr<Service::ScopedCurrent> current;
    MirrorRoot* root = nullptr;

    void SetUp() override
    {
        current = std::make_unique<Service::ScopedCurrent> (&service);
        root = makeRoot (service.space, { 1, 2, 3 });
        service.history.clear ("Open");
        service.space.enableTransactions (&receiver);
    }

    void TearDown() override
    {
        service.space.disableTransactions();
        current.reset();
    }

    MirrorItem* item (int index) const  { return root->items.getTypedElement (index); }
    History& history()                  { return service.history; }

    TransactionMakerObjectSpaceView& maker()
    {
        return *dynamic_cast<TransactionMakerObjectSpaceView*> (service.space.getTransactionMaker());
    }

    CompositeTransaction* lastStep()
    {
        return dynamic_cast<CompositeTransaction*> (history().transactions.getElement (history().getPosition()));
    }

    /** The kinds of the steps of the last composite: C(reate), U(pdate), D(elete), or N(ested). */
    juce::String kinds()
    {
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
        std::vector<int> result;

        for (int i = 0; i < root->items.getNumElements(); ++i)
            result.push_back (item (i)->value.getValue());

        return result;
    }
};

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
    std::unique_ptr<Object, void (*) (Object*)> start (accessor.createBackup (item (1)->value), [] (Object* o) { o->destroy(); });

    // The intermediate steps of a drag, applied without history, then the recorded end.
    for (int v : { 20, 30 })
    {
        const Integer step (v);
        accessor.assign (item (1)->value, step, {}, nullptr);
    }

    const Integer last (40);
    accessor.assign (item (1)->value, last, "Drag", start.get());
    EXPECT_EQ (values(), std::vector<int> ({ 1, 40, 3 }));
    ASSERT_EQ (history().getPosition(), 1);

    history().undo();
    EXPECT_EQ (values(), std::vector<int> ({ 1, 2, 3 })) << "back to where the drag started, not to its last step";
    history().redo();
    EXPECT_EQ (values(), std::vector<int> ({ 1, 40, 3 }));
}

TEST_F (TransactionScopes, ChangesOfABThenAGiveThreeUpdatesUndoneInReverse)
{
    {
        TransactionScope scope ("Edit", *item (0));
        scope.recordObject (*item (1), false);
        item (0)->value.setValue (10);
        item (1)->value.setValue (20);
        item (0)->value.setValue (30);
    }

    ASSERT_EQ (history().getPosition(), 1);
    EXPECT_EQ (kinds(), "UUU");
    auto* secondOfA = dynamic_cast<UpdateObjectMirroredTransaction*> (lastStep()->transactions.getElement (2));
    ASSERT_NE (secondOfA, nullptr);
    ASSERT_NE (secondOfA->previousState, nullptr);
    EXPECT_TRUE (secondOfA->previousState->toShortString (2).contains ("10")) << "A's second update runs from the State left by its first";

    history().undo();
    EXPECT_EQ (values(), std::vector<int> ({ 1, 2, 3 }));
    history().redo();
    EXPECT_EQ (values(), std::vector<int> ({ 30, 20, 3 }));
}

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

TEST_F (TransactionScopes, DestructionComesLastAndUndoRecreatesTheObjectWithItsUid)
{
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
        const VolatileTransactionScope step (*item (0));
        item (0)->value.setValue (7);
    }

    ASSERT_EQ (history().getPosition(), 1);
    EXPECT_EQ (kinds(), "N");
    EXPECT_EQ (lastStep()->transactions.getElement (0)->toString(), "Volatile");
    receiver.takeStates();

    {
        const VolatileTransactionScope update (*item (1));
        const TransactionScope scope ("Inner", *item (1));
        item (1)->value.setValue (8);
        EXPECT_TRUE (service.space.isInsideVolatileTransaction());
    }

    EXPECT_EQ (history().getPosition(), 1) << "nothing recorded for undo";
    EXPECT_EQ (receiver.getNumStates(), 1) << "the inner scope's builder sent the change";
    EXPECT_EQ (maker().getStackSize(), 0);
}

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
    service.space.disableTransactions();

    {
        const TransactionScope scope ("Edit", *item (0));
        EXPECT_EQ (scope.getBuilder(), nullptr);
        item (0)->value.setValue (5);
    }

    EXPECT_EQ (history().getNumTransactions(), 1);
    EXPECT_EQ (receiver.getNumStates(), 0);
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
    HistoryLibraryInstaller installer;
    MirrorService s { "s" };
    HistoryService c { "c" };

    void SetUp() override
    {
        program.addService (s);
        program.addService (c);
        ASSERT_TRUE (s.start());
        ASSERT_TRUE (c.start());
    }

    void TearDown() override
    {
        runOn (c, [&] { c.space.disableTransactions(); });
        s.stop (5000);
        c.stop (5000);
    }

    int valueOn (ScriptedService& service, ObjectSpace& space, int index)
    {
        int value = -1;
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
        ASSERT_TRUE (s.space.enableMirroring (true, 20));
    });

    bool mirrored = false;
    runOn (c, [&] { mirrored = requestMirroringBlocking (c.space, "data", s, 3000); });
    ASSERT_TRUE (mirrored);

    runOn (c, [&]
    {
        c.history.clear ("Open");
        c.space.enableTransactions (&s);
        auto* item = dynamic_cast<MirrorRoot*> (c.space.getRoot())->items.getTypedElement (1);
        const TransactionScope scope ("Edit", *item);
        item->value.setValue (50);
    });

    EXPECT_TRUE (eventually ([&] { return valueOn (s, s.space, 1) == 50; }));
    EXPECT_EQ (c.history.getPosition(), 1);

    runOn (c, [&] { c.history.undo(); });
    EXPECT_EQ (valueOn (c, c.space, 1), 2) << "undone at once on the mirror";
    EXPECT_TRUE (eventually ([&] { return valueOn (s, s.space, 1) == 2; })) << "and on the original";

    runOn (c, [&] { c.history.redo(); });
    EXPECT_TRUE (eventually ([&] { return valueOn (s, s.space, 1) == 50; }));
}

} // namespace
} // namespace zek::mirrortest
