/*
 * Runs recorded edits over a loopback TCP link between two services. An edit on the mirror inside
 * a transaction scope enters C's history and goes out through toS; the tests then poll S until its
 * items match, and undo and redo follow the same path. The last test goes around the history and
 * sends changed States by hand, to show which parts S refuses. Results leave the runOn lambdas
 * through captured locals, so the code counts on runOn returning after the lambda has run.
 */
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Network/MessageNetworkConnection.h"
#include "Zek/Network/MirroringMessage.h"
#include "Zek/Network/NetworkClient.h"
#include "Zek/Network/ObjectSpaceMirroringRequest.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Network/Tests/NetworkMessageTestSupport.h"
#include "Zek/Network/Tests/NetworkTestSupport.h"
#include "Zek/Network/Tests/TransactionTestSupport.h"
#include "Zek/Standard/DefaultPreset.h"

namespace zek::mirrortest
{
namespace
{

/** S owns the space "data" and listens on 127.0.0.1; C connects to it over TCP, mirrors the space
    and records its edits with S's proxy on the connection as receiver, as a console edits a
    launcher. */
class TransactionsOverTcp : public MirrorModelTest
{
protected:
    // Members are built in order, so the class of HistoryService is registered before c is made
    // and removed only after c is destroyed.
    HistoryLibraryInstaller installer;
    Recorder logS, logC;
    MirrorService s { "s", &logS };
    HistoryService c { "c", &logC };
    networktest::LoopbackLink link;
    MessageProcessor* toS = nullptr;

    void SetUp() override
    {
        program.addService (s);
        program.addService (c);
        ASSERT_TRUE (s.start());
        ASSERT_TRUE (c.start());

        ASSERT_NO_FATAL_FAILURE (link.open (s));

        runOn (s, [&]
        {
            // The root is filled before C asks for the mirror, so the mirror starts with the items
            // 1, 2 and 3 that the tests expect.
            makeRoot (s.space, { 1, 2, 3 });
            ASSERT_TRUE (s.space.enableMirroring (true, 20));
        });

        toS = link.client.connection.getMessageProcessor ("c", "s");
        bool mirrored = false;
        runOn (c, [&] { mirrored = requestMirroringBlocking (c.space, "data", *toS, 5000); });
        ASSERT_TRUE (mirrored) << logC.getLines().joinIntoString ("\n");

        runOn (c, [&]
        {
            // Recording starts on a cleared history and after the mirror is in place, so a test's
            // first edit brings getPosition to 1.
            c.history.clear ("Open");
            c.space.enableTransactions (toS);
        });
    }

    void TearDown() override
    {
        // Recording ends first because the space sends to toS, which comes from the connection
        // closed below.
        runOn (c, [&] { c.space.disableTransactions(); });
        runOn (s, [&] { s.space.disableMirroring(); });
        link.close();
        c.stop (4000);
        s.stop (4000);
    }

    /** The values of the items of the space's root, read on the service's thread. */
    std::vector<int> valuesOn (ScriptedService& service, ObjectSpace& space)
    {
        std::vector<int> values;
        runOn (service, [&]
        {
            if (auto* root = dynamic_cast<MirrorRoot*> (space.getRoot()))
                for (int i = 0; i < root->items.getNumElements(); ++i)
                    values.push_back (root->items.getTypedElement (i)->value.getValue());
        });
        return values;
    }

    bool sHolds (std::vector<int> expected)
    {
        // Edits reach S some time after C's lambda returns, so the list is read afresh until it
        // matches in count, order and values.
        return eventually ([&] { return valuesOn (s, s.space) == expected; });
    }

    MirrorItem* itemOnC (int index)
    {
        // Needs a mirrored root in place and a valid index.
        return dynamic_cast<MirrorRoot*> (c.space.getRoot())->items.getTypedElement (index);
    }
};

TEST_F (TransactionsOverTcp, AnEditOnTheMirrorChangesTheOriginalAndUndoAndRedoFollow)
{
    runOn (c, [&]
    {
        const TransactionScope scope ("Edit", *itemOnC (1));
        itemOnC (1)->value.setValue (50);
    });

    EXPECT_TRUE (sHolds ({ 1, 50, 3 })) << logS.getLines().joinIntoString ("\n");
    EXPECT_EQ (c.history.getPosition(), 1);

    runOn (c, [&] { c.history.undo(); });
    EXPECT_EQ (valuesOn (c, c.space), std::vector<int> ({ 1, 2, 3 })) << "undone at once on the mirror";
    EXPECT_TRUE (sHolds ({ 1, 2, 3 })) << "and on the original, over the connection";

    runOn (c, [&] { c.history.redo(); });
    EXPECT_TRUE (sHolds ({ 1, 50, 3 }));
}

TEST_F (TransactionsOverTcp, ADeletionOnTheMirrorIsUndoneOnTheOriginalWithTheObjectsUid)
{
    juce::uint64 uid = 0;

    runOn (c, [&]
    {
        auto* root = dynamic_cast<MirrorRoot*> (c.space.getRoot());
        uid = itemOnC (0)->getUid();
        const TransactionScope scope ("Delete", *root, true);
        // Index 2 is used before the removal shifts the items: 1, 2, 3 becomes 1, 2, 30 and then
        // 2, 30. Both changes share the scope, so one undo reverts both.
        itemOnC (2)->value.setValue (30);
        root->items.removeAt (0, true);
    });

    EXPECT_TRUE (sHolds ({ 2, 30 })) << logS.getLines().joinIntoString ("\n");

    runOn (c, [&] { c.history.undo(); });
    EXPECT_EQ (valuesOn (c, c.space), std::vector<int> ({ 1, 2, 3 }));
    EXPECT_TRUE (sHolds ({ 1, 2, 3 })) << logS.getLines().joinIntoString ("\n");

    bool sameUid = false;
    runOn (s, [&]
    {
        auto* root = dynamic_cast<MirrorRoot*> (s.space.getRoot());
        sameUid = root != nullptr && root->items.getNumElements() == 3 && root->items.getElement (0)->getUid() == uid;
    });
    EXPECT_TRUE (sameUid) << "the item comes back on the original with its uid";

    runOn (c, [&] { c.history.redo(); });
    EXPECT_TRUE (sHolds ({ 2, 30 }));
}

TEST_F (TransactionsOverTcp, APresetAppliedOnTheMirrorIsOneStepThatUndoTakesBackOnTheOriginal)
{
    runOn (c, [&]
    {
        auto* preset = dynamic_cast<MirrorValuePreset*> (findClass ("MirrorValuePreset")->createObject());
        // This reference keeps the preset alive through its use; it is given back after the scope
        // has closed.
        preset->addReference();
        preset->value.setValue (77, Notify::no);

        {
            TransactionScope scope ("Apply preset", *itemOnC (1));
            // applyTo records the item's value in the scope before it turns 2 into 77. The default
            // preset then turns 3 into 0 under the same scope, so the history moves by one step,
            // not two.
            preset->applyTo (*itemOnC (1), &scope);
            DefaultPreset().applyTo (*itemOnC (2), &scope);
        }

        preset->releaseReference (true);
    });

    EXPECT_TRUE (sHolds ({ 1, 77, 0 }));
    EXPECT_EQ (c.history.getPosition(), 1);

    runOn (c, [&] { c.history.undo(); });
    EXPECT_TRUE (sHolds ({ 1, 2, 3 }));
    runOn (c, [&] { c.history.redo(); });
    EXPECT_TRUE (sHolds ({ 1, 77, 0 }));
}

TEST_F (TransactionsOverTcp, AMirrorChangesNothingReadOnlyOfTheOriginal)
{
    runOn (s, [&]
    {
        auto* root = dynamic_cast<MirrorRoot*> (s.space.getRoot());
        root->sealedItems.append (makeItem (7), true);
    });

    auto* rootOnC = dynamic_cast<MirrorRoot*> (c.space.getRoot());
    // The new item must have reached the mirror first, because cases below use element 0 of its
    // read-only list.
    ASSERT_TRUE (eventually ([&]
    {
        int count = 0;
        runOn (c, [&] { count = rootOnC->sealedItems.getNumElements(); });
        return count == 1;
    }));

    struct Case
    {
        const char* what;
        std::function<Object& (MirrorRoot&)> change;    // changes the mirror, gives what to send
        // Whether S is expected to take counter = 5 from the message; true only where the whole
        // root is sent.
        bool counterTaken;
    };

    const Case cases[] = {
        { "a read-only number", [] (MirrorRoot& r) -> Object& { r.sealed.setValue (99, Notify::no); return r.sealed; }, false },
        { "an item added to a read-only list",
          [] (MirrorRoot& r) -> Object& { r.sealedItems.append (makeItem (8), false); return r.sealedItems; }, false },
        { "a value of an item in a read-only list",
          [] (MirrorRoot& r) -> Object& { r.sealedItems.getTypedElement (0)->value.setValue (70, Notify::no);
                                          return r.sealedItems.getTypedElement (0)->value; }, false },
        { "an item of a read-only list moved into an editable one",
          [] (MirrorRoot& r) -> Object&
          {
              auto* item = r.sealedItems.getTypedElement (0);
              // The extra reference keeps the item alive while it is in neither list. Only the
              // editable list is sent, yet S must refuse it because of the item it names.
              item->addReference();
              r.sealedItems.removeAt (0, false);
              r.items.append (item, false);
              item->releaseReference (false);
              return r.items;
          }, false },
        { "the whole root, with an editable number beside the read-only ones",
          [] (MirrorRoot& r) -> Object&
          {
              // One message mixes allowed and refused changes: S takes the counter but keeps
              // sealed at 0 and its one sealed item.
              r.counter.setValue (5, Notify::no);
              r.sealed.setValue (99, Notify::no);
              r.sealedItems.clear (false);
              return r;
          }, true },
    };

    for (const auto& c0 : cases)
    {
        SCOPED_TRACE (c0.what);
        // Emptied for each case, or a refusal logged by the one before would end the wait below at
        // once.
        logS.clear();

        runOn (c, [&]
        {
            // The mirror is changed without a record, then its State, read-only variables with it, is
            // sent as a peer could.
            auto& changed = c0.change (*rootOnC);
            const MirroringMessage message (changed, StateObjectExporter::objectToMirroringState (changed, true, true));
            toS->sendMessage (message);
        });

        bool counterTaken = false;
        // The logged refusal is the sign that S has handled the message; its values cannot show
        // that, since a refused change leaves them as they were.
        EXPECT_TRUE (eventually ([&] { return logS.getLines().joinIntoString ("\n").contains ("read-only"); }))
            << logS.getLines().joinIntoString ("\n");

        runOn (s, [&]
        {
            auto* root = dynamic_cast<MirrorRoot*> (s.space.getRoot());
            counterTaken = root->counter.getValue() == 5;
            EXPECT_EQ (root->sealed.getValue(), 0);
            ASSERT_EQ (root->sealedItems.getNumElements(), 1);
            EXPECT_EQ (root->sealedItems.getTypedElement (0)->value.getValue(), 7);
            EXPECT_EQ (root->items.getNumElements(), 3);
        });

        EXPECT_EQ (counterTaken, c0.counterTaken);

        // The original's next difference puts the mirror back.
        runOn (s, [&] { dynamic_cast<MirrorRoot*> (s.space.getRoot())->counter.setValue (0); });
        runOn (c, [&]
        {
            // Recording is off while the mirror is emptied, so the clearing is not sent to S as an
            // edit. The mirror is then fetched anew and recording resumes.
            c.space.disableTransactions();
            c.space.clear();
        });
        bool mirrored = false;
        runOn (c, [&]
        {
            mirrored = requestMirroringBlocking (c.space, "data", *toS, 5000);
            c.space.enableTransactions (toS);
        });
        ASSERT_TRUE (mirrored);
        // Clearing the space did away with the old root, so the cached pointer is renewed before
        // the next case.
        rootOnC = dynamic_cast<MirrorRoot*> (c.space.getRoot());
    }
}

} // namespace
} // namespace zek::mirrortest
