/*
 * Checks an object space through its root and the names that lead into it. The first tests give a
 * service's space a root, by attaching one or from a mirrored answer, and follow what clearing,
 * mirroring and transactions do to the space. One of them resolves an address in the space of
 * another service, found by the space's name. The later tests build a path from an object to a
 * variable inside it and follow the same path from a second object.
 */
#include "Zek/Container/RelativeObjectPath.h"
#include "Zek/Network/Tests/MirroringTestSupport.h"

namespace zek::mirrortest
{
namespace
{

class NetworkObjectSpaceRoot : public MirrorModelTest
{
protected:
    MirrorService service { "service", &log };
    Recorder log;
};

TEST_F (NetworkObjectSpaceRoot, AnObjectAskingForUidOneBecomesTheRootEvenWhenUidOneIsTaken)
{
    const Service::ScopedCurrent current (&service);
    auto* first = makeRoot (service.space, { 1 });
    EXPECT_EQ (first->getUid(), 1u);
    EXPECT_EQ (service.space.getRoot(), first);

    // This root is attached by hand, because it must ask for uid 1 while the first root still
    // holds it. The uid search goes upwards, so it is registered as 2 with one conflict reported,
    // and it still takes over as the root.
    auto* second = dynamic_cast<MirrorRoot*> (findClass ("MirrorRoot")->createObject());
    second->addReference();
    second->setUid (1);
    second->attach (&service.space, nullptr, &service.space);

    EXPECT_EQ (second->getUid(), 2u) << "registered under the next free uid";
    EXPECT_EQ (service.space.getRoot(), second);
    EXPECT_EQ (log.count ("error !!!!!!!!! UID Conflict !!!!!!!!!"), 1);
    // Passing false drops the count taken above without deleting the object should it reach zero.
    second->releaseReference (false);
}

TEST_F (NetworkObjectSpaceRoot, ClearReleasesTheTreeButNotWithoutARoot)
{
    const Service::ScopedCurrent current (&service);
    auto* loose = makeItem (1);
    loose->addReference();
    loose->setUid (0x55);
    loose->attach (&service.space, nullptr, nullptr);

    service.space.clear();
    EXPECT_EQ (service.space.findObject (0x55), loose) << "a space without root is left as it is";

    makeRoot (service.space, { 1, 2 });
    // The root, its two items and the loose object make four.
    EXPECT_EQ (service.space.getNumObjects(), 4);
    service.space.clear();
    EXPECT_EQ (service.space.getRoot(), nullptr);
    EXPECT_EQ (service.space.getNumObjects(), 0) << "uids outside the root's tree are forgotten too";
    EXPECT_EQ (service.space.findObject (0x55), nullptr);
    // The reference taken at the start keeps loose alive after clear() has forgotten its uid; it
    // is given up here.
    loose->releaseReference();
}

TEST_F (NetworkObjectSpaceRoot, MirroringIsEnabledOnceAndAnsweredRootsReplaceTheCopy)
{
    const Service::ScopedCurrent current (&service);
    // The second argument is a rate per second: 20 gives a period of 1 / 20 = 0.05 seconds.
    ASSERT_TRUE (service.space.enableMirroring (true, 20));
    auto* mirrorer = dynamic_cast<ObjectSpaceMirrorer*> (service.space.getMirrorer());
    ASSERT_NE (mirrorer, nullptr);
    EXPECT_DOUBLE_EQ (mirrorer->getPeriod(), 0.05);

    // A repeated call answers true but changes nothing; a rate of 5 would have meant a period of
    // 0.2.
    EXPECT_TRUE (service.space.enableMirroring (false, 5));
    EXPECT_EQ (service.space.getMirrorer(), mirrorer) << "the first mirrorer and its period stay";
    EXPECT_DOUBLE_EQ (mirrorer->getPeriod(), 0.05);

    // Answers of a mirroring request: not a pointer, a pointer holding a tree, an empty pointer.
    auto integer = makeItem (3);
    // A refused answer stays with the caller, which has to destroy it.
    EXPECT_FALSE (service.space.setMirroredRoot (integer));
    integer->destroy();

    ObjectOwnedPointer answer;
    auto* tree = dynamic_cast<MirrorRoot*> (findClass ("MirrorRoot")->createObject());
    auto* item = makeItem (8);
    item->setUid (0x77);
    tree->items.append (item, false);
    answer.set (tree, false);

    // The tree moves from the pointer into the space: the root gets uid 1, its item keeps the 0x77
    // it came with, and the pointer is left empty so that the tree has one owner.
    EXPECT_TRUE (service.space.setMirroredRoot (&answer));
    EXPECT_EQ (service.space.getRoot(), tree);
    EXPECT_EQ (tree->getUid(), 1u);
    EXPECT_EQ (service.space.findObject (0x77), item);
    EXPECT_EQ (answer.get(), nullptr) << "taken out of the answer";

    ObjectOwnedPointer empty;
    // An empty pointer is a valid answer that means no root, so the previous tree and its uids
    // leave the space.
    EXPECT_TRUE (service.space.setMirroredRoot (&empty));
    EXPECT_EQ (service.space.getRoot(), nullptr);
    EXPECT_EQ (service.space.getNumObjects(), 0);
    service.space.disableMirroring();
    EXPECT_FALSE (service.space.isMirroringEnabled());
}

TEST_F (NetworkObjectSpaceRoot, TransactionsAreSwitchedOnceWithTheirFirstReceiver)
{
    StoreMessageProcessor first, second;
    EXPECT_FALSE (service.space.isTransactionsEnabled());

    service.space.enableTransactions (&first);
    // Enabling is not counted: this second call is ignored, and one disable ends it, after which
    // another receiver can be set.
    service.space.enableTransactions (&second);
    EXPECT_TRUE (service.space.isTransactionsEnabled());
    EXPECT_EQ (service.space.getTransactionReceiver(), &first);

    service.space.disableTransactions();
    EXPECT_FALSE (service.space.isTransactionsEnabled());
    EXPECT_EQ (service.space.getTransactionReceiver(), nullptr);

    service.space.enableTransactions (&second);
    EXPECT_EQ (service.space.getTransactionReceiver(), &second);
    service.space.disableTransactions();
}

TEST_F (NetworkObjectSpaceRoot, AddressesResolveInTheSpacesOfOtherServicesByName)
{
    MirrorService other ("other");
    other.space.name.setValue ("elsewhere", Notify::no);
    program.addService (service);
    program.addService (other);

    MirrorRoot* otherRoot = nullptr;

    {
        const Service::ScopedCurrent current (&other);
        otherRoot = makeRoot (other.space, { 4 });
    }

    const Service::ScopedCurrent current (&service);
    auto* ownRoot = makeRoot (service.space, { 1 });
    auto* target = dynamic_cast<MirrorItem*> (otherRoot->items.getElement (0));

    VariableAddress address;
    ASSERT_TRUE (address.setObject (target->value));
    EXPECT_EQ (address.toString(), "elsewhere " + uidToString (target->getUid()) + ".value");

    ObjectSpaceBase* space = nullptr;
    juce::String error;
    // The search starts from the root of the own space, but the name in the address leads to the
    // other one, which is handed back in space.
    EXPECT_EQ (address.resolve (*ownRoot, space, error), &target->value) << error;
    EXPECT_EQ (space, &other.space);

    address.spaceName = "nowhere";
    EXPECT_EQ (address.resolve (*ownRoot, space, error), nullptr);
    EXPECT_EQ (error, "Could not find space nowhere when resolving address " + address.toString());
}

} // namespace
} // namespace zek::mirrortest

namespace zek::mirrortest
{
namespace
{

using NetworkRelativePath = MirrorModelTest;

TEST_F (NetworkRelativePath, APathInsideAVectorOfOneObjectLeadsToTheSameVariableElsewhere)
{
    auto* cls = findClass ("MirrorRoot");
    std::unique_ptr<Object, void (*) (Object*)> first (cls->createObject(), [] (Object* o) { o->destroy(); });
    std::unique_ptr<Object, void (*) (Object*)> second (cls->createObject(), [] (Object* o) { o->destroy(); });
    auto& a = *dynamic_cast<MirrorRoot*> (first.get());
    auto& b = *dynamic_cast<MirrorRoot*> (second.get());

    a.items.append (makeItem (1), false);
    b.items.append (makeItem (2), false);
    auto* aItem = dynamic_cast<MirrorItem*> (a.items.getElement (0));
    auto* bItem = dynamic_cast<MirrorItem*> (b.items.getElement (0));

    RelativeObjectPath path;
    ASSERT_TRUE (path.build (a, aItem->value));
    // The path goes from the root to its vector, to the element, to the element's variable. The
    // element's step has no name, so it is clear only while the vector holds one object.
    ASSERT_EQ (path.steps.size(), 3u);
    EXPECT_EQ (path.steps[0].name, "items");
    EXPECT_EQ (path.steps[1].name, "");
    EXPECT_EQ (path.steps[2].name, "value");
    EXPECT_EQ (path.resolve (b), &bItem->value);

    // With two objects in the vector, the step cannot say which one is meant.
    a.items.append (makeItem (3), false);
    RelativeObjectPath ambiguous;
    EXPECT_FALSE (ambiguous.build (a, aItem->value));
    EXPECT_TRUE (ambiguous.steps.empty());

    // A path whose class does not match where it leads finds nothing; the shorter path orders first.
    RelativeObjectPath toCounter;
    ASSERT_TRUE (toCounter.build (a, a.counter));
    // The path was built from a MirrorRoot, and bItem is a MirrorItem.
    EXPECT_EQ (toCounter.resolve (*bItem), nullptr);
    EXPECT_TRUE (toCounter < path);
    EXPECT_FALSE (path < toCounter);
}

TEST_F (NetworkRelativePath, VariableNamesAndTheirPlainWords)
{
    struct Case { const char* text; bool isName; };
    // A name starts with a small letter and goes on with letters or digits; empty text, a leading
    // capital or digit, an underscore and a blank are each refused.
    const Case cases[] = { { "value", true }, { "performTime", true }, { "x2", true }, { "", false },
                           { "Value", false }, { "2x", false }, { "per_form", false }, { "a b", false } };

    for (auto& c : cases)
        EXPECT_EQ (isVariableName (c.text), c.isName) << c.text;

    VariableDeclaration declaration (nullptr, "performTime", false, AttributesHost());
    // A capital inside the name starts a new word, written in small letters.
    EXPECT_EQ (getPlainWordsName (declaration), "perform time");
}

} // namespace
} // namespace zek::mirrortest
