/*
 * Exercises how observers follow an object: attaching and detaching, hearing changes and
 * deletions, repointed weak pointers, editability, the names used in descriptions, and values
 * assigned through an accessor. The two recording classes only store the callbacks they receive,
 * and the tests compare those records after each step. The records are not cleared within a test,
 * so an expected count includes what earlier steps caused, and a callback that should not come
 * shows up as a count that is too high.
 */
#include "Zek/Pointer/Tests/WeakTestSupport.h"

#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/Attachable.h"

namespace zek::weaktest
{
namespace
{

using test::TestPair;
using test::TestValue;

/** Records what a view hears. */
class RecordingView : public View
{
public:
    // The viewed object comes first and the object that changed second; the addresses are kept for
    // comparison only.
    std::vector<std::pair<Object*, Object*>> changes;
    int deletions = 0;

    void objectChanged (Object& viewed, Object& changedObject) override   { changes.push_back ({ &viewed, &changedObject }); }
    void objectDeleted (Object&) override                                  { ++deletions; }
};

/** Counts what an attachable is told. */
class RecordingAttachable : public Attachable
{
public:
    int targetChanges = 0;
    // One entry per callback, so a test can check how often editability was re-evaluated as well
    // as the result.
    std::vector<bool> editability;

    std::vector<ObjectWeakPointer*> repointed;

    void targetChanged() override                       { ++targetChanges; }
    void weakPointerChanged (ObjectWeakPointer& p) override { repointed.push_back (&p); }
    void editabilityChanged (bool editable) override    { editability.push_back (editable); }
};

using CoreView = WeakModelTest;

TEST_F (CoreView, AttachIsIdempotentAndDetachOfAStrangerDoesNothing)
{
    TestValue value, other;
    RecordingView view;

    EXPECT_TRUE (view.attach (value));
    // The second attach finds the object already in the observed set and returns before addView,
    // so the object does not list the view twice.
    EXPECT_FALSE (view.attach (value));
    EXPECT_EQ (value.getNumViews(), 1);

    EXPECT_FALSE (view.detach (other));
    EXPECT_EQ (value.getNumViews(), 1);

    value.set (3);
    ASSERT_EQ (view.changes.size(), 1u);   // one registration: heard once

    // notifyNow reports at once, and only when the object was not observed yet.
    EXPECT_TRUE (view.attach (other, true));
    // The refused attach returns before the immediate notification, so the records go from one to
    // two and not to three.
    EXPECT_FALSE (view.attach (other, true));
    ASSERT_EQ (view.changes.size(), 2u);
    EXPECT_EQ (view.changes[1].first, &other);
    EXPECT_EQ (view.changes[1].second, &other);

    // The kept object goes back into the observed set without being removed from and added to its
    // views, so its count stays at 1.
    view.detachAllExcept (other);
    EXPECT_EQ (value.getNumViews(), 0);
    EXPECT_EQ (other.getNumViews(), 1);
    EXPECT_TRUE (view.isObserving (other));
}

TEST_F (CoreView, ViewsThatIgnoreChangesAreSkippedWithoutSilencingTheOnesThatHear)
{
    auto* value = new TestValue();
    ObjectWeakPointer pointer (value);
    // The rest of the test relies on this state: the pointer is registered as a view, yet ignores
    // changes.
    ASSERT_FALSE (pointer.hearsChanges());
    ASSERT_EQ (value->getNumViews(), 1);

    // Heard by a view that comes after the pointer, and by one that comes before another pointer.
    RecordingView first;
    first.attach (*value);
    value->set (1);
    EXPECT_EQ (first.changes.size(), 1u);

    ObjectWeakPointer secondPointer (value);
    RecordingView second;
    second.attach (*value);
    // Four views have registered in turn: pointer, first, secondPointer and second. With first
    // gone, the one view that hears was registered after two that do not.
    first.detach (*value);
    value->set (2);
    EXPECT_EQ (first.changes.size(), 1u);
    EXPECT_EQ (second.changes.size(), 1u);

    // Pointers leaving do not take a hearing view's place: the one left still hears.
    pointer.set (nullptr, false);
    value->set (3);
    EXPECT_EQ (second.changes.size(), 2u);
    secondPointer.set (nullptr, false);
    value->set (4);
    EXPECT_EQ (second.changes.size(), 3u);

    // Ignoring changes is no deafness to a deletion: a pointer still empties when its target goes.
    second.detach (*value);
    pointer.set (value, false);
    value->set (5);
    delete value;
    EXPECT_EQ (pointer.getCachedTarget(), nullptr);
    EXPECT_EQ (pointer.get(), nullptr);
}

TEST_F (CoreView, DestroyingAnObservedObjectIsHeardOnceAndForgotten)
{
    RecordingView view;
    auto* value = new TestValue();
    view.attach (*value);

    // The view is still attached here. An entry left in its observed set would make the view's
    // destructor call removeView on a deleted object.
    delete value;

    EXPECT_EQ (view.deletions, 1);
    EXPECT_TRUE (view.getObservedObjects().empty());
}

TEST_F (CoreView, AnAttachableListensOnlyAfterSynchronizing)
{
    auto* item = addHeld<WeakItem> ("WeakItem");
    RecordingAttachable attachable;

    // With false the target is set but not yet listened to, so the change below goes unheard until
    // synchronizeTarget; true does both at once.
    attachable.setTarget (item, false);
    EXPECT_EQ (attachable.getTarget(), item);
    item->record.pair.first.set (1);
    EXPECT_EQ (attachable.targetChanges, 0);

    attachable.synchronizeTarget();
    // The change is made to a value nested inside the item, and the attachable that targets the
    // item hears it.
    item->record.pair.first.set (2);
    EXPECT_EQ (attachable.targetChanges, 1);

    // Repointed and synchronized: the old target is no longer heard.
    auto* next = addHeld<WeakItem> ("WeakItem");
    attachable.setTarget (next, true);
    item->record.pair.first.set (3);
    next->record.pair.first.set (3);
    // One more than before, from next alone; had the old target still been heard, the count would
    // be 3.
    EXPECT_EQ (attachable.targetChanges, 2);

    attachable.clearTarget (true);
    EXPECT_FALSE (attachable.hasTarget());
    EXPECT_EQ (attachable.getTargetName (true), "<detached>");
    next->record.pair.first.set (4);
    EXPECT_EQ (attachable.targetChanges, 2);
}

TEST_F (CoreView, AttachablesHearWeakPointersRepointedToAndFromTheirTarget)
{
    auto* item = addHeld<WeakItem> ("WeakItem");
    auto* holder = addHeld<WeakHolder> ("WeakHolder");
    RecordingAttachable attachable;
    attachable.setTarget (item, true);

    holder->any.set (item, true);                   // to the observed object
    holder->any.set (nullptr, true);                // away from it
    // The size is asserted before the entries are indexed. Both entries name the same pointer,
    // since the callback passes the pointer that moved and not its target.
    ASSERT_EQ (attachable.repointed.size(), 2u);
    EXPECT_EQ (attachable.repointed[0], &holder->any);
    EXPECT_EQ (attachable.repointed[1], &holder->any);

    // A pointer outside any space tells nobody.
    ObjectWeakPointer loose;
    loose.set (item, true);
    EXPECT_EQ (attachable.repointed.size(), 2u);
}

TEST_F (CoreView, EditabilityIsReevaluatedWhenADeclaredVariableItselfChanges)
{
    auto* record = addHeld<LockedRecord> ("LockedRecord");
    RecordingAttachable attachable;
    attachable.setTarget (&record->values, true);
    EXPECT_TRUE (attachable.isTargetEditable());

    // Below the declared variable: no re-evaluation.
    record->lock.first.set (1);
    EXPECT_TRUE (attachable.editability.empty());

    // The declared variable itself.
    record->lock.changed();
    ASSERT_EQ (attachable.editability.size(), 1u);
    EXPECT_FALSE (attachable.editability[0]);

    // The same two steps in reverse: the value goes back to 0 unannounced, then changed() brings
    // the second entry, true.
    record->lock.first.set (0);
    record->lock.changed();
    ASSERT_EQ (attachable.editability.size(), 2u);
    EXPECT_TRUE (attachable.editability[1]);
}

TEST_F (CoreView, DescriptionsNameTheTargetAfterItsParent)
{
    auto* item = addHeld<WeakItem> ("WeakItem");
    RecordingAttachable attachable;
    attachable.setTarget (&item->record.pair.first, true);

    // Built from the objects' own names, so the test fixes the order and the single space between
    // them, not the names themselves.
    const auto expected = item->record.pair.getName() + " " + item->record.pair.first.getName();
    EXPECT_EQ (attachable.getTargetName (true), expected);
    EXPECT_EQ (attachable.getTargetName (false), item->record.pair.first.getName());
    EXPECT_EQ (attachable.getChangeDescription(), "Change " + expected);
    EXPECT_EQ (attachable.getSetDescription ("7"), "Set " + expected + " to 7");
}

TEST_F (CoreView, DescriptionsNameATargetInAPointerOrVectorAfterTheHolderOwner)
{
    // The pointer or vector that holds the target is not what the user calls its parent.
    TestPair owner;
    ObjectOwnedVector vector;
    ObjectOwnedPointer pointer;
    vector.setParent (&owner.first);
    pointer.setParent (&owner.first);

    auto* inVector = new TestValue();
    vector.append (inVector, false);
    auto* inPointer = new TestValue();
    pointer.set (inPointer, false);

    for (auto* target : { static_cast<Object*> (inVector), static_cast<Object*> (inPointer) })
    {
        SCOPED_TRACE (target == inVector ? "in a vector" : "in a pointer");
        // Makes sure the case can tell the two apart: if the direct parent had the same name as
        // the owner's value, the check below would pass whichever of them was used.
        ASSERT_NE (target->getParent()->getName(), owner.first.getName());

        RecordingAttachable attachable;
        attachable.setTarget (target, true);
        EXPECT_EQ (attachable.getTargetName (true), owner.first.getName() + " " + target->getName());
    }
}

TEST_F (CoreView, TheAccessorAppliesValuesOnlyToEditableObjects)
{
    auto* record = addHeld<LockedRecord> ("LockedRecord");
    Accessor accessor;
    TestPair value;
    value.first.set (5);

    struct Case { const char* name; const char* transaction; int lock; int expected; };
    // A dropped assignment leaves the 0 set before each row, and an applied one brings the 5 held
    // by value.
    const Case cases[] =
    {
        { "locked: dropped",        "Edit", 1, 0 },
        { "named transaction",      "Edit", 0, 5 },
        { "volatile (no name)",     "",     0, 5 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Without this reset the third row would pass on the 5 left by the second.
        record->values.first.set (0);
        // The lock is set without a changed() call, and assign is still expected to go by its
        // present value.
        record->lock.first.set (c.lock);
        accessor.assign (record->values, value, c.transaction, nullptr);
        EXPECT_EQ (record->values.first.get(), c.expected);
    }

    // A continuous edit: the backup holds the value from before the drag.
    record->lock.first.set (0);
    record->values.first.set (9);
    // The caller owns the backup. It is lent to assign as a raw pointer and read again afterwards,
    // so it has to outlive the call.
    std::unique_ptr<Object> backup (accessor.createBackup (record->values));
    ASSERT_NE (backup, nullptr);
    const auto before = record->values.getNumChanges();
    accessor.assign (record->values, value, "Drag", backup.get());
    EXPECT_EQ (record->values.first.get(), 5);
    // Asks only that the assignment was counted as a change, not how many changes it made.
    EXPECT_GT (record->values.getNumChanges(), before);
    EXPECT_EQ (dynamic_cast<TestPair&> (*backup).first.get(), 9);
}

} // namespace
} // namespace zek::weaktest
