/*
 * Checks how an object space hands out uids, finds objects by them and tells its views what
 * happens to its objects. A test attaches an object, often through addHeld, acts on it and
 * compares the events that the spy view logged or the text that the report capture collected.
 * Releasing the last reference deletes a counted object and takes it out of the space, so a test
 * that holds one gives it up at the end. Other tests link spaces into a chain or a loop of
 * parents, or let a view remove itself or delete the object it is being told about.
 */
#include "Zek/Core/Tests/TestClasses.h"

#include "Zek/Core/View.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace zek::test
{
namespace
{

/** What a space view heard, by kind and object address. */
struct SpaceEvent
{
    // The order must match the texts in operator<<, which uses the kind as an index.
    enum Kind { added, changed, removed, detached };

    Kind kind;
    // Kept for its address only: the object may be gone by the time events are compared or
    // printed, so it must not be dereferenced.
    const Object* object;

    bool operator== (const SpaceEvent& other) const     { return kind == other.kind && object == other.object; }
};

std::ostream& operator<< (std::ostream& out, const SpaceEvent& e)
{
    static const char* const kinds[] = { "added", "changed", "removed", "detached" };
    return out << kinds[e.kind] << " " << e.object;
}

class SpySpaceView : public ObjectSpaceView
{
public:
    explicit SpySpaceView (std::vector<SpaceEvent>& l) : log (l) {}

    // Called last in objectChanged, after the event is logged, so the callback may remove this
    // view or delete the object: neither is touched afterwards.
    std::function<void (Object&)> onChanged;

    void objectAdded (Object& o) override       { log.push_back ({ SpaceEvent::added, &o }); }
    void objectRemoved (Object& o) override     { log.push_back ({ SpaceEvent::removed, &o }); }
    void objectDetached (Object& o) override    { log.push_back ({ SpaceEvent::detached, &o }); }

    void objectChanged (Object& o) override
    {
        log.push_back ({ SpaceEvent::changed, &o });

        if (onChanged)
            onChanged (o);
    }

private:
    std::vector<SpaceEvent>& log;
};

class NetworkObjectSpace : public ::testing::Test
{
protected:
    // Members are destroyed in reverse order, so the object model outlives the space.
    ScopedTestObjectModel model;
    ScopedReportCapture capture;
    ObjectSpace space;
    std::vector<SpaceEvent> log;
    // Borrowed: the space owns the view once SetUp has added it.
    SpySpaceView* spy = nullptr;

    void SetUp() override
    {
        auto view = std::make_unique<SpySpaceView> (log);
        spy = view.get();
        space.addView (std::move (view));
    }

    /** A new counted object attached to the space, optionally asking for a uid. */
    template <class T>
    T* addHeld (juce::uint64 requestedUid = 0)
    {
        auto* object = new T();
        object->setParentAndVariables (nullptr);
        // The count is raised before attaching, because an object with a count of 0 is not
        // reported as added. The caller owes one releaseReference. A requested uid of 0 lets the
        // space choose one.
        object->addReference();
        object->setUid (requestedUid);
        object->attach (&space, nullptr, nullptr);
        return object;
    }
};

//==============================================================================
TEST_F (NetworkObjectSpace, NewUidsComeFromTheOwningServiceElseTheCurrentOne)
{
    Service owner ("owner");

    struct Case
    {
        const char* name;
        std::function<void (ObjectSpace&)> setUp;
        Service* expectedSource;    // null: the process-wide generator (no service anywhere)
    };

    // The cases run in order on one space, each removing the source before it: the second clears
    // the owner service and uses the parent, the third clears the parent, which leaves the current
    // service.
    const std::vector<Case> cases
    {
        { "owner service set on the space",  [&] (ObjectSpace& s) { s.setOwnerService (&owner); },                          &owner },
        { "space is a variable of a service", [&] (ObjectSpace& s) { s.setOwnerService (nullptr); s.setParent (&owner); }, &owner },
        { "current service of the thread",   [&] (ObjectSpace& s) { s.setParent (nullptr); },                              &capture.getService() },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.setUp (space);

        // Must be taken after setUp and before the object is attached, because attaching draws
        // from the original. The check holds only if the uid is the very next value drawn.
        auto predicted = c.expectedSource->getRandomGenerator();   // a copy draws the same next value
        auto* object = addHeld<TestValue>();

        EXPECT_EQ (object->getUid(), predicted.nextUint64());
        EXPECT_EQ (space.findObject (object->getUid()), object);
        object->releaseReference();
    }

    {
        SCOPED_TRACE ("no service at all");
        // Hides the current service until the block ends. The third case has already removed the
        // owner and the parent, so no service is left; the generator then used cannot be predicted
        // here, and only a nonzero uid is checked.
        const Service::ScopedCurrent noService (nullptr);
        auto* object = addHeld<TestValue>();
        EXPECT_NE (object->getUid(), 0u);
        EXPECT_EQ (space.findObject (object->getUid()), object);
        object->releaseReference();
    }

    EXPECT_EQ (space.getNumObjects(), 0);
    EXPECT_TRUE (capture.getText().isEmpty());
}

TEST_F (NetworkObjectSpace, UidConflictsAreReportedPerOccupiedUidAndResolvedUpwards)
{
    auto* first = addHeld<TestValue> (0xfe);
    auto* second = addHeld<TestRecord> (0xff);
    // 0xfe belongs to first and 0xff to second, so the search goes up two steps to 0x100 and
    // reports each occupied uid it passes: two lines for one registration.
    auto* clash = addHeld<TestPair> (0xfe);

    EXPECT_EQ (clash->getUid(), 0x100u);
    EXPECT_EQ (space.findObject (0xfe), first);
    EXPECT_EQ (space.findObject (0xff), second);
    EXPECT_EQ (space.findObject (0x100), clash);
    EXPECT_EQ (capture.getLines(), juce::StringArray ("Error: !!!!!!!!! UID Conflict !!!!!!!!!Test Value vs. Test Pair both have UID @fe",
                                                      "Error: !!!!!!!!! UID Conflict !!!!!!!!!Test Record vs. Test Pair both have UID @ff"));

    // The same object again under its own uid is no conflict.
    space.registerObject (*first);
    EXPECT_EQ (first->getUid(), 0xfeu);
    EXPECT_EQ (space.getNumObjects(), 3);
    EXPECT_EQ (capture.getLines().size(), 2);

    for (auto* o : { static_cast<Object*> (first), static_cast<Object*> (second), static_cast<Object*> (clash) })
        o->releaseReference();

    EXPECT_EQ (space.getNumObjects(), 0);
}

TEST_F (NetworkObjectSpace, UidsThatASpaceDoesNotHoldAreLookedForInItsParentSpace)
{
    ObjectSpace local ("local");
    local.setParentSpace (&space);

    auto* held = addHeld<TestValue> (0x42);
    EXPECT_EQ (local.findObject (0x42), held);
    EXPECT_TRUE (local.containsUid (0x42));
    EXPECT_EQ (space.findObject (0x43), nullptr);
    EXPECT_FALSE (local.containsUid (0x43));

    // A loop of parent spaces answers a miss instead of recursing.
    space.setParentSpace (&local);
    // 0x43 is in neither space, so the search goes from local to space and back to local, where it
    // has to stop.
    EXPECT_EQ (local.findObject (0x43), nullptr);
    EXPECT_EQ (space.findObject (0x43), nullptr);
    EXPECT_FALSE (space.containsUid (0x43));
    EXPECT_EQ (space.findObject (0x42), held);

    // local dies before the fixture's space, which must not keep pointing to it.
    space.setParentSpace (nullptr);
    held->releaseReference();
    EXPECT_EQ (local.findObject (0x42), nullptr);
}

// Lookups may run on any thread. Two threads that look up from the two ends of a loop of parent
// spaces must neither wait for each other for good nor answer wrongly. Everything the threads touch
// is on the heap and stays theirs should they never finish, so a failure cannot crash the program.
TEST_F (NetworkObjectSpace, LookupsFromBothEndsOfAParentLoopNeverWaitForEachOther)
{
    struct Loop
    {
        ObjectSpace first { "first" }, second { "second" };
        // Lets a thread pick its starting space by index: thread 0 starts where the object is,
        // thread 1 reaches it through the parent.
        ObjectSpace* ends[2] { &first, &second };
        juce::WaitableEvent finished[2];
        std::atomic<int> wrongAnswers { 0 };
    };

    auto loop = std::make_shared<Loop>();
    loop->first.setParentSpace (&loop->second);
    loop->second.setParentSpace (&loop->first);

    auto* held = new TestValue();
    held->setParentAndVariables (nullptr);
    held->addReference();
    held->setUid (0x42);
    held->attach (&loop->first, nullptr, nullptr);

    std::vector<std::thread> threads;

    for (int end = 0; end < 2; ++end)
        threads.emplace_back ([loop, held, end]
        {
            auto& from = *loop->ends[end];

            // 0x43 is missing everywhere and sends the lookup round the loop; 0x42 is in the first
            // space only. Many rounds give the two threads the chance to meet while going in
            // opposite directions.
            for (int i = 0; i < 20000; ++i)
                if (from.findObject (0x43) != nullptr || from.findObject (0x42) != held
                     || from.containsUid (0x43) || ! from.containsUid (0x42))
                    ++loop->wrongAnswers;

            loop->finished[end].signal();
        });

    // Waits at most a minute per thread; if the first times out, the second is not waited for.
    const bool ended = loop->finished[0].wait (60000) && loop->finished[1].wait (60000);

    for (auto& thread : threads)
    {
        // Destroying a std::thread that is neither joined nor detached ends the program, so a
        // stuck thread is let go.
        if (ended)
            thread.join();
        else
            thread.detach();
    }

    // Checked only after the threads are settled, since a failed ASSERT leaves the function. held
    // is then not released, because a detached thread may still use it.
    ASSERT_TRUE (ended) << "lookups from the two ends of a loop of parent spaces waited for each other";
    EXPECT_EQ (loop->wrongAnswers.load(), 0);

    held->releaseReference();
    EXPECT_EQ (loop->second.findObject (0x42), nullptr);
}

TEST_F (NetworkObjectSpace, VariablesShareTheSpaceButGetNoUid)
{
    auto* record = addHeld<TestRecord>();

    // The record alone counts as an object; its nested variables are attached to the same space
    // with uid 0.
    EXPECT_EQ (space.getNumObjects(), 1);
    EXPECT_TRUE (record->pair.first.isAttached());
    EXPECT_EQ (record->pair.first.getSpace(), &space);
    EXPECT_EQ (record->pair.first.getUid(), 0u);
    EXPECT_EQ (record->pair.first.getParent(), &record->pair);

    // A variable handed to the space directly is ignored too.
    space.registerObject (record->count);
    EXPECT_EQ (record->count.getUid(), 0u);
    EXPECT_EQ (space.getNumObjects(), 1);

    space.removeUid (0);
    EXPECT_EQ (space.getNumObjects(), 1);

    // Detaching sets the uid to 0, so it is saved for the lookup below.
    const auto uid = record->getUid();
    record->detachFromSpace();
    EXPECT_EQ (record->getUid(), 0u);
    EXPECT_EQ (record->getSpace(), nullptr);
    EXPECT_FALSE (record->pair.first.isAttached());
    EXPECT_EQ (space.findObject (uid), nullptr);
    record->releaseReference();
}

TEST_F (NetworkObjectSpace, ViewsHearAdditionChangeRemovalAndDetachmentInOrder)
{
    auto* record = new TestRecord();
    record->setParentAndVariables (nullptr);
    record->addReference();
    record->releaseReference (false);                  // counted, but nobody holds it yet

    record->attach (&space, nullptr, nullptr);
    EXPECT_TRUE (log.empty());                          // a count of 0 is not an addition

    record->addReference();
    // Going from 0 to 1 is the addition; going from 1 to 2 tells nobody.
    record->addReference();
    EXPECT_EQ (log, (std::vector<SpaceEvent> { { SpaceEvent::added, record } }));
    log.clear();

    record->pair.first.set (3);                         // the changed object only, not its owners
    EXPECT_EQ (log, (std::vector<SpaceEvent> { { SpaceEvent::changed, &record->pair.first } }));
    log.clear();

    auto& pair = record->pair;
    const Object* addresses[] = { record, &pair, &pair.first, &pair.second, &record->count };
    record->releaseReference();
    record->releaseReference();

    // The first release, from 2 to 1, is silent. The last one gives a single removal for the
    // record, then a detachment for each object from the outside in: the record, pair with its two
    // variables, then count.
    EXPECT_EQ (log, (std::vector<SpaceEvent> { { SpaceEvent::removed, addresses[0] },
                                               { SpaceEvent::detached, addresses[0] },
                                               { SpaceEvent::detached, addresses[1] },
                                               { SpaceEvent::detached, addresses[2] },
                                               { SpaceEvent::detached, addresses[3] },
                                               { SpaceEvent::detached, addresses[4] } }));
    EXPECT_EQ (space.getNumObjects(), 0);
}

TEST_F (NetworkObjectSpace, ObjectsThatAreNotAttachedAreNotReportedAsChanged)
{
    TestValue outsider;
    outsider.setSpace (&space);
    outsider.set (1);
    EXPECT_TRUE (log.empty());

    // Detaching an object that is not attached still drops its uid and detaches its variables.
    TestPair pair;
    pair.setParentAndVariables (nullptr);
    // Only the inner variable is attached; pair itself is not, so the log below holds one
    // detachment.
    pair.first.attach (&space, nullptr, &pair);
    pair.setUid (42);

    pair.detachFromSpace();

    EXPECT_EQ (pair.getUid(), 0u);
    EXPECT_FALSE (pair.first.isAttached());
    EXPECT_EQ (log, (std::vector<SpaceEvent> { { SpaceEvent::detached, &pair.first } }));
}

TEST_F (NetworkObjectSpace, ViewsMayLeaveOrJoinWhileTheyAreTold)
{
    std::vector<SpaceEvent> otherLog;
    auto joining = std::make_unique<SpySpaceView> (otherLog);
    auto* joiningView = joining.get();

    spy->onChanged = [&] (Object&)
    {
        if (joining != nullptr)
            space.addView (std::move (joining));

        space.removeView (spy);                         // the view removes itself while it runs
    };

    TestValue value;
    value.attach (&space, nullptr, nullptr);
    value.set (1);

    EXPECT_EQ (log.size(), 1u);
    // The view that joined during the change still hears of it, after the spy has left.
    EXPECT_EQ (otherLog, (std::vector<SpaceEvent> { { SpaceEvent::changed, &value } }));
    EXPECT_EQ (joiningView->getSpace(), &space);

    value.set (2);
    EXPECT_EQ (otherLog.size(), 2u);
    // value lives on the stack and dies before the space, so it has to leave first.
    value.detachFromSpace();
}

// A view of the space that deletes the object it is told about: the remaining space views and the
// object's own views must not hear of it, and the deletion inside changed() is reported.
TEST_F (NetworkObjectSpace, SpaceViewDeletingTheChangedObjectStopsEveryLoop)
{
    std::vector<SpaceEvent> laterLog;
    space.addView (std::make_unique<SpySpaceView> (laterLog));
    // Drops the single reference taken by addHeld and so deletes the object while set() is still
    // running.
    spy->onChanged = [] (Object& o) { o.releaseReference(); };

    // Attached to the object itself rather than to the space: it must miss the change, yet hear
    // once of the deletion.
    struct CountingView : View
    {
        int changes = 0, deletions = 0;
        void objectChanged (Object&, Object&) override  { ++changes; }
        void objectDeleted (Object&) override           { ++deletions; }
    } objectView;

    auto* value = addHeld<TestValue>();
    objectView.attach (*value);
    // Read now, because value is a dangling pointer after set().
    const auto uid = value->getUid();
    laterLog.clear();

    value->set (5);

    // The later view only hears the destruction that happened inside the first view's callback.
    const Object* address = value;
    EXPECT_EQ (laterLog, (std::vector<SpaceEvent> { { SpaceEvent::removed, address }, { SpaceEvent::detached, address } }));
    EXPECT_EQ (objectView.changes, 0);
    EXPECT_EQ (objectView.deletions, 1);
    EXPECT_EQ (space.findObject (uid), nullptr);

    // It left the space (and was marked dying) before it was deleted.
    EXPECT_EQ (capture.getLines(), juce::StringArray ("Error: We are about to delete an object that is inside changed(). Imminent probable crash! "
                                                      "UID = nil, space = <none>, flags = 6, referenceCounter = 0, numChanges = 1"));
}

} // namespace
} // namespace zek::test
