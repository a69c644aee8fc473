/*
 * Tests the vector that shares ownership of its elements by reference counting, together with the
 * unique naming it uses on insertion. Vectors are made attached to an object space or detached
 * from it, filled with layers, and then changed, saved, loaded or copied. Counters and deletion
 * watchers observe from outside how many change notifications arrive and when elements die.
 * Throughout, an element lives as long as some vector holds it, its parent is a single vector even
 * when several hold it, and one operation gives at most one notification however many elements it
 * touches.
 */
#include "Zek/Container/Tests/VectorTestSupport.h"

#include "Zek/Core/ObjectImporter.h"

namespace zek::vectortest
{

using zek::test::ScopedReportCapture;

//==============================================================================
class ContainerOwnedVector : public ::testing::Test
{
protected:
    // Members are destroyed in reverse order, so the space goes first and the model last. The
    // model is thus in place for the whole life of the other two.
    ScopedVectorModel model;
    ScopedReportCapture capture;
    ObjectSpace space;

    /** A counted vector of layers, held by the test; attached to the space when asked. */
    ObjectOwnedVector* makeVector (bool attached)
    {
        // The test takes a counted reference of its own, which Release gives back later. Without
        // it the vector would have no holder on record.
        auto* vector = new OwnedVector<TestLayer>();
        vector->addReference();

        if (attached)
            vector->attach (&space, nullptr, nullptr);

        return vector;
    }

    // Gives back the reference taken in makeVector instead of deleting directly, so the count
    // decides when the vector goes.
    struct Release
    {
        void operator() (Object* o) const    { o->releaseReference (true); }
    };
    using Held = std::unique_ptr<ObjectOwnedVector, Release>;

    Held held (bool attached)    { return Held (makeVector (attached)); }

    /** Two attached vectors: the first holds "own" alone and "shared" together with the second. */
    struct TwoHolders
    {
        Held vector, other;
        // Plain pointers that the two vectors keep alive. They must not be used after the last
        // vector holding the layer has gone.
        TestLayer* own;
        TestLayer* shared;
    };

    TwoHolders twoHolders()
    {
        // After the three appends, "own" has one holder and "shared" has two. The tests on
        // detaching and dying depend on exactly this difference.
        TwoHolders h { held (true), held (true), newLayer ("own"), newLayer ("shared") };
        h.vector->append (h.own, false);
        h.vector->append (h.shared, false);
        h.other->append (h.shared, false);
        return h;
    }
};

TEST_F (ContainerOwnedVector, AppendTakesTheElementIntoTheVectorsSpaceAndNotifiesOnce)
{
    for (const bool attached : { true, false })
    {
        SCOPED_TRACE (attached ? "attached vector" : "detached vector");
        auto vector = held (attached);
        // Watches the vector from before the append, so the single expected notification covers
        // the entire operation, including taking over the parent and the space.
        ChangeCounter counter;
        counter.attach (*vector);

        auto* layer = newLayer ("A");
        vector->append (layer, true);

        EXPECT_EQ (layer->getParent(), vector.get());
        EXPECT_EQ (layer->getReferenceCount(), 1);
        EXPECT_EQ (layer->isAttached(), attached);
        // A uid comes with membership of a space: it is nonzero in the attached case and stays
        // zero in the detached one.
        EXPECT_EQ (layer->getUid() != 0, attached);
        EXPECT_EQ (counter.of (*vector), 1);
        EXPECT_EQ (vector->getElementClass(), TestLayerClass::getInstance());
        counter.detachAll();
    }
}

TEST_F (ContainerOwnedVector, AnElementHeldByTwoVectorsSurvivesRemovalFromTheFirst)
{
    auto first = held (true);
    auto second = held (true);
    auto* layer = newLayer ("shared");
    DeletionWatcher watcher;
    watcher.attach (*layer);

    first->append (layer, false);
    // The most recent vector to take the element becomes its parent, while the first keeps its
    // reference. That gives two references but one parent.
    second->insert (0, layer, false);
    EXPECT_EQ (layer->getReferenceCount(), 2);
    EXPECT_EQ (layer->getParent(), second.get());

    EXPECT_TRUE (first->remove (layer, true));
    // The element is already out of the first vector, so a repeated removal reports false and must
    // not drop the reference that the second vector holds.
    EXPECT_FALSE (first->remove (layer, true));
    EXPECT_FALSE (watcher.wasDeleted (*layer));
    EXPECT_EQ (layer->getParent(), second.get()) << "the first vector is no longer the parent to clear";
    EXPECT_EQ (layer->getReferenceCount(), 1);

    // This gives up the last reference, so the layer is deleted during the call.
    second->removeAt (0, false);
    EXPECT_TRUE (watcher.wasDeleted (*layer));
}

TEST_F (ContainerOwnedVector, RemovalNotifiesWithTheElementGoneFromTheListButStillAlive)
{
    auto vector = held (true);
    auto* layer = newLayer ("A");
    vector->append (layer, false);
    vector->append (newLayer ("B"), false);

    DeletionWatcher watcher;
    watcher.attach (*layer);
    ChangeCounter counter;
    bool sawElementAlive = false;
    // Runs inside the notification, the one moment when the order can be seen: the list has
    // already shrunk from two elements to one, but A has not yet been released. Listeners may
    // therefore still look at the removed element.
    counter.onChange = [&] (Object&)
    {
        sawElementAlive = ! watcher.wasDeleted (*layer) && ! vector->contains (layer) && vector->size() == 1;
    };
    counter.attach (*vector);

    vector->removeFirst (true);

    EXPECT_TRUE (sawElementAlive);
    EXPECT_EQ (counter.of (*vector), 1);
    EXPECT_TRUE (watcher.wasDeleted (*layer));
    counter.detachAll();
}

TEST_F (ContainerOwnedVector, ResizeAndClearCreateAndReleaseWithOneChangeAtMost)
{
    auto vector = held (true);
    ChangeCounter counter;
    counter.attach (*vector);

    vector->clear (true);
    EXPECT_EQ (counter.of (*vector), 0) << "clearing an empty vector changes nothing";

    // Growing fills the list with new objects of the element class, not with nulls, and they join
    // the vector's space. With false as the last argument no notification is sent.
    vector->resize (5, false);
    ASSERT_EQ (vector->size(), 5u);
    EXPECT_EQ (counter.of (*vector), 0);

    for (auto* element : vector->getElements())
    {
        EXPECT_NE (dynamic_cast<TestLayer*> (element), nullptr);
        EXPECT_TRUE (element->isAttached());
    }

    DeletionWatcher watcher;
    // Watches indices 2, 3 and 4, the three elements that shrinking from five to two has to drop.
    for (int i = 2; i < 5; ++i)
        watcher.attach (*vector->getElement (i));

    auto* kept = vector->getElement (1);
    vector->resize (2, true);
    EXPECT_EQ (vector->size(), 2u);
    EXPECT_EQ (vector->getElement (1), kept);
    EXPECT_EQ (watcher.deleted.size(), 3u);
    // Three elements were released but one notification was sent. The counter is not reset, so the
    // clear below brings it to 2.
    EXPECT_EQ (counter.of (*vector), 1);

    vector->clear (true);
    EXPECT_TRUE (vector->isEmpty());
    EXPECT_EQ (counter.of (*vector), 2);
    counter.detachAll();
}

TEST_F (ContainerOwnedVector, SetElementsKeepsStayingElementsAliveAndNotifiesOnce)
{
    auto vector = held (true);
    auto* a = newLayer ("a");
    auto* b = newLayer ("b");
    vector->append (a, false);
    vector->append (b, false);

    DeletionWatcher watcher;
    watcher.attach (*a);
    watcher.attach (*b);
    ChangeCounter counter;
    counter.attach (*vector);

    auto* c = newLayer ("c");
    // Covers the three cases in one call: a leaves, b stays and c arrives. The element b must
    // survive the exchange of lists and end with a single reference, neither lost nor counted
    // twice.
    vector->setElements ({ b, c }, true);
    EXPECT_EQ (vector->getElements(), (std::vector<Object*> { b, c }));
    EXPECT_TRUE (watcher.wasDeleted (*a));
    EXPECT_FALSE (watcher.wasDeleted (*b));
    EXPECT_EQ (b->getReferenceCount(), 1);
    EXPECT_EQ (counter.of (*vector), 1);

    vector->setElements ({ b, c }, true);
    EXPECT_EQ (counter.of (*vector), 1) << "the same list is no change";

    // Moving index 0 to index 1 turns { b, c } into { c, b }. Only the order changes, yet that
    // counts as a change and raises the total to 2.
    vector->move (0, 1, true);
    EXPECT_EQ (vector->getElements(), (std::vector<Object*> { c, b }));
    EXPECT_EQ (counter.of (*vector), 2);
    counter.detachAll();
}

//==============================================================================
TEST (ContainerOwnedVectorNames, MakeUniqueNameFindsTheNextFreeNumber)
{
    // The field "expected" is the name after the call, which edits it in place. The field "result"
    // tells whether that name is free.
    struct Case { const char* name; juce::StringArray names; const char* expected; bool result; };

    // A name without a number gets " 2" first, and a name with one counts on from it: "Layer 2"
    // with 2 and 3 taken becomes "Layer 4". Leading zeros keep their width, so 007 becomes 008 and
    // 099 becomes 100, while 9 simply grows to 10. A free name is left alone. Counting stops at
    // 9999, so "X9998" with "X9999" also taken fails and is left as "X9999".
    const Case cases[] =
    {
        { "Layer",    { "Layer" },                      "Layer 2",   true },
        { "Layer",    { "Layer", "Layer 2" },           "Layer 3",   true },
        { "Layer 2",  { "Layer 2", "Layer 3" },         "Layer 4",   true },
        { "Cue007",   { "Cue007" },                     "Cue008",    true },
        { "Cue099",   { "Cue099" },                     "Cue100",    true },
        { "Cue9",     { "Cue9" },                       "Cue10",     true },
        { "Free",     { "Other" },                      "Free",      true },
        { "Free",     {},                               "Free",      true },
        { "X9998",    { "X9998", "X9999" },             "X9999",     false },
    };

    for (auto& c : cases)
    {
        juce::String name (c.name);
        EXPECT_EQ (makeUniqueName (name, c.names), c.result) << c.name;
        EXPECT_EQ (name, c.expected) << c.name;
    }

    // Takes "Item" and every number from 2 to 9999, so the search runs through the whole range
    // without finding a gap.
    juce::StringArray crowded;
    crowded.add ("Item");
    for (int n = 2; n <= 9999; ++n)
        crowded.add ("Item " + juce::String (n));

    juce::String name ("Item");
    EXPECT_FALSE (makeUniqueName (name, crowded));
    EXPECT_EQ (name, "Item") << "a name without a number is left as it was";
}

TEST_F (ContainerOwnedVector, InsertingWithUniqueNamingRenamesOnlyATakenName)
{
    auto vector = held (false);
    vector->append (newLayer ("Item"), false);
    vector->append (newLayer ("Item 2"), false);

    auto* third = newLayer ("Item");
    // "Item" and "Item 2" are both taken, so the new layer becomes "Item 3". It goes in at index
    // 1, giving Item, Item 3, Item 2.
    vector->insert (1, third, true, true);
    EXPECT_EQ (third->name.getValue(), "Item 3");
    EXPECT_EQ (vector->indexOf (third), 1);

    auto* other = newLayer ("Other");
    vector->insert (0, other, true, true);
    EXPECT_EQ (other->name.getValue(), "Other");

    // With "Other" inserted at the front, the order is Other, Item, Item 3, Item 2, which puts
    // "Item 2" at index 3.
    EXPECT_EQ (vector->findByName ("Item 2"), vector->getElement (3));
    EXPECT_EQ (vector->findByName ("missing"), nullptr);

    // Null objects and indices past the end are refused.
    vector->insert (0, nullptr, true);
    auto* outside = newLayer ("outside");
    // Index 10 lies beyond the four elements, so the vector does not take the layer, and it
    // remains the test's to destroy.
    vector->insert (10, outside, true);
    EXPECT_EQ (vector->size(), 4u);
    outside->destroy();
}

TEST_F (ContainerOwnedVector, UnnamedElementsAreNamedAfterTheDeclaredList)
{
    auto* composition = static_cast<TestComposition*> (TestCompositionClass::getInstance()->createObject (nullptr));
    // Held by a manual reference because the test uses a plain pointer. The release at the end of
    // the test matches it.
    composition->addReference();

    composition->layers.append (newLayer ("Named"), false);
    composition->layers.append (newLayer (""), false);
    composition->layers.append (newLayer (""), false);

    EXPECT_EQ (composition->layers.getElement (0)->getName(), "Named");
    // The number is the position counted from one: index 2 gives "Layer 3". Looking up by name
    // accepts such a name too, so "Layer 2" finds the unnamed element at index 1.
    EXPECT_EQ (composition->layers.getElement (2)->getName(), "Layer 3");
    EXPECT_EQ (composition->layers.findByName ("Layer 2"), composition->layers.getElement (1));
    EXPECT_EQ (composition->layers.getClassName(), "OwnedVector(TestLayer)");

    composition->releaseReference (true);
}

TEST_F (ContainerOwnedVector, ToStringListsThirtyTwoAndSummarisesTheRest)
{
    // Covers the empty list, a short one, the largest that is still written in full, and the first
    // that is shortened.
    for (const int count : { 0, 2, 32, 33 })
    {
        auto vector = held (false);
        juce::StringArray expected;

        for (int i = 0; i < count; ++i)
        {
            auto* layer = newLayer ("L" + juce::String (i), i);
            vector->append (layer, false);
            expected.add (layer->toString());
        }

        const auto text = vector->toString();

        if (count <= 32)
        {
            EXPECT_EQ (text, "[" + expected.joinIntoString (", ") + "]");
        }
        else
        {
            // Beyond 32 elements the text keeps the first 30. For 33 this removes three entries
            // starting at index 30, leaving L0 to L29 and "3 others". The comparison is exact,
            // down to the two spaces before "and".
            expected.removeRange (30, count - 30);
            EXPECT_EQ (text, "[" + expected.joinIntoString (", ") + ",  and 3 others]");
        }
    }
}

//==============================================================================
TEST_F (ContainerOwnedVector, AnEmptyVectorExportsVoidAndAVoidStateEmptiesIt)
{
    auto vector = held (false);
    const auto state = StateObjectExporter::objectToState (*vector, 0, false);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getType(), State::Type::voidType);

    // The state was taken while the vector was empty. An element is added now so that loading the
    // void state has something to remove.
    vector->append (newLayer ("A"), false);
    EXPECT_TRUE (loadObjectFromState (*vector, capture.getService().getExecutionContext(), state, false));
    EXPECT_TRUE (vector->isEmpty());
}

TEST_F (ContainerOwnedVector, ReloadingItsOwnStateKeepsElementsAndChangesNothing)
{
    auto vector = held (true);
    vector->append (newLayer ("A", 1), false);
    vector->append (newLayer ("B", 2), false);
    // A copy of the pointer list, so the comparison below tests the identity and order of the
    // elements and not just equal contents.
    const auto before = vector->getElements();

    const auto state = StateObjectExporter::objectToState (*vector, 0, true);

    // Each form is loaded into the same vector, so a later pass starts from whatever the earlier
    // one left behind.
    for (auto& carried : carriedForms (state))
    {
        ChangeCounter counter;
        counter.attach (*vector);

        EXPECT_TRUE (loadObjectFromState (*vector, capture.getService().getExecutionContext(), carried, false));
        EXPECT_EQ (vector->getElements(), before) << "elements found by uid keep their identity";
        EXPECT_EQ (counter.of (*vector), 0);
        counter.detachAll();
    }

    // Loading could succeed and still write a report, so silence is checked separately.
    EXPECT_TRUE (capture.getText().isEmpty()) << capture.getText();
}

TEST_F (ContainerOwnedVector, RoundTripsThroughTextAndBinaryIntoAFreshVector)
{
    auto source = held (false);
    source->append (newLayer ("A", 1), false);
    // An element of a derived class in a vector of TestLayer. The state has to carry its class, or
    // it would come back as a plain layer.
    auto* sub = static_cast<TestSubLayer*> (TestSubLayerClass::getInstance()->createObject (nullptr));
    sub->name.setValue ("sub", Notify::no);
    source->append (sub, false);

    const auto state = StateObjectExporter::objectToState (*source, 0, true);

    for (auto& carried : carriedForms (state))
    {
        // A new target for each form, so nothing left from an earlier load can make the comparison
        // pass.
        auto target = held (false);
        EXPECT_TRUE (loadObjectFromState (*target, capture.getService().getExecutionContext(), carried, false));
        ASSERT_EQ (target->size(), 2u);
        EXPECT_TRUE (target->equals (*source)) << source->toString() << " became " << target->toString();
        EXPECT_EQ (target->getElement (1)->getClass(), TestSubLayerClass::getInstance());
        // Loaded elements belong to the vector they were loaded into, not to the source.
        EXPECT_EQ (target->getElement (0)->getParent(), target.get());
    }
}

TEST_F (ContainerOwnedVector, LoadingAnElementOfAnotherClassReportsItAndLoadsTheRest)
{
    auto vector = held (false);
    juce::String errors;
    ToStringExecutionContext parseContext (errors);
    // The element of the wrong class stands between two valid ones, so the test can tell whether
    // loading goes on after the mismatch.
    const auto state = State::readFromText (parseContext,
        "'OwnedVector(TestLayer) { => 'TestLayer {name = \"A\"}, => 'TestWidget {label = \"W\"}, => 'TestLayer {name = \"B\"} }",
        "test");
    ASSERT_NE (state, nullptr) << errors;

    // The result is false because one element was refused, although the other two were loaded. A
    // false result therefore does not mean the vector was left untouched.
    EXPECT_FALSE (loadObjectFromState (*vector, capture.getService().getExecutionContext(), state, false));
    ASSERT_EQ (vector->size(), 2u);
    // The refused element leaves no gap: B, third in the text, ends up at index 1.
    EXPECT_EQ (static_cast<TestLayer*> (vector->getElement (1))->name.getValue(), "B");
    EXPECT_TRUE (capture.getText().contains ("TestWidget does not inherit from TestLayer (in ObjectOwnedVector::load)"))
        << capture.getText();
}

TEST_F (ContainerOwnedVector, CopyReusesElementsOfTheSameClassAndTrimsTheTarget)
{
    auto source = held (false);
    source->append (newLayer ("A", 1), false);
    source->append (newLayer ("B", 2), false);

    auto target = held (false);
    // The target starts with three elements and the source has two, so the copy must both reuse x
    // and drop the surplus at the end.
    auto* reused = newLayer ("x");
    target->append (reused, false);
    target->append (newLayer ("y"), false);
    target->append (newLayer ("z"), false);

    ChangeCounter counter;
    counter.attach (*target);

    EXPECT_TRUE (source->copyTo (*target));
    EXPECT_TRUE (target->equals (*source));
    EXPECT_EQ (target->getElement (0), reused) << "an element of the same class is copied into in place";
    // Copying into elements and trimming the list are reported together as one change.
    EXPECT_EQ (counter.of (*target), 1);
    // Copying duplicates contents. The two vectors must not end up sharing an element, or editing
    // one would alter the other.
    EXPECT_NE (target->getElement (1), source->getElement (1));
    counter.detachAll();
}

TEST_F (ContainerOwnedVector, GeneratedClassIsNamedAfterItsElements)
{
    // The lookup by this name has to give a usable class whose display name is built from the
    // element's: layers become "List of Layers".
    auto* cls = findClass ("OwnedVector(TestLayer)");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls->getName(), "List of Layers");
    EXPECT_TRUE (cls->inheritsFrom (ObjectOwnedVectorClass::getInstance()));
    EXPECT_TRUE (cls->inheritsFrom (ContainerClass::getInstance()));
    // The element class is recorded on the generated class itself, so it can be read without
    // creating a vector.
    EXPECT_EQ (cls->getClassAttribute ("target", nullptr), TestLayerClass::getInstance());

    // Held by a plain unique_ptr, not by Held, because no reference was added that would have to
    // be given back.
    std::unique_ptr<Object> created (cls->createObject (nullptr));
    auto* vector = dynamic_cast<ObjectOwnedVector*> (created.get());
    ASSERT_NE (vector, nullptr);
    EXPECT_EQ (vector->getElementClass(), TestLayerClass::getInstance());

    // The general container class cannot be instantiated, so creation gives null.
    EXPECT_EQ (ContainerClass::getInstance()->createObject (nullptr), nullptr);
}

TEST_F (ContainerOwnedVector, LeavingTheSpaceTakesOnlyTheElementsNobodyElseHolds)
{
    auto [vector, other, own, shared] = twoHolders();

    // "own" has no other holder and leaves the space with the vector. "shared" is also held by the
    // other vector, which is still attached, so it has to stay.
    vector->detachFromSpace();

    EXPECT_FALSE (own->isAttached());
    EXPECT_TRUE (shared->isAttached()) << "another holder still keeps it in the space";

    // The vector kept its elements while detached, so attaching it again brings "own" back with
    // the same parent.
    vector->attach (&space, nullptr, nullptr);
    EXPECT_TRUE (own->isAttached());
    EXPECT_EQ (own->getParent(), vector.get());
}

TEST_F (ContainerOwnedVector, DyingMarksWhatOnlyTheVectorOrMapHolds)
{
    auto [vector, other, own, shared] = twoHolders();

    ObjectMap map;
    auto* key = new StringObject ("key");
    auto* value = newLayer ("value");
    // The map is the one holder of both the key and the value, so marking has to reach both sides
    // of the entry.
    map.set (key, value, false);

    // Marking sets a flag and deletes nothing, so the plain pointers can still be read below. It
    // passes over "shared", whose second holder is not dying.
    vector->markDying();
    map.markDying();

    EXPECT_TRUE (own->hasFlag (Object::dying));
    EXPECT_FALSE (shared->hasFlag (Object::dying)) << "another holder still keeps it";
    EXPECT_TRUE (key->hasFlag (Object::dying));
    EXPECT_TRUE (value->hasFlag (Object::dying));
}

} // namespace zek::vectortest
