/*
 * Checks how an object counts its holders, passes a change on to its owners and views, survives
 * callbacks that detach views or delete objects, and finds its class and variables. Most change
 * tests attach spy views that write into one shared log, make a change, then compare the whole
 * log, so both the order and the absence of events are checked. Nested variables reach their
 * owners only once setParentAndVariables has linked them, so tests that need that path call it
 * first. Events hold plain addresses that are compared but not followed, which lets a test
 * describe objects that no longer exist.
 */
#include "Zek/Core/Tests/TestClasses.h"

#include "Zek/Application/Program.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/View.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <thread>

namespace zek::test
{
namespace
{

//==============================================================================
/** One notification heard by a spy view. */
struct Heard
{
    // The values index the kinds array in operator<<, so the two lists must keep the same order.
    enum Kind { changed, deleted, detached };

    Kind kind;
    const View* view;
    const Object* viewed;
    // Null for deleted and detached events, which have no changed object behind them.
    const Object* changedObject;

    // Compares addresses, not the objects behind them, so it stays valid for events about objects
    // that were deleted in the meantime.
    bool operator== (const Heard& other) const
    {
        return kind == other.kind && view == other.view && viewed == other.viewed && changedObject == other.changedObject;
    }
};

// GoogleTest uses this operator to print the events when a comparison of logs fails.
std::ostream& operator<< (std::ostream& out, const Heard& h)
{
    static const char* const kinds[] = { "changed", "deleted", "detached" };
    return out << kinds[h.kind] << " view=" << h.view << " viewed=" << h.viewed << " changed=" << h.changedObject;
}

/** A view that writes what it hears into a shared log and can act from inside objectChanged. */
class SpyView : public View
{
public:
    // The view keeps a reference to the log, so the log must outlive it; the tests declare the log
    // before the spies. Several spies share one log to get a single order across all of them.
    explicit SpyView (std::vector<Heard>& l) : log (l) {}

    // Optional; runs after the event is logged. It may detach views, change the object again or
    // release it.
    std::function<void (Object& viewed, Object& changedObject)> onChanged;

    void objectChanged (Object& viewed, Object& changedObject) override
    {
        // Logged before the callback runs, so events caused by the callback come after the one
        // that caused it.
        log.push_back ({ Heard::changed, this, &viewed, &changedObject });

        if (onChanged)
            onChanged (viewed, changedObject);
    }

    void objectDeleted (Object& object) override    { log.push_back ({ Heard::deleted, this, &object, nullptr }); }
    void objectDetached (Object& object) override   { log.push_back ({ Heard::detached, this, &object, nullptr }); }

    // By address: the expected events of a deleted object are built after it is gone.
    Heard changedEvent (const Object* viewed, const Object* changedObject) const   { return { Heard::changed, this, viewed, changedObject }; }
    Heard deletedEvent (const Object* object) const                                 { return { Heard::deleted, this, object, nullptr }; }
    // Shorthand for objects that are still alive; it passes on to the overload that takes
    // addresses.
    Heard changedEvent (const Object& viewed, const Object& changedObject) const   { return changedEvent (&viewed, &changedObject); }

private:
    // Not owned, and shared with the other spies of the same test.
    std::vector<Heard>& log;
};

/** A new counted object with one holder, as an owned pointer would hold it. */
template <class T>
T* makeHeld()
{
    // A new object starts as an uncounted variable. The null parent makes it a root and links its
    // own variables to it, then addReference turns it into a counted object with a count of 1. The
    // caller owns that one reference: a single releaseReference() destroys the object.
    auto* object = new T();
    object->setParentAndVariables (nullptr);
    object->addReference();
    return object;
}

// The details start with the UID itself and go on with the space, flags, reference counter and
// number of changes, exactly as the report prints them.
juce::String deletionInsideChangedText (const juce::String& details)
{
    return "Error: We are about to delete an object that is inside changed(). Imminent probable crash! UID = " + details;
}

//==============================================================================
TEST (CoreObjectReferenceCount, CountsHoldersAndDestroysOnTheLastRelease)
{
    std::vector<Heard> log;
    SpyView spy (log);

    auto* object = new TestValue();
    EXPECT_TRUE (object->isVariable());
    EXPECT_EQ (object->getReferenceCount(), notCountedMark);

    // The first reference replaces the mark with 1 instead of adding to it, and that is what turns
    // a variable into a counted object.
    object->addReference();
    EXPECT_FALSE (object->isVariable());
    EXPECT_EQ (object->getReferenceCount(), 1);

    // With false the count may fall to 0 without destroying the object, which stays counted: 0 is
    // a different state from the mark of a variable.
    object->releaseReference (false);
    EXPECT_EQ (object->getReferenceCount(), 0);
    EXPECT_FALSE (object->isVariable());

    object->makeVariable();
    EXPECT_TRUE (object->isVariable());
    object->releaseReference (true);                   // ignored for a variable
    EXPECT_EQ (object->getReferenceCount(), notCountedMark);

    // Two references from the mark give a count of 2, so that the next two releases show one that
    // keeps the object and one that destroys it.
    object->addReference();
    object->addReference();
    spy.attach (*object);
    object->releaseReference (true);
    EXPECT_TRUE (log.empty());                         // 2 -> 1 keeps it

    object->releaseReference (true);                   // 1 -> 0 destroys it
    ASSERT_EQ (log.size(), 1u);
    EXPECT_EQ (log[0].kind, Heard::deleted);
    EXPECT_TRUE (spy.getObservedObjects().empty());
}

TEST (CoreObjectReferenceCount, RetainOwnerReferenceStopsAtServicesProgramsAndUncountedOwners)
{
    ScopedTestObjectModel model;

    // The record is counted and its nested pair is not, so a search that starts at pair.first has
    // to climb past pair to find the record.
    auto* record = makeHeld<TestRecord>();

    {
        auto holder = retainOwnerReference (&record->pair.first);
        EXPECT_EQ (holder.get(), record);
        EXPECT_EQ (record->getReferenceCount(), 2);

        // Moving hands the reference over without touching the count. It is given back once, when
        // moved goes out of scope, which brings the record from 2 to 1 again.
        auto moved = std::move (holder);
        EXPECT_EQ (holder.get(), nullptr);
        EXPECT_EQ (moved.get(), record);
    }

    EXPECT_EQ (record->getReferenceCount(), 1);

    {
        // The first counted object decides: with a count of 0 there is no holder.
        record->releaseReference (false);
        EXPECT_EQ (retainOwnerReference (&record->pair.second).get(), nullptr);
        // Restores the count of 1 that the last block of this test relies on.
        record->addReference();
    }

    Service service ("owner");
    Program program ("owner");

    for (Object* stopper : { static_cast<Object*> (&service), static_cast<Object*> (&program) })
    {
        // A counted object above the service or program is never reached.
        TestValue above, below;
        // A count of 1 makes this object a valid holder, so a null answer can only come from the
        // search stopping at the service or program. Had the search gone on, the count checked
        // below would be 2.
        above.addReference();
        stopper->setParent (&above);
        below.setParent (stopper);

        EXPECT_EQ (retainOwnerReference (&below).get(), nullptr);
        EXPECT_EQ (above.getReferenceCount(), 1);
        // The service and the program outlive this pass but above does not, so the link to it has
        // to be cut before the pass ends.
        stopper->setParent (nullptr);
    }

    {
        // The holder takes the count to 2 and the release below brings it back to 1. The holder
        // then has the last reference, so releaseOwnerReference destroys the record and leaves the
        // holder empty.
        auto holder = retainOwnerReference (&record->count);
        record->releaseReference (true);               // the holder keeps it alive
        EXPECT_EQ (record->getReferenceCount(), 1);
        releaseOwnerReference (holder);                // and now it goes
        EXPECT_EQ (holder.get(), nullptr);
    }
}

//==============================================================================
class CoreObjectChanged : public ::testing::Test
{
protected:
    // Declared first, so the model is running before root is built and is stopped only after root
    // is gone.
    ScopedTestObjectModel model;
    TestRecord root;
    std::vector<Heard> log;

    // Links pair, count and the values inside pair to their owners. This is the path that a change
    // climbs, so it must be done before a test changes anything.
    void SetUp() override  { root.setParentAndVariables (nullptr); }
};

TEST_F (CoreObjectChanged, NestedVariableCountsEveryOwnerAndTellsOwnersAndViewsInOrder)
{
    auto& pair = root.pair;
    auto& value = pair.first;
    SpyView valueSpy (log), pairSpy (log), rootSpy (log);
    valueSpy.attach (value);
    pairSpy.attach (pair);
    rootSpy.attach (root);

    value.set (5);

    EXPECT_EQ (value.getNumChanges(), 1);
    EXPECT_EQ (pair.getNumChanges(), 1);
    EXPECT_EQ (root.getNumChanges(), 1);
    EXPECT_EQ (pair.second.getNumChanges(), 0);

    // Each owner hears two things: its own direct variable on the path, and the object where the
    // change began. For pair both are value; root gets pair as the variable and value as the
    // origin.
    EXPECT_EQ (pair.heard, (std::vector<std::pair<Object*, Object*>> { { &value, &value } }));
    EXPECT_EQ (root.heard, (std::vector<std::pair<Object*, Object*>> { { &pair, &value } }));

    // The views are told from the changed object outwards, and each one gets the original value as
    // the changed object, not the variable in between.
    EXPECT_EQ (log, (std::vector<Heard> { valueSpy.changedEvent (value, value),
                                          pairSpy.changedEvent (pair, value),
                                          rootSpy.changedEvent (root, value) }));
    EXPECT_FALSE (value.hasFlag (Object::notifying));
}

TEST_F (CoreObjectChanged, HeldObjectReachesItsOwnersOnlyThroughAPropagatingHolder)
{
    for (const bool holderPropagates : { false, true })
    {
        SCOPED_TRACE (holderPropagates ? "propagating holder" : "plain holder");
        // Both passes share root and its pair, so what the first pass recorded has to be cleared
        // before the second is judged.
        log.clear();
        root.heard.clear();
        root.pair.heard.clear();

        auto& holder = root.pair;
        holder.setFlag (Object::propagateChildrenChanges, holderPropagates);
        const auto holderChanges = holder.getNumChanges();
        const auto rootChanges = root.getNumChanges();

        auto* held = makeHeld<TestValue>();
        // The object has a parent but is also counted, and this makes it a held object instead of
        // a variable. The climb stops here unless the holder has propagateChildrenChanges.
        held->setParent (&holder);

        SpyView heldSpy (log), holderSpy (log), rootSpy (log);
        heldSpy.attach (*held);
        holderSpy.attach (holder);
        rootSpy.attach (root);

        held->set (7);

        EXPECT_EQ (held->getNumChanges(), 1);
        EXPECT_EQ (holder.getNumChanges(), holderChanges);     // counters above a held object never move
        EXPECT_EQ (root.getNumChanges(), rootChanges);

        if (holderPropagates)
        {
            // The holder gets the held object as both the variable and the origin, and from there
            // the change climbs like that of an ordinary variable: root hears holder as its
            // variable.
            EXPECT_EQ (holder.heard, (std::vector<std::pair<Object*, Object*>> { { held, held } }));
            EXPECT_EQ (root.heard, (std::vector<std::pair<Object*, Object*>> { { &holder, held } }));
            EXPECT_EQ (log, (std::vector<Heard> { heldSpy.changedEvent (*held, *held),
                                                  holderSpy.changedEvent (holder, *held),
                                                  rootSpy.changedEvent (root, *held) }));
        }
        else
        {
            EXPECT_TRUE (holder.heard.empty());
            EXPECT_TRUE (root.heard.empty());
            EXPECT_EQ (log, (std::vector<Heard> { heldSpy.changedEvent (*held, *held) }));
        }

        heldSpy.detach (*held);
        // Gives back the one reference from makeHeld, which destroys the object before the next
        // pass creates its own.
        held->releaseReference();
    }
}

TEST_F (CoreObjectChanged, DyingObjectOnlyCounts)
{
    SpyView valueSpy (log), rootSpy (log);
    valueSpy.attach (root.pair.first);
    rootSpy.attach (root);

    // Marking the root also marks the variables nested below it. A dying object still counts its
    // own change but tells neither owners nor views, so pair stays at 0 changes.
    root.markDying();
    EXPECT_TRUE (root.pair.first.hasFlag (Object::dying));

    root.pair.first.set (1);

    EXPECT_EQ (root.pair.first.getNumChanges(), 1);
    EXPECT_EQ (root.pair.getNumChanges(), 0);
    EXPECT_TRUE (root.pair.heard.empty());
    EXPECT_TRUE (log.empty());
}

/** A value that runs a callback from its own onChanged. */
class SelfHearingValue : public TestValue
{
public:
    // Runs inside the object's own notification and may destroy the object that stores it, in
    // which case it must not use its captures afterwards.
    std::function<void (SelfHearingValue&)> heard;

protected:
    void onChanged() override
    {
        if (heard)
            heard (*this);
    }
};

TEST (CoreObjectChangedAlone, AnObjectWithNobodyToTellCountsAndHearsItsChangeItselfAndMayDeleteItself)
{
    // Nothing runs after the object's own onChanged when it has no owner, space or view.
    ScopedReportCapture capture;
    SelfHearingValue value;
    std::vector<juce::int64> countsHeard;
    // Records the counter as seen from inside onChanged. The expected 1 and 2 show that a change
    // is counted before the object hears of it.
    value.heard = [&] (SelfHearingValue& v) { countsHeard.push_back (v.getNumChanges()); };

    value.set (1);
    value.set (2);
    EXPECT_EQ (countsHeard, (std::vector<juce::int64> { 1, 2 }));
    EXPECT_EQ (value.getNumChanges(), 2);
    EXPECT_FALSE (value.hasFlag (Object::notifying));

    // Deleted from inside its own change: nothing touches it afterwards (AddressSanitizer watches)
    // and nobody is warned of a deletion inside changed().
    auto* doomed = new SelfHearingValue();
    int deletions = 0;
    // The capture is stored inside the object, so the counter goes up first: after destroy() the
    // callback's own storage is gone too.
    doomed->heard = [&deletions] (SelfHearingValue& v) { ++deletions; v.destroy(); };
    doomed->set (7);
    EXPECT_EQ (deletions, 1);
    EXPECT_TRUE (capture.getLines().isEmpty());

    // With a view, the same object's onChanged runs first, then the view hears of it.
    std::vector<Heard> log;
    SpyView spy (log);
    spy.attach (value);
    value.set (3);
    EXPECT_EQ (countsHeard.back(), 3);
    // The spy was attached after the first two changes, so its log holds just the third.
    EXPECT_EQ (log, (std::vector<Heard> { spy.changedEvent (value, value) }));
    EXPECT_FALSE (value.hasFlag (Object::notifying));
    spy.detach (value);
}

//==============================================================================
// The views of one object, and what one of them does from inside objectChanged.
TEST (CoreObjectViewLoop, ViewsDetachingOrAttachingMidLoopNeitherSkipNorRepeat)
{
    struct Case
    {
        const char* name;
        int actor;                                                          // the view that acts, once
        std::function<void (Object&, std::array<SpyView*, 4>&)> action;    // views 0..2 attached, 3 spare
        // Indices of the views in the order they were told, for the change during which the actor
        // acts and for the next one, which shows the list that the action left behind.
        std::vector<int> firstRound, secondRound;
    };

    // Removing a view moves the later ones down a place, so a loop in progress has to follow. When
    // view 1 detaches view 0, view 2 moves from index 2 to 1, and a loop that simply went on to
    // index 2 would skip it. In the last case views 0 and 1 have been told, all three leave and
    // view 3 joins at the front: it must still be told, which gives 0, 1, 3 and then just 3.
    const std::vector<Case> cases
    {
        { "view detaches itself",           1, [] (Object& o, auto& v) { v[1]->detach (o); },                    { 0, 1, 2 },    { 0, 2 } },
        { "view detaches an earlier view",  1, [] (Object& o, auto& v) { v[0]->detach (o); },                    { 0, 1, 2 },    { 1, 2 } },
        { "view detaches a later view",     0, [] (Object& o, auto& v) { v[1]->detach (o); },                    { 0, 2 },       { 0, 2 } },
        { "last view detaches the first",   2, [] (Object& o, auto& v) { v[0]->detach (o); },                    { 0, 1, 2 },    { 1, 2 } },
        { "view attaches a new view",       1, [] (Object& o, auto& v) { v[3]->attach (o); },                    { 0, 1, 2, 3 }, { 0, 1, 2, 3 } },
        { "view detaches itself and two others then attaches one",
                                            1, [] (Object& o, auto& v) { v[1]->detach (o); v[0]->detach (o);
                                                                         v[2]->detach (o); v[3]->attach (o); }, { 0, 1, 3 },    { 3 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<Heard> log;
        SpyView s0 (log), s1 (log), s2 (log), s3 (log);
        std::array<SpyView*, 4> spies { &s0, &s1, &s2, &s3 };
        TestValue object;

        for (int i = 0; i < 3; ++i)
            spies[(size_t) i]->attach (object);

        // The action is done once per case. The flag is set before the action runs, so the second
        // round shows its lasting effect without repeating it.
        bool acted = false;
        spies[(size_t) c.actor]->onChanged = [&] (Object& viewed, Object&)
        {
            if (! std::exchange (acted, true))
                c.action (viewed, spies);
        };

        // Turns the logged views into their indices and empties the log, so that each round is
        // judged alone.
        auto heardBy = [&]
        {
            std::vector<int> order;

            for (auto& h : log)
                for (int i = 0; i < 4; ++i)
                    if (h.view == spies[(size_t) i])
                        order.push_back (i);

            log.clear();
            return order;
        };

        object.set (1);
        EXPECT_EQ (heardBy(), c.firstRound);
        object.set (2);
        EXPECT_EQ (heardBy(), c.secondRound);
    }
}

TEST (CoreObjectViewLoop, NestedLoopsKeepTheirPositionsWhenAViewLeaves)
{
    std::vector<Heard> log;
    SpyView s0 (log), s1 (log), s2 (log);
    TestValue object;

    for (auto* s : { &s0, &s1, &s2 })
        s->attach (object);

    // The first view starts a second change while the first one is being told; in that inner loop
    // the second view detaches the first. The outer loop then goes on with the second view.
    bool reentered = false, detached = false;
    s0.onChanged = [&] (Object&, Object&)  { if (! std::exchange (reentered, true)) object.set (object.get() + 1); };
    s1.onChanged = [&] (Object&, Object&)  { if (! std::exchange (detached, true)) s0.detach (object); };

    object.set (10);

    std::vector<const View*> order;
    for (auto& h : log)
        order.push_back (h.view);

    // The first view hears the change to 10 and sets 11. The inner loop tells views 0, 1 and 2,
    // and view 1 detaches view 0 on the way. The outer loop had finished with index 0, but that
    // place now belongs to view 1, so it has to go on from there: views 1 and 2 hear once more.
    EXPECT_EQ (order, (std::vector<const View*> { &s0, &s0, &s1, &s2, &s1, &s2 }));
    EXPECT_EQ (object.getNumChanges(), 2);
    EXPECT_FALSE (object.hasFlag (Object::notifying));
}

TEST (CoreObjectViewLoop, AttachIsIdempotentAndDestroyedViewsAreForgotten)
{
    std::vector<Heard> log;
    TestValue object;
    SpyView kept (log);

    EXPECT_TRUE (kept.attach (object));
    // A second attach is refused and adds no entry, otherwise the view would hear each change
    // twice.
    EXPECT_FALSE (kept.attach (object));
    EXPECT_EQ (object.getNumViews(), 1);

    {
        SpyView shortLived (log);
        shortLived.attach (object);
        EXPECT_EQ (object.getNumViews(), 2);
    }

    EXPECT_EQ (object.getNumViews(), 1);
    object.set (3);                                     // would reach the destroyed view otherwise
    EXPECT_EQ (log, (std::vector<Heard> { kept.changedEvent (object, object) }));

    TestValue other;
    EXPECT_FALSE (kept.detach (other));                 // never observed: nothing happens
    EXPECT_EQ (object.getNumViews(), 1);
}

TEST (CoreObjectViewLoop, SubstituteIsTheFirstViewAnswerElseTheObjectItself)
{
    struct Substituting : View
    {
        // Null means that this view offers no substitute, and the search goes on with the next
        // view.
        Object* answer = nullptr;
        Object* substitute (Object&) override   { return answer; }
    };

    TestValue object, first, second;
    EXPECT_EQ (object.getSubstitute(), &object);

    Substituting silent, a, b;
    a.answer = &first;
    b.answer = &second;

    // Attached in this order, so the silent view is asked first and passed over, and the answer of
    // the second one wins until it detaches.
    for (auto* v : { &silent, &a, &b })
        v->attach (object);

    EXPECT_EQ (object.getSubstitute(), &first);
    a.detach (object);
    EXPECT_EQ (object.getSubstitute(), &second);
}

//==============================================================================
// A callback that deletes the object being notified: the deletion is reported, and the loops of
// changed() must not touch the freed object afterwards (AddressSanitizer watches this test).
TEST (CoreObjectDeletion, ViewDeletingTheChangedObjectStopsTheNotification)
{
    ScopedReportCapture capture;
    std::vector<Heard> log;
    SpyView destroyer (log), later (log);

    auto* object = makeHeld<TestValue>();
    destroyer.attach (*object);
    later.attach (*object);
    // Releases the only reference while the object is still going through its views, which
    // destroys it in the middle of the loop.
    destroyer.onChanged = [] (Object& viewed, Object&) { viewed.releaseReference(); };

    // Taken before the change because the object is gone when set() returns. From then on the
    // address serves for comparison only.
    const Object* address = object;
    object->set (1);

    // The later view hears of the deletion but not of the change: the loop ends once the object is
    // gone, though the deletion itself still reaches both views.
    EXPECT_EQ (log, (std::vector<Heard> { destroyer.changedEvent (address, address),
                                          destroyer.deletedEvent (address),
                                          later.deletedEvent (address) }));
    EXPECT_TRUE (destroyer.getObservedObjects().empty());
    // The report is written after the last release took the counter to 0, and the change was
    // counted before the views were told, hence numChanges = 1.
    EXPECT_TRUE (later.getObservedObjects().empty());
    EXPECT_EQ (capture.getLines(), juce::StringArray (deletionInsideChangedText (
                   "nil, space = <none>, flags = 4, referenceCounter = 0, numChanges = 1")));
}

TEST (CoreObjectDeletion, OwnerDeletedFromItsViewsOrItsVariableChangedTakesTheChangedVariableWithIt)
{
    ScopedTestObjectModel model;

    // The record is released at two different points of the same notification: from a view of the
    // owner, or earlier, from the owner's own variableChanged.
    for (const bool fromOwnerView : { true, false })
    {
        SCOPED_TRACE (fromOwnerView ? "view of the owner" : "variableChanged of the owner");
        ScopedReportCapture capture;
        std::vector<Heard> log;
        SpyView valueSpy (log), ownerSpy (log), laterOwnerSpy (log);

        auto* record = makeHeld<TestRecord>();
        auto& value = record->pair.first;
        const Object* recordAddress = record;
        const Object* valueAddress = &value;

        valueSpy.attach (value);
        ownerSpy.attach (*record);
        laterOwnerSpy.attach (*record);

        if (fromOwnerView)
            ownerSpy.onChanged = [record] (Object&, Object&) { record->releaseReference(); };
        else
            record->onVariableChanged = [record] (Object&, Object&) { record->releaseReference(); };

        // The value is a member of the record, so releasing the record from a callback destroys
        // the value whose set() is still running.
        value.set (4);

        // The owners' variableChanged runs before any view is told, so a deletion from there
        // leaves no changed events at all. A deletion from the owner's view comes after the
        // value's view and that view have heard, but before the second view of the owner.
        std::vector<Heard> expected;

        if (fromOwnerView)
            expected = { valueSpy.changedEvent (valueAddress, valueAddress), ownerSpy.changedEvent (recordAddress, valueAddress) };

        // The members go before the owner's own base: the variable's views hear first.
        expected.push_back (valueSpy.deletedEvent (valueAddress));
        expected.push_back (ownerSpy.deletedEvent (recordAddress));
        expected.push_back (laterOwnerSpy.deletedEvent (recordAddress));
        EXPECT_EQ (log, expected);

        // Only the variable was inside changed(); it was never counted.
        EXPECT_EQ (capture.getLines(), juce::StringArray (deletionInsideChangedText (
                       "nil, space = <none>, flags = 4, referenceCounter = -1600085856, numChanges = 1")));
    }
}

TEST (CoreObjectDeletion, HeldObjectDeletedByAViewOfItsHolderIsNotPassedOn)
{
    ScopedTestObjectModel model;
    ScopedReportCapture capture;
    std::vector<Heard> log;

    TestRecord root;
    root.setParentAndVariables (nullptr);
    auto& holder = root.pair;
    // Without this flag the change of the held object would not reach the holder's views, and
    // nothing would release it.
    holder.setFlag (Object::propagateChildrenChanges);

    auto* held = makeHeld<TestValue>();
    held->setParent (&holder);
    const Object* heldAddress = held;

    // The holder survives; the held object is released by the holder's first view.
    SpyView releasingView (log), laterHolderView (log), rootView (log);
    releasingView.attach (holder);
    laterHolderView.attach (holder);
    rootView.attach (root);
    releasingView.onChanged = [held] (Object&, Object&) { held->releaseReference(); };

    held->set (1);

    // The held object has no views of its own, so its deletion adds no event. Neither the holder's
    // second view nor the root's view is told, because the object they would be given no longer
    // exists.
    EXPECT_EQ (log, (std::vector<Heard> { releasingView.changedEvent (&holder, heldAddress) }));
    EXPECT_EQ (capture.getLines().size(), 1);
    EXPECT_FALSE (holder.hasFlag (Object::notifying));

    // The holder's own loop is intact: its views still hear its next change.
    log.clear();
    // The callback captured the held object, which is now freed. It has to go before the next
    // change, or it would release that object a second time.
    releasingView.onChanged = nullptr;
    holder.first.set (2);
    // The holder's two views and the root's view, each told once.
    EXPECT_EQ (log.size(), 3u);
}

TEST (CoreObjectDeletion, DestroyTellsViewsOnceAndEmptiesWeakObservers)
{
    struct WeakObserver : View
    {
        // A plain pointer that does not keep the object alive, so it must be cleared when the
        // object goes.
        Object* target = nullptr;
        int deletions = 0;

        void objectDeleted (Object&) override   { ++deletions; }

        // Called in addition to objectDeleted, and after the view has dropped the object from its
        // observed set, so isObserving already answers false here.
        void observedObjectDeleted (Object& object) override
        {
            EXPECT_FALSE (isObserving (object));   // already dropped from the observed set
            target = nullptr;
        }
    };

    WeakObserver a, b;
    auto* object = makeHeld<TestValue>();

    for (auto* w : { &a, &b })
    {
        w->target = object;
        w->attach (*object);
    }

    object->releaseReference();

    for (auto* w : { &a, &b })
    {
        EXPECT_EQ (w->deletions, 1);
        EXPECT_EQ (w->target, nullptr);
        EXPECT_TRUE (w->getObservedObjects().empty());
    }
}

TEST (CoreObjectDeletion, DestructorStampsTheDeletedUid)
{
    // The object is ended in storage of our own, and the stamp is read back as bytes: calling a
    // member of the ended object would itself be undefined.
    constexpr juce::uint64 marker = 0x1122334455667788ULL;
    alignas (Object) unsigned char storage[sizeof (Object)];
    // Built in place in a local buffer, so its memory stays readable after the end of the object.
    // It is therefore ended by an explicit destructor call and must not be deleted.
    auto* object = new (storage) Object();
    object->setUid (marker);
    EXPECT_FALSE (isDeletedObject (object));

    // The size of the buffer stands for "not found", since no match can start there.
    size_t uidOffset = sizeof (storage);

    // Finds where the object keeps its UID by looking for the marker bytes, so the test does not
    // depend on the layout of Object. The bound keeps the comparison inside the buffer.
    for (size_t i = 0; i + sizeof (marker) <= sizeof (storage); ++i)
        if (std::memcmp (storage + i, &marker, sizeof (marker)) == 0)
            uidOffset = i;

    // Has to stop the test here: with the marker not found, the copy below would read past the end
    // of the buffer.
    ASSERT_LT (uidOffset, sizeof (storage));

    object->~Object();

    juce::uint64 stamped = 0;
    std::memcpy (&stamped, storage + uidOffset, sizeof (stamped));
    EXPECT_EQ (stamped, deletedObjectUid);
    // A null pointer counts as a deleted object.
    EXPECT_TRUE (isDeletedObject (nullptr));
}

//==============================================================================
class CoreObjectClass : public ::testing::Test
{
protected:
    ScopedTestObjectModel model;
};

// Not registered in any library, so its type has a name but no class.
template <typename T>
class Templated : public Object {};

struct PlainLocalType {};

TEST_F (CoreObjectClass, TypeNamesLoseTheirQualificationButKeepTemplateArguments)
{
    // Only the outer name loses its namespaces and enclosing class; a template argument keeps its
    // full qualification.
    const std::vector<std::pair<const std::type_info*, juce::String>> cases
    {
        { &typeid (int),                    "int" },
        { &typeid (ObjectSpace),            "ObjectSpace" },
        { &typeid (TestValue),              "TestValue" },        // zek::test::TestValue
        { &typeid (PlainLocalType),         "PlainLocalType" },   // inside an anonymous namespace
        { &typeid (Object::Flags),          "Flags" },            // nested in a class
        { &typeid (Templated<TestValue>),   "Templated<zek::test::TestValue>" },
    };

    // Twice: the second round answers from the names kept per type.
    for (int round = 0; round < 2; ++round)
        for (auto& [type, expected] : cases)
            EXPECT_EQ (getTypeClassName (*type), expected) << type->name() << " round " << round;
}

TEST_F (CoreObjectClass, ClassIsComputedFromTheTypeNameAndCached)
{
    auto* pairClass = findClass ("TestPair");
    ASSERT_NE (pairClass, nullptr);

    TestPair pair;
    EXPECT_EQ (pair.getClassName(), "TestPair");
    // Goes from the C++ type to the name "TestPair" and then to the registered class. The pair was
    // given no class beforehand, so this is the sole source of the answer.
    EXPECT_EQ (pair.findClassFromTypeName(), pairClass);
    EXPECT_EQ (pair.getClass(), pairClass);
    EXPECT_EQ (pair.getNumVariables(), 2);
    EXPECT_EQ (pair.getVariable (0), &pair.first);
    EXPECT_EQ (pair.getVariable (1), &pair.second);
    // An index outside 0 to 1 gives null on either side instead of failing.
    EXPECT_EQ (pair.getVariable (2), nullptr);
    EXPECT_EQ (pair.getVariable (-1), nullptr);
    EXPECT_EQ (pair.getVariableDeclarationAt (1)->getName(), "second");

    // Unknown and template types have no class, and so no variables.
    TestRecorder unregistered;
    Templated<TestValue> templated;
    EXPECT_EQ (unregistered.getClass(), nullptr);
    EXPECT_EQ (unregistered.getNumVariables(), 0);
    EXPECT_EQ (unregistered.getVariable (0), nullptr);
    EXPECT_EQ (templated.findClassFromTypeName(), nullptr);
}

TEST_F (CoreObjectClass, SetClassKeepsAMorePreciseClass)
{
    auto* objectClass = findClass ("Object");
    auto* pairClass = findClass ("TestPair");
    auto* valueClass = findClass ("TestValue");
    ASSERT_TRUE (objectClass != nullptr && pairClass != nullptr && valueClass != nullptr);

    TestPair pair;
    pair.setClass (pairClass);
    // A constructor or loader that knows just the base class must not make the object less
    // precise, so a base of the current class is ignored.
    pair.setClass (objectClass);                        // a base: the current class stays
    EXPECT_EQ (pair.getClass(), pairClass);
    EXPECT_EQ (pair.getClassName(), "TestPair");

    TestValue value;
    value.setClass (objectClass);
    value.setClass (valueClass);                        // more precise: taken
    EXPECT_EQ (value.getClass(), valueClass);

    value.setClass (nullptr);                           // cleared, computed again on next use
    EXPECT_EQ (value.getClass(), valueClass);
}

// Objects shared between threads (a service asked from the main thread and its own, a message)
// compute their class on first use from whichever thread asks first, and may be asked from two at
// once: each thread gets the class, and the object keeps it.
TEST_F (CoreObjectClass, ClassComputedFromSeveralThreadsAtOnceIsTheSameForAll)
{
    auto* pairClass = findClass ("TestPair");
    ASSERT_NE (pairClass, nullptr);

    constexpr int numThreads = 4;
    constexpr int rounds = 200;
    std::vector<std::unique_ptr<TestPair>> pairs;

    // Many new objects, since each one can show the race only on its first use, before its class
    // is kept.
    for (int i = 0; i < rounds; ++i)
        pairs.push_back (std::make_unique<TestPair>());

    std::atomic<int> ready { 0 };
    std::atomic<int> wrongAnswers { 0 };
    std::vector<std::thread> threads;

    // The threads use the locals of this test by reference, so they must all be joined before the
    // test ends. They count wrong answers in an atomic, which is checked once after the join.
    for (int t = 0; t < numThreads; ++t)
        threads.emplace_back ([&]
        {
            // Start together, so that the first uses of the same object overlap.
            ++ready;

            while (ready.load() < numThreads)
                std::this_thread::yield();

            // All threads walk the list in the same order, so they tend to reach the same
            // untouched object together.
            for (auto& pair : pairs)
                if (pair->getClass() != pairClass || pair->getNumVariables() != 2)
                    ++wrongAnswers;
        });

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (wrongAnswers.load(), 0);

    for (auto& pair : pairs)
        EXPECT_EQ (pair->getClassName(), "TestPair");
}

TEST_F (CoreObjectClass, MarkAsDefaultInstanceReachesEveryVariableWithItsDeclaredClass)
{
    auto* recordClass = findClass ("TestRecord");
    ASSERT_NE (recordClass, nullptr);

    TestRecord record;
    record.setParentAndVariables (recordClass);        // a default instance hangs below its class
    record.markAsDefaultInstance (recordClass);

    // Samples each depth: the record itself, a direct variable with variables of its own, a value
    // inside it, and a plain direct variable.
    for (Object* o : { static_cast<Object*> (&record), static_cast<Object*> (&record.pair),
                       static_cast<Object*> (&record.pair.first), static_cast<Object*> (&record.count) })
    {
        // Compared with the whole mask because both bits must be set; a test for non-zero would
        // pass with one of them.
        EXPECT_EQ (o->getFlags() & 0x60u, 0x60u);
        EXPECT_TRUE (o->isInSilentUpdate());
    }

    EXPECT_EQ (record.pair.getClass(), findClass ("TestPair"));
    EXPECT_EQ (record.pair.second.getClass(), findClass ("TestValue"));
    EXPECT_TRUE (record.isDefaultInstanceRoot());
    // The pair is part of a default instance but hangs below the record, not below a class, so it
    // is not a root.
    EXPECT_FALSE (record.pair.isDefaultInstanceRoot());
    EXPECT_EQ (record.pair.first.getParent(), &record.pair);
}

TEST_F (CoreObjectClass, CopyToCopiesVariableByVariableUnderTheLoadingFlag)
{
    TestRecord source, target;
    source.setParentAndVariables (nullptr);
    target.setParentAndVariables (nullptr);
    source.pair.first.set (1);
    source.pair.second.set (2);
    source.count.set (3);

    std::vector<bool> silentWhenHeard;
    std::vector<Heard> log;
    SpyView spy (log);
    spy.attach (target);
    // Notes the state of the target at the moment its view is told, since the loading flag is gone
    // again when copyTo returns.
    spy.onChanged = [&] (Object& viewed, Object&) { silentWhenHeard.push_back (viewed.isInSilentUpdate()); };

    EXPECT_TRUE (source.copyTo (target));

    EXPECT_EQ (target.pair.first.get(), 1);
    EXPECT_EQ (target.pair.second.get(), 2);
    EXPECT_EQ (target.count.get(), 3);
    // One entry for each value copied: pair.first, pair.second and count. The changes are still
    // announced during the copy, but the target reports a silent update each time.
    EXPECT_EQ (silentWhenHeard, (std::vector<bool> { true, true, true }));
    EXPECT_FALSE (target.hasFlag (Object::loading));

    // A target already loading keeps its flag; copying onto itself changes nothing.
    target.setFlag (Object::loading);
    source.count.set (9);
    EXPECT_TRUE (source.copyTo (target));
    // copyTo clears the flag only if it set it itself, so a copy made in the middle of a load does
    // not end that load.
    EXPECT_TRUE (target.hasFlag (Object::loading));

    const auto changes = target.getNumChanges();
    EXPECT_TRUE (target.copyTo (target));
    EXPECT_EQ (target.getNumChanges(), changes);

    // A target without the source's variables cannot take its values.
    TestValue value;
    // Unlike the copy between records above, the target here is a single value with nothing to
    // match first and second, so the copy is refused.
    EXPECT_FALSE (source.pair.copyTo (value));
}

//==============================================================================
TEST (AtomicStringObject, SignalsOnlyRealChanges)
{
    std::vector<Heard> log;
    SpyView spy (log);
    StringObject text ("abc");
    spy.attach (text);

    text.set ("abc");
    // The text given to the constructor is not counted as a change, and neither is setting an
    // equal text.
    EXPECT_EQ (text.getNumChanges(), 0);

    text.set ("ABC");                                   // case counts
    EXPECT_EQ (text.get(), "ABC");
    EXPECT_EQ (text.getNumChanges(), 1);

    // Notify::no still stores the new text, but leaves the counter alone and does not tell the
    // views: the log keeps the single event from "ABC".
    text.set ("quiet", Notify::no);
    EXPECT_EQ (text.get(), "quiet");
    EXPECT_EQ (text.getNumChanges(), 1);
    EXPECT_EQ (log.size(), 1u);

    StringObject copy;
    EXPECT_TRUE (text.copyTo (copy));
    EXPECT_EQ (copy.get(), "quiet");
    // The copy goes through one announced change on the target, from its initial text to "quiet".
    EXPECT_EQ (copy.getNumChanges(), 1);

    TestValue notText;
    // A target of another type is refused with false.
    EXPECT_FALSE (text.copyTo (notText));
}

} // namespace
} // namespace zek::test
