#include "Zek/Network/MessageNetworkConnection.h"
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
            makeRoot (s.space, { 1, 2, 3 });
            ASSERT_TRUE (s.space.enableMirroring (true, 20));
        });

        toS = link.client.connection.getMessageProcessor ("c", "s");
        bool mirrored = false;
        runOn (c, [&] { mirrored = requestMirroringBlocking (c.space, "data", *toS, 5000); });
        ASSERT_TRUE (mirrored) << logC.getLines().joinIntoString ("\n");

        runOn (c, [&]
        {
            c.history.clear ("Open");
            c.space.enableTransactions (toS);
        });
    }

    void TearDown() override
    {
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
        return eventually ([&] { return valuesOn (s, s.space) == expected; });
    }

    MirrorItem* itemOnC (int index)
    {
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
        preset->addReference();
        preset->value.setValue (77, Notify::no);

        {
            TransactionScope scope ("Apply preset", *itemOnC (1));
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

} // namespace
} // namespace zek::mirrortest
