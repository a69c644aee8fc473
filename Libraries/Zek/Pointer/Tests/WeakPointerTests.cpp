/*
 * Exercises weak pointers, which observe a target without keeping it alive and can also remember
 * its address, a uid with an optional path. A pointer may thus hold a target, hold an address with
 * no target found yet, or be null, and the tests move it between these states by setting, loading,
 * deleting and detaching. The recurring checks are how many changes are sent, whether get finds an
 * object and whether isNull holds. Change counts are compared with a value read just before the
 * step, because the counter keeps running.
 */
#include "Zek/Pointer/Tests/WeakTestSupport.h"

#include "Zek/Core/DebugOutput.h"

namespace zek::weaktest
{
namespace
{

// Gives each test a new holder with two weak pointers: item accepts WeakItem targets, while any
// accepts every class.
class PointerWeak : public WeakModelTest
{
protected:
    WeakHolder* holder = nullptr;

    void SetUp() override
    {
        holder = addHeld<WeakHolder> ("WeakHolder");
    }

    // Takes a plain Object, so typed and untyped pointers go through the same exporter call, with
    // no flags set.
    StatePtr exportPointer (const Object& pointer)
    {
        return StateObjectExporter::objectToState (pointer, 0, false);
    }
};

// Walks one pointer through six steps, each starting from where the last one ended. Just three of
// them change the target, and those three send one change each.
TEST_F (PointerWeak, SettingSendsOneChangePerRealRepointing)
{
    auto* first = addHeld<WeakItem> ("WeakItem");
    auto* second = addHeld<WeakItem> ("WeakItem");
    auto& pointer = holder->item;

    struct Step { const char* name; Object* object; int expectedChanges; };
    const Step steps[] =
    {
        { "null on a null pointer",  nullptr, 0 },
        { "first object",            first,   1 },
        { "same object again",       first,   0 },
        { "another object",          second,  1 },
        { "back to null",            nullptr, 1 },
        { "null again",              nullptr, 0 },
    };

    for (auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        const auto before = pointer.getNumChanges();
        // The qualified call reaches the base's set, which takes a plain Object, as the table
        // stores its targets untyped.
        pointer.ObjectWeakPointer::set (step.object, true);
        EXPECT_EQ (pointer.getNumChanges() - before, step.expectedChanges);
        EXPECT_EQ (pointer.ObjectWeakPointer::get(), step.object);
        // The pointer observes exactly the object it caches.
        EXPECT_EQ (first->getNumViews(), step.object == first ? 1 : 0);
        // Moving from first to second must end the old observation as well as begin the new one:
        // the views go from 1 and 0 to 0 and 1.
        EXPECT_EQ (second->getNumViews(), step.object == second ? 1 : 0);
    }

    EXPECT_TRUE (pointer.isNull());
}

TEST_F (PointerWeak, DeletingTheTargetSendsOneChangeAndLeavesThePointerEmpty)
{
    // Passing false leaves the item's last reference to the test, so that the release below
    // destroys it.
    auto* item = addHeld<WeakItem> ("WeakItem", 0, false);
    holder->item.set (item, true);

    // Read after the set above, so that only the change caused by the deletion is counted.
    const auto before = holder->item.getNumChanges();
    item->releaseReference();   // the last holder: the item is destroyed

    EXPECT_EQ (holder->item.getNumChanges() - before, 1);
    EXPECT_EQ (holder->item.get(), nullptr);
    // Set by object and never asked for its address: nothing is left to find it again.
    EXPECT_TRUE (holder->item.isNull());
    // No link to the destroyed item may remain, or the pointer would go on observing freed memory.
    EXPECT_TRUE (holder->item.getObservedObjects().empty());
}

// Unlike the test before it, this one asks for the address while the item lives. The stored uid
// then outlasts the item and leads to its successor.
TEST_F (PointerWeak, AnAddressedPointerFindsTheObjectRecreatedUnderTheSameUid)
{
    auto* item = addHeld<WeakItem> ("WeakItem", 0x77, false);
    holder->item.set (item, true);
    EXPECT_EQ (holder->item.getAddress().uid, 0x77u);   // the address is computed and kept

    item->releaseReference();
    // Reads the cache without trying to resolve. The target is gone, yet the pointer is not null,
    // since it still has its address.
    EXPECT_EQ (holder->item.getCachedTarget(), nullptr);
    EXPECT_FALSE (holder->item.isNull());

    const auto before = holder->item.getNumChanges();
    auto* recreated = addHeld<WeakItem> ("WeakItem", 0x77);
    // This get looks up uid 0x77 again and finds the new item.
    EXPECT_EQ (holder->item.get(), recreated);
    EXPECT_EQ (holder->item.getNumChanges(), before);   // resolving sends nothing
}

TEST_F (PointerWeak, ALoadedUidResolvesOnceAnObjectWithItArrives)
{
    // No object has this uid yet. Loading still succeeds and stores the address.
    ASSERT_TRUE (loadInto (holder->item, makeState (State::weakPointerTo (0x1234))));
    // A null result from get does not mean a null pointer: here the pointer is only unresolved,
    // and isNull tells the two apart.
    EXPECT_EQ (holder->item.get(), nullptr);
    EXPECT_FALSE (holder->item.isNull());

    const auto before = holder->item.getNumChanges();
    auto* item = addHeld<WeakItem> ("WeakItem", 0x1234);

    // The failed lookup above was not final; get tries again and now succeeds without sending a
    // change.
    EXPECT_EQ (holder->item.get(), item);
    EXPECT_EQ (holder->item.getNumChanges(), before);
    EXPECT_TRUE (warnings().isEmpty()) << capture.getText();
}

TEST_F (PointerWeak, AnObjectOfTheWrongClassIsNeverReturnedAndWarnsOnce)
{
    // Carries the uid that the pointer will look for, but is not a WeakItem.
    auto* stranger = addHeld<WeakStranger> ("WeakStranger", 0x99);
    ASSERT_TRUE (loadInto (holder->item, makeState (State::weakPointerTo (0x99))));

    // The first call finds the stranger, warns and resets the pointer. The second finds a null
    // pointer and stays silent, which is why one warning is expected.
    EXPECT_EQ (holder->item.ObjectWeakPointer::get(), nullptr);
    EXPECT_EQ (holder->item.ObjectWeakPointer::get(), nullptr);

    const auto lines = warnings();
    ASSERT_EQ (lines.size(), 1) << capture.getText();
    EXPECT_TRUE (lines[0].contains ("Warning: wrong type in weak pointer, expected WeakItem, found WeakStranger => reseting pointer"))
        << lines[0];
    EXPECT_TRUE (holder->item.isNull());
    // The rejected object must not be left with an observer.
    EXPECT_EQ (stranger->getNumViews(), 0);

    // The untyped pointer takes any class.
    ASSERT_TRUE (loadInto (holder->any, makeState (State::weakPointerTo (0x99))));
    EXPECT_EQ (holder->any.get(), stranger);
}

TEST_F (PointerWeak, EqualityFollowsTargetsThenAddresses)
{
    auto* item = addHeld<WeakItem> ("WeakItem", 0x10);
    auto* other = addHeld<WeakItem> ("WeakItem", 0x11);

    // Makes a pointer that has an address but no target. The uids match real items, yet the
    // pointer is in no space and so cannot look them up.
    auto addressed = [] (juce::uint64 uid)
    {
        auto pointer = std::make_unique<ObjectWeakPointer>();
        pointer->setAddress (VariableAddress (uid), false);   // outside any space: stays unresolved
        return pointer;
    };

    ObjectWeakPointer toItem (item), alsoToItem (item), toOther (other), empty, alsoEmpty;

    // Holds references, so the pointers being compared must outlive the table.
    struct Case { const char* name; const ObjectWeakPointer& a; const ObjectWeakPointer& b; bool equal; };
    auto fromAddress = addressed (0x10);
    auto sameAddress = addressed (0x10);
    auto otherAddress = addressed (0x11);

    // Targets decide when there are any. Without them the addresses do: 0x10 equals 0x10 but not
    // 0x11, and an unresolved address differs from null although neither has a target.
    const Case cases[] =
    {
        { "same object",                       toItem,       alsoToItem,   true },
        { "different objects",                 toItem,       toOther,      false },
        { "both null",                         empty,        alsoEmpty,    true },
        { "object and null",                   toItem,       empty,        false },
        { "same unresolved address",           *fromAddress, *sameAddress, true },
        { "different unresolved addresses",    *fromAddress, *otherAddress, false },
        { "unresolved address and null",       *fromAddress, empty,        false },
    };

    // Each pair is compared both ways round, as equality must be symmetric.
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.a.equals (c.b), c.equal);
        EXPECT_EQ (c.b.equals (c.a), c.equal);
    }
}

TEST_F (PointerWeak, StatesRoundTripThroughTextAndBinaryKeepingIdentities)
{
    auto* item = addHeld<WeakItem> ("WeakItem", 0x5a);

    // Each case says how to aim the pointer, which type of state that must produce and which
    // object a reader must find.
    struct Case { const char* name; std::function<void (ObjectWeakPointer&)> point; State::Type type; Object* expected; };
    const Case cases[] =
    {
        { "null pointer",       [] (ObjectWeakPointer& p) { p.set (nullptr, false); },                    State::Type::weakPointer, nullptr },
        { "object in a space",  [&] (ObjectWeakPointer& p) { p.set (item, false); },                      State::Type::variables,   item },
        { "variable inside",    [&] (ObjectWeakPointer& p) { p.set (&item->record.pair.first, false); },  State::Type::variables,   &item->record.pair.first },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.point (holder->any);
        const auto state = exportPointer (holder->any);
        ASSERT_NE (state, nullptr);
        EXPECT_EQ (state->getType(), c.type) << state->toText();

        for (auto& carried : { throughText (state), throughBinary (state) })
        {
            // A new reader each time, so a target left by an earlier load cannot hide a failed
            // one.
            auto* reader = addHeld<WeakHolder> ("WeakHolder");
            ASSERT_TRUE (loadInto (reader->any, carried)) << capture.getText();
            // The same object is expected, not an equal copy: the state carries an identity that
            // is resolved on reading.
            EXPECT_EQ (reader->any.get(), c.expected);
            EXPECT_TRUE (reader->any.equals (holder->any));
        }
    }

    EXPECT_TRUE (warnings().isEmpty()) << capture.getText();
}

// A target outside any space has no address that a reader could resolve, so the state stays void
// and a warning goes to the debug output.
TEST_F (PointerWeak, ATargetInNoSpaceIsNotWrittenIntoStates)
{
    WeakItem loose;
    holder->any.set (&loose, false);

    // Must exist before the export, as the warning is written during it.
    const ScopedDebugOutputCapture debug;
    const auto state = exportPointer (holder->any);

    EXPECT_EQ (state->getType(), State::Type::voidType) << state->toText();
    ASSERT_EQ (debug.getLines().size(), 1);
    EXPECT_TRUE (debug.getLines()[0].startsWith ("Warning: writing native pointer ")) << debug.getLines()[0];
    EXPECT_TRUE (debug.getLines()[0].endsWith (" in capture service")) << debug.getLines()[0];

    // Any other exporter (hashing) gets the in-process pointer: two such pointers hash apart.
    WeakItem otherLoose;
    EXPECT_NE (ObjectWeakPointer (&loose).computeHash(), ObjectWeakPointer (&otherLoose).computeHash());
    // Lets go of the local item before it is destroyed at the end of the test, since the holder
    // outlives it.
    holder->any.set (nullptr, false);
}

// The counterpart for reading: a raw pointer found in a state is refused. The load returns false,
// warns and leaves the previous target in place.
TEST_F (PointerWeak, ANativePointerStateIsNeverTurnedIntoAnAddress)
{
    auto* item = addHeld<WeakItem> ("WeakItem");
    holder->any.set (item, false);

    auto state = makeState();
    state->setNativePointer (item);

    EXPECT_FALSE (loadInto (holder->any, state));
    EXPECT_EQ (holder->any.get(), item);                 // unchanged
    EXPECT_FALSE (warnings().isEmpty());
}

TEST_F (PointerWeak, TextFormNamesSpaceUidAndPath)
{
    auto* item = addHeld<WeakItem> ("WeakItem", 0xab);

    ObjectWeakPointer null;
    EXPECT_EQ (null.toString(), "nil");

    // Built from a uid alone, this address has no space name, so the text is just the uid in
    // hexadecimal after the at sign.
    holder->any.setAddress (VariableAddress (0xab), false);
    EXPECT_EQ (holder->any.toString(), "@ab");

    // Set by object, the address is computed from the target, with its space's name.
    holder->any.set (nullptr, false);
    holder->any.set (item, false);
    EXPECT_EQ (holder->any.toString(), "launcher @ab");

    // A variable inside an item is named by the item's uid followed by the path from the item down
    // to it.
    holder->any.set (&item->record.count, false);
    EXPECT_EQ (holder->any.toString(), "launcher @ab.record.count");
}

TEST_F (PointerWeak, DetachingTheTargetFromItsSpaceEmptiesThePointer)
{
    auto* item = addHeld<WeakItem> ("WeakItem", 0x42);
    holder->item.set (item, true);
    // Called for its effect: it computes and stores the address while the item is still in its
    // space. After the detach there would be no space to take it from.
    holder->item.getAddress();

    const auto before = holder->item.getNumChanges();
    // The item stays alive here, so it is leaving the space, not destruction, that empties the
    // pointer.
    item->detachFromSpace();

    EXPECT_EQ (holder->item.getNumChanges() - before, 1);
    EXPECT_EQ (holder->item.get(), nullptr);                 // a detached object is not found again
    EXPECT_EQ (holder->item.getAddress().uid, 0x42u);        // but the address stays for later
}

TEST_F (PointerWeak, TheGeneratedClassNamesItsTargetAndSelector)
{
    auto* itemClass = findClass ("WeakItem");
    auto* generated = getTemplateClass ("WeakPointer", itemClass);
    ASSERT_NE (generated, nullptr);

    EXPECT_TRUE (generated->inheritsFrom (findClass ("ObjectWeakPointer")));
    EXPECT_TRUE (generated->inheritsFrom (findClass ("ObjectWeakPointerBase")));
    // The attribute holds the class object itself, not its name.
    EXPECT_EQ (generated->getClassAttribute ("target", nullptr), itemClass);
    EXPECT_EQ (generated->getName(), "Weak Item Selector");
    // The holder's declared variable and the lookup by template share one generated class, so
    // classes can be compared by address.
    EXPECT_EQ (holder->item.getClass(), generated);
    EXPECT_EQ (holder->item.getTargetClass(), itemClass);
    EXPECT_EQ (holder->any.getTargetClass(), findClass ("Object"));

    // Nothing has taken a reference to this object, so the unique_ptr deletes it directly.
    std::unique_ptr<Object> created (generated->createObject());
    auto* pointer = dynamic_cast<ObjectWeakPointer*> (created.get());
    ASSERT_NE (pointer, nullptr);
    EXPECT_TRUE (pointer->isNull());
}

TEST_F (PointerWeak, TheBaseReadsBackTheAddressItWrites)
{
    // The plain base resolves nothing: what it writes (an address, or nil) it must read back equal.
    ObjectWeakPointerBase empty;
    // The function passed along supplies empty pointers for the written state to be loaded into.
    test::expectRoundTrips (empty, [] { return std::make_unique<ObjectWeakPointerBase>(); });

    ObjectWeakPointerBase addressed;
    // The base keeps the loaded uid as a bare address and never gains a target from it.
    ASSERT_TRUE (loadInto (addressed, makeState (State::weakPointerTo (0x1234))));
    EXPECT_EQ (addressed.getCachedTarget(), nullptr);
    EXPECT_TRUE (addressed.toString().contains ("@1234")) << addressed.toString();
    test::expectRoundTrips (addressed, [] { return std::make_unique<ObjectWeakPointerBase>(); });
    EXPECT_FALSE (addressed.equals (empty));

    // Loading a default State clears the stored address, which makes the pointer equal to a null
    // one again.
    ASSERT_TRUE (loadInto (addressed, makeState (State())));
    EXPECT_TRUE (addressed.equals (empty));
}

} // namespace
} // namespace zek::weaktest
