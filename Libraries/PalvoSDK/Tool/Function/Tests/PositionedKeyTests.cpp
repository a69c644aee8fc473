// Positioned keys: the sorted order that a key container keeps beside its vector (position, then
// priority, then storage order, keys without a finite position last), and the key selection's ranges,
// edits, neighbours, groups, compaction and undo, through marker-like and block-like test keys held
// by test containers and test tracks.

#include "PalvoSDK/Element/Tests/PresetTestSupport.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Tool/Function/PositionedKey.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/View.h"
#include "Zek/Network/History.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace palvo::positionedkeytest
{
namespace
{

// This value serves as the mark for an unbounded length and as the start of an empty range. It is
// finite, so a key placed there still counts as being on the axis.
constexpr double positionedKeyLargest = std::numeric_limits<double>::max();
constexpr double positionedKeyNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double positionedKeyInfinity = std::numeric_limits<double>::infinity();

/** A key at a time in seconds (0..10), like a time marker; given a length it stands for a block, given
    a value (−10..10) for a keyframe with a numeric key. Its priority and target are plain members.
    Seconds never go below 0, so its positions off the axis are NaN and +infinity. */
class PositionedKeyTestKey : public PositionedKey
{
public:
    // Links the member variables to the key as their parent, which plain members do not get by
    // themselves.
    PositionedKeyTestKey()
    {
        position.setParent (this);
        length.setParent (this);
        value.setParent (this);
    }

    zek::Seconds position;
    zek::Seconds length;
    zek::Real value;

    // The two switches decide whether the getters below give out the variable or null. One class
    // can so stand for a marker, a block or a keyframe, and a test can change the kind after the
    // key is made.
    bool hasLength = false;
    bool hasValue = false;
    juce::int64 priority = 0;
    zek::Object* target = nullptr;

    zek::Number* getPosition() override             { return &position; }
    // Null says that the key has no length, which is not the same as a length of 0 stored in the
    // variable. The value getter below works alike.
    zek::Number* getLength() override               { return hasLength ? &length : nullptr; }
    zek::Number* getNumericValue() override         { return hasValue ? &value : nullptr; }
    zek::Object* getTarget() override               { return target; }
    // At equal positions the lower priority sorts first.
    juce::int64 getSortPriority() const override    { return priority; }
};

/** An element that holds keys in its vector `keys`, as a keyframe function or a timeline does. */
class PositionedKeyTestHolder : public Element, public PositionedKeyContainer
{
public:
    // Puts the vector into the parent chain, which the track lookup below climbs from a key
    // upwards.
    PositionedKeyTestHolder()                       { keys.setParent (this); }

    zek::OwnedVector<PositionedKeyTestKey> keys;

    // Gives the sorting base class access to the vector, whose storage indices the sorted order
    // refers to.
    zek::ObjectOwnedVector& getKeys() override      { return keys; }
};

/** A track of test keys: element-like (its keys are blocks) or parameter-like (its keys are
    keyframes); a parameter-like track whose function is no keyframe function lends no keys. */
class PositionedKeyTestTrack : public PositionedKeyTestHolder
{
public:
    // Decides which of the two track hooks answers for this track's keys: grouping by track asks
    // for parameter tracks only, while compaction names tracks of both kinds.
    enum class Kind { element, parameter };
    Kind kind = Kind::parameter;
    // When false, the hook that hands out a track's keys answers null, which differs from an empty
    // vector: the compaction test expects a track without keys to count as fully selected, but not
    // a track that lends none.
    bool lendsKeys = true;
};

class PositionedKeyTestKeyClass : public zek::CppClassOf<PositionedKeyTestKey, PositionedKeyTestKeyClass>
{
public:
    // The bounds declared here are what the tests on clamping work with: the maximum of 10 limits
    // how far a selection may be moved, and -10..10 limits the edited values.
    PositionedKeyTestKeyClass()
        : CppClassOf ({ "PositionedKey", false, {},
                        { ZEK_VARIABLE (PositionedKeyTestKey, position, "Seconds", false, { { "maximum", "10" } }),
                          ZEK_VARIABLE (PositionedKeyTestKey, length, "Seconds", false),
                          ZEK_VARIABLE (PositionedKeyTestKey, value, "Real", false, { { "minimum", "-10" }, { "maximum", "10" } }) } }) {}
};

class PositionedKeyTestHolderClass : public zek::CppClassOf<PositionedKeyTestHolder, PositionedKeyTestHolderClass>
{
public:
    PositionedKeyTestHolderClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (PositionedKeyTestHolder, keys, "OwnedVector(PositionedKeyTestKey)", false) } }) {}
};

// Names the holder class as its base and so takes the keys variable from there. The kind and the
// lending switch are plain members, not declared variables.
class PositionedKeyTestTrackClass : public zek::CppClassOf<PositionedKeyTestTrack, PositionedKeyTestTrackClass>
{ public: PositionedKeyTestTrackClass() : CppClassOf ({ "PositionedKeyTestHolder", false }) {} };

/** The hooks the tracks' library installs, answered from the test tracks. */
zek::Object* positionedKeyTestFindTrack (PositionedKey& key, PositionedKeyTestTrack::Kind kind)
{
    // The climb starts at the parent and stops at the nearest track. If that one is of the other
    // kind the answer is null; tracks further up are not asked.
    for (auto* above = key.getParent(); above != nullptr; above = above->getParent())
        if (auto* track = dynamic_cast<PositionedKeyTestTrack*> (above))
            return track->kind == kind ? track : nullptr;

    return nullptr;
}

zek::Object* positionedKeyTestFindElementTrack (PositionedKey& key)
{
    return positionedKeyTestFindTrack (key, PositionedKeyTestTrack::Kind::element);
}

zek::Object* positionedKeyTestFindParameterTrack (PositionedKey& key)
{
    return positionedKeyTestFindTrack (key, PositionedKeyTestTrack::Kind::parameter);
}

zek::ObjectOwnedVector* positionedKeyTestGetTrackKeys (zek::Object& object)
{
    // Null comes back both for an object that is no test track and for a track that lends no keys.
    auto* track = dynamic_cast<PositionedKeyTestTrack*> (&object);
    return track != nullptr && track->lendsKeys ? &track->keys : nullptr;
}

/** Counts the changes of what it watches. */
class PositionedKeyChangeSpy : public zek::View
{
public:
    // Counts the calls whatever the change was, so tests can tell a silent edit from a signalled
    // one.
    void objectChanged (zek::Object&, zek::Object&) override    { ++changes; }
    int changes = 0;
};

class PositionedKeyTest : public test::SdkObjectModelTest
{
protected:
    // The hooks are static and outlive a test, so they are taken out here, or they would answer in
    // later tests from other fixtures. This also runs after tests that never installed them.
    ~PositionedKeyTest() override
    {
        positionedKeyTrackHooks::findElementTrack.remove (positionedKeyTestFindElementTrack);
        positionedKeyTrackHooks::findParameterTrack.remove (positionedKeyTestFindParameterTrack);
        positionedKeyTrackHooks::getTrackKeys.remove (positionedKeyTestGetTrackKeys);
    }

    // Called by the tests that need tracks rather than by the fixture itself, because the
    // compaction test first checks what happens without the hooks.
    static void installTrackHooks()
    {
        positionedKeyTrackHooks::findElementTrack.install (positionedKeyTestFindElementTrack);
        positionedKeyTrackHooks::findParameterTrack.install (positionedKeyTestFindParameterTrack);
        positionedKeyTrackHooks::getTrackKeys.install (positionedKeyTestGetTrackKeys);
    }

    /** Appends a key at position (with priority) to holder, notifying. */
    static PositionedKeyTestKey& addKey (PositionedKeyTestHolder& holder, double position, juce::int64 priority = 0)
    {
        // The holder's vector takes over the new key, so the returned reference is good only until
        // that key is removed. Position and priority are set before the append, so the holder is
        // notified about a key that is already complete.
        auto* key = new PositionedKeyTestKey();
        key->position.setValue (position, zek::Notify::no);
        key->priority = priority;
        holder.keys.append (key, true);
        return *key;
    }

    /** The storage indices in sorted order. */
    static std::vector<std::uint64_t> sortedOrder (PositionedKeyTestHolder& holder)
    {
        // The indices are a cache and are empty after an invalidation, so they must be brought up
        // to date before they are read.
        holder.ensureSorted();
        return holder.getSortedIndices();
    }

    // The classes are registered for the lifetime of the fixture object, which spans one test. The
    // key class comes before the holder that names it in its variable, and the holder before the
    // track that names it as its base.
    const enginetest::ScopedTestClasses classes { "PositionedKeyTests",
        { zek::registerClass<PositionedKeyTestKeyClass> ("PositionedKeyTestKey"),
          zek::registerClass<PositionedKeyTestHolderClass> ("PositionedKeyTestHolder"),
          zek::registerClass<PositionedKeyTestTrackClass> ("PositionedKeyTestTrack") } };
};

//==============================================================================
TEST_F (PositionedKeyTest, TheKeyAndTheSelectionAreRegisteredWithTheirAttributes)
{
    auto* keyClass = zek::findClass ("PositionedKey");
    ASSERT_NE (keyClass, nullptr);
    EXPECT_EQ (keyClass, PositionedKey::getStaticClass());
    EXPECT_TRUE (keyClass->isAbstract());
    EXPECT_EQ (keyClass->getBaseClass()->getClassExpressionText(), "Element");
    // The fallback passed in is the opposite of what is expected, so a missing attribute fails
    // here too.
    EXPECT_FALSE (keyClass->getBooleanAttribute ("displayInElementTree", true));
    // Position, length and value are reached through virtual getters, and the derived class holds
    // the variables, as the test key above does.
    EXPECT_EQ (keyClass->getNumVariables(), Element::numElementVariables) << "no variable of its own";

    // The activation stays, hidden on keys only.
    auto* activation = keyClass->getVariableDeclaration ("activation");
    ASSERT_NE (activation, nullptr);
    // The attribute is asked of the key class for a variable it inherits. The check on Element
    // below shows that the override does not reach back to the base class.
    EXPECT_FALSE (keyClass->getBooleanAttribute (activation, "visible", true));
    auto* elementClass = zek::findClass ("Element");
    EXPECT_TRUE (elementClass->getBooleanAttribute (elementClass->getVariableDeclaration ("activation"), "visible", true));

    auto* selectionClass = zek::findClass ("PositionedKeySelection");
    ASSERT_NE (selectionClass, nullptr);
    EXPECT_FALSE (selectionClass->isAbstract());
    // Spaces are removed first, so the comparison does not depend on how the class expression is
    // laid out.
    EXPECT_EQ (selectionClass->getBaseClass()->getClassExpressionText().removeCharacters (" "), "Selection(PositionedKey)");
    PositionedKeySelection selection;
    EXPECT_EQ (selection.getClass(), selectionClass);
    std::unique_ptr<zek::Object> made (selectionClass->createObject());
    EXPECT_NE (dynamic_cast<PositionedKeySelection*> (made.get()), nullptr);
}

//==============================================================================
TEST_F (PositionedKeyTest, KeysSortByPositionThenPriorityThenStorageWithKeysOffTheAxisLast)
{
    struct Case { const char* name; std::vector<std::pair<double, juce::int64>> keys; std::vector<std::uint64_t> expected; };
    // Keys are listed in storage order, and the expected numbers are storage indices. In the row
    // on keys off the axis, index 4 at 0 and index 1 at 1 come first, then 0, 2, 3 and 5 as
    // stored: their priorities of -5 and -9 have no effect there. The row on minus zero shows that
    // 0.0 and -0.0 are one position, so the priority decides.
    const Case cases[] =
    {
        { "positions",                          { { 3, 0 }, { 1, 0 }, { 2, 0 } },                   { 1, 2, 0 } },
        { "equal positions by priority",        { { 5, 1 }, { 5, 0 }, { 5, 2 } },                   { 1, 0, 2 } },
        { "equal priorities by storage",        { { 5, 1 }, { 5, 1 }, { 4, 9 } },                   { 2, 0, 1 } },
        { "markers at one position",            { { 2, 0 }, { 2, 0 }, { 2, 0 }, { 1, 0 } },         { 3, 0, 1, 2 } },
        { "minus zero is zero",                 { { 0.0, 1 }, { -0.0, 0 } },                        { 1, 0 } },
        { "off the axis last, by storage",      { { positionedKeyNaN, 0 }, { 1, 0 }, { positionedKeyInfinity, -5 },
                                                  { positionedKeyInfinity, 0 }, { 0, 0 }, { positionedKeyNaN, -9 } },
                                                                                                    { 4, 1, 0, 2, 3, 5 } },
        { "largest finite is on the axis",      { { positionedKeyNaN, 0 }, { positionedKeyLargest, 0 } }, { 1, 0 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PositionedKeyTestHolder holder;

        for (auto& [position, priority] : c.keys)
            addKey (holder, position, priority);

        EXPECT_EQ (sortedOrder (holder), c.expected);
        // Asserted before the loop, which reads that many sorted keys.
        ASSERT_EQ (holder.getNumSortedKeys(), c.keys.size());

        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ (holder.getSortedKey (i), holder.keys.getElement ((int) c.expected[i]));
    }
}

/** The order by the rule, computed apart: a stable sort of the keys on the axis by (position,
    priority), then the others in storage order. */
std::vector<std::uint64_t> positionedKeyReferenceOrder (PositionedKeyTestHolder& holder)
{
    // The sort key is the inner pair of position and priority, and the storage index rides along
    // outside it.
    std::vector<std::pair<std::pair<double, juce::int64>, std::uint64_t>> onAxis;
    std::vector<std::uint64_t> expected, tail;

    for (int i = 0; i < holder.keys.getNumElements(); ++i)
    {
        auto* key = holder.keys.getTypedElement (i);
        // Keys without a finite position must stay out of the sort: NaN compares false with
        // everything, and the comparison would then no longer be a valid order for the algorithm.
        const auto position = key->position.getValue();
        (std::isfinite (position) ? (void) onAxis.push_back ({ { position, key->priority }, (std::uint64_t) i })
                                  : (void) tail.push_back ((std::uint64_t) i));
    }

    // Compares the inner pair only. Keys that tie keep the order in which they were added, which
    // is their storage order, because the sort is stable.
    std::stable_sort (onAxis.begin(), onAxis.end(), [] (auto& a, auto& b) { return a.first < b.first; });

    for (auto& entry : onAxis)
        expected.push_back (entry.second);

    expected.insert (expected.end(), tail.begin(), tail.end());
    return expected;
}

TEST_F (PositionedKeyTest, AnyMixOfKeysSortsTheSameWayAsAStableSortOfTheFiniteOnesFollowedByTheRest)
{
    // Many keys off the axis among many on it: the order must be total, so that any container of
    // them sorts them one way only, whatever order it sorted them in before.
    std::mt19937 random (1664);
    std::uniform_int_distribution<int> pick (0, 9);
    std::uniform_int_distribution<int> anyKey (0, 499);
    const auto randomPosition = [&]
    {
        // Of ten equally likely draws, 0 gives NaN and 1 gives infinity, so about 100 of the 500
        // keys are off the axis. The others take a second draw from the whole numbers 0 to 9,
        // which puts many keys at the same position and makes the priority and storage rules
        // matter.
        const int p = pick (random);
        return p == 0 ? positionedKeyNaN : p == 1 ? positionedKeyInfinity : (double) pick (random);
    };

    PositionedKeyTestHolder holder;

    for (int i = 0; i < 500; ++i)
        addKey (holder, randomPosition(), pick (random) % 3);

    // Worked out without the container's own comparison, so a mistake in that rule cannot hide in
    // both orders.
    auto expected = positionedKeyReferenceOrder (holder);
    EXPECT_EQ (sortedOrder (holder), expected);

    // The rule itself answers the same for every pair (a strict order).
    for (int n = 0; n < 2000; ++n)
    {
        // The two indices may be the same, which also checks that a key does not sort before
        // itself.
        const auto a = (std::uint64_t) anyKey (random);
        const auto b = (std::uint64_t) anyKey (random);
        auto* ka = holder.keys.getTypedElement ((int) a);
        auto* kb = holder.keys.getTypedElement ((int) b);
        const bool before = PositionedKeyContainer::sortsBefore (ka, a, kb, b);
        // Two keys must not both sort before each other. With NaN positions a plain comparison of
        // the doubles would not settle the order of such pairs.
        EXPECT_FALSE (before && PositionedKeyContainer::sortsBefore (kb, b, ka, a));
        // The answer for a pair must also agree with where both stand in the reference order.
        EXPECT_EQ (before, std::find (expected.begin(), expected.end(), a) < std::find (expected.begin(), expected.end(), b));
    }

    // Edits of one key, of a few and of many, each followed by the holder's invalidation.
    for (const int edits : { 1, 5, 400 })
    {
        SCOPED_TRACE (edits);

        for (int e = 0; e < edits; ++e)
        {
            // The same key can be drawn more than once, so the number is an upper limit on the
            // keys changed. The holder is kept across the three rounds, so each re-sort begins
            // from the order left by the one before.
            auto* key = holder.keys.getTypedElement (anyKey (random));
            key->position.setValue (randomPosition());
            key->priority = pick (random) % 3;
        }

        // Needed because the edits leave the number of keys as it was, and the holder does not
        // notice a changed position or priority by itself.
        holder.invalidateSortedKeys();
        EXPECT_EQ (sortedOrder (holder), positionedKeyReferenceOrder (holder));
    }
}

TEST_F (PositionedKeyTest, KeysMovedFarFromTheirPlaceInASortedRunReSortExactly)
{
    // The re-sort starts from the previous order, which these edits leave sorted but for the keys
    // moved: a key taken to either end, a swap, a run turned around, and whole-order reversals.
    struct Move
    {
        // An empty list of positions stands for turning the whole order around, which the loop
        // handles on its own.
        const char* name;
        std::vector<std::pair<int, double>> positions;   // key index, new position
    };

    // The starting keys lie 0.25 apart with priorities 0 and 1 in turn, so several moves end in a
    // tie. Key 0 moved to 9.5 meets key 38 with the same priority and goes before it by storage;
    // key 5 moved to 5.0 meets key 20 and goes after it, having priority 1 against 0.
    const std::vector<Move> moves {
        { "first key to the end",           { { 0, 9.5 } } },
        { "last key to the front",          { { 39, 0.0 } } },
        { "middle key to the front",        { { 20, 0.0 } } },
        { "two keys swapped",               { { 3, 8.0 }, { 32, 0.75 } } },
        { "a key onto a taken position",    { { 5, 5.0 } } },
        { "a key off the axis",             { { 7, positionedKeyNaN } } },
        { "every key reversed",             {} },
    };

    for (const auto& move : moves)
    {
        SCOPED_TRACE (move.name);
        PositionedKeyTestHolder holder;

        for (int i = 0; i < 40; ++i)
            addKey (holder, i * 0.25, i % 2);

        // Asking for the order here fills the cache, so the re-sort below has a previous order to
        // start from.
        ASSERT_EQ (sortedOrder (holder), positionedKeyReferenceOrder (holder));

        // Key 0 goes to 10.0 and key 39 to 0.25, which is the exact reverse of the starting order.
        if (move.positions.empty())
            for (int i = 0; i < 40; ++i)
                holder.keys.getTypedElement (i)->position.setValue (10.0 - i * 0.25);

        for (const auto& [index, position] : move.positions)
            holder.keys.getTypedElement (index)->position.setValue (position);

        holder.invalidateSortedKeys();
        EXPECT_EQ (sortedOrder (holder), positionedKeyReferenceOrder (holder));

        // And back again from that order.
        for (int i = 0; i < 40; ++i)
            holder.keys.getTypedElement (i)->position.setValue (i * 0.25);

        // The way back is a case of its own: it starts from the moved order, and in one row a key
        // without a finite position returns to the axis.
        holder.invalidateSortedKeys();
        EXPECT_EQ (sortedOrder (holder), positionedKeyReferenceOrder (holder));
    }
}

TEST_F (PositionedKeyTest, TheCachedOrderStaysUntilInvalidatedOrUntilTheNumberOfKeysChanges)
{
    PositionedKeyTestHolder holder;
    auto& first = addKey (holder, 1);
    addKey (holder, 2);
    auto& third = addKey (holder, 3);
    EXPECT_EQ (sortedOrder (holder), (std::vector<std::uint64_t> { 0, 1, 2 }));

    // A position changed without the holder invalidating: the order is kept as it was.
    first.position.setValue (9);
    // Asking again compares the number of keys, which is still 3, so the old order stands although
    // the first key is now at 9.
    EXPECT_EQ (sortedOrder (holder), (std::vector<std::uint64_t> { 0, 1, 2 }));

    holder.invalidateSortedKeys();
    EXPECT_TRUE (holder.getSortedIndices().empty()) << "an empty cache means not computed";
    // The first key, now at 9, has gone behind those at 2 and 3.
    EXPECT_EQ (sortedOrder (holder), (std::vector<std::uint64_t> { 1, 2, 0 }));

    // A key added or removed changes the count, which rebuilds the order by itself.
    addKey (holder, 0.5);
    // No invalidation is needed here, as the count went from 3 to 4. By position the keys now run
    // 0.5, 2, 3, 9.
    EXPECT_EQ (sortedOrder (holder), (std::vector<std::uint64_t> { 3, 1, 2, 0 }));

    // Until ensureSorted, an index of the old order past the shrunk vector names no key.
    holder.keys.removeAt (0, true);
    // The cached order still begins with storage index 3, while the vector has shrunk to indices 0
    // to 2, so the lookup must give null instead of reading past the end. The reference to the
    // first key is no longer valid from here on.
    EXPECT_EQ (holder.getSortedKey (0), nullptr);
    EXPECT_EQ (holder.getSortedKey (99), nullptr);
    // Removing the key at index 0 moved the others down by one: the keys at 2, 3 and 0.5 now have
    // the indices 0, 1 and 2.
    EXPECT_EQ (sortedOrder (holder), (std::vector<std::uint64_t> { 2, 0, 1 }));
    EXPECT_EQ (holder.getSortedKey (2), &third);

    holder.keys.clear (true);
    EXPECT_TRUE (sortedOrder (holder).empty());
    EXPECT_EQ (holder.getSortedKey (0), nullptr);
}

//==============================================================================
TEST_F (PositionedKeyTest, AKeyEndsAtItsPositionPlusItsLengthOrAtTheLargestDoubleWhenUnbounded)
{
    struct Case { bool hasLength; double length; double end; double keyLength; bool unbounded; };
    // Only a length of exactly the largest double counts as unbounded. An infinite length is
    // reported as it is, but its end is held at the largest double, so no end is ever infinite
    // here.
    const Case cases[] =
    {
        { false, 0.0,                       2.0,                    0.0,                    false },
        { true,  3.0,                       5.0,                    3.0,                    false },
        { true,  positionedKeyLargest,      positionedKeyLargest,   positionedKeyLargest,   true },
        { true,  positionedKeyInfinity,     positionedKeyLargest,   positionedKeyInfinity,  false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.length);
        // The key stands alone, without a holder: these static functions need nothing but the key
        // itself.
        PositionedKeyTestKey key;
        key.position.setValue (2.0);
        key.hasLength = c.hasLength;
        key.length.setValue (c.length);
        EXPECT_EQ (PositionedKeySelection::getKeyEnd (key), c.end);
        EXPECT_EQ (PositionedKeySelection::getKeyLength (key), c.keyLength);
        EXPECT_EQ (PositionedKeySelection::hasUnboundedLength (key), c.unbounded);
    }
}

TEST_F (PositionedKeyTest, RangesSpanThePositionsAndValuesOfTheSelectedKeys)
{
    PositionedKeyTestHolder holder;
    PositionedKeySelection selection;
    // An empty range is inverted, with its start at the largest double and its end at the lowest,
    // so the first key taken in replaces both. Callers can tell it by its start lying above its
    // end.
    EXPECT_EQ (selection.getPositionRange(), PositionedKeySelection::Range (positionedKeyLargest, -positionedKeyLargest));
    EXPECT_EQ (selection.getKeyValueRange(), PositionedKeySelection::Range (positionedKeyLargest, -positionedKeyLargest));

    auto& a = addKey (holder, 4);
    auto& b = addKey (holder, 2);
    auto& block = addKey (holder, 3);
    block.hasLength = true;
    block.length.setValue (4);
    a.hasValue = b.hasValue = true;
    a.value.setValue (7);
    b.value.setValue (-1);

    selection.set ({ &a, &b, &block });
    EXPECT_EQ (selection.getPositionRange(), PositionedKeySelection::Range (2, 7)) << "the block ends at 3 + 4";
    EXPECT_EQ (selection.getKeyValueRange(), PositionedKeySelection::Range (-1, 7)) << "the block has no value";

    // A block of unbounded length ends the range at the largest double.
    block.length.setValue (positionedKeyLargest);
    // The unbounded length is not added to the position; the end is the mark itself.
    EXPECT_EQ (selection.getPositionRange(), PositionedKeySelection::Range (2, positionedKeyLargest));

    // A key off the axis extends neither end.
    block.length.setValue (1);
    a.position.setValue (positionedKeyNaN);
    // With the first key left out, the range runs from the key at 2 to the end of the block at 3 +
    // 1.
    EXPECT_EQ (selection.getPositionRange(), PositionedKeySelection::Range (2, 4));
}

TEST_F (PositionedKeyTest, AnOffsetIsClampedSoThatTheKeysStayWithinTheBoundsOfThePosition)
{
    // Keys from 2 to 8 (a key at 2, a block from 5 of length 3), positions from 0 to 10.
    PositionedKeyTestHolder holder;
    auto& start = addKey (holder, 2);
    auto& block = addKey (holder, 5);
    block.hasLength = true;
    block.length.setValue (3);
    PositionedKeySelection selection;
    // Without keys there is nothing to keep within the bounds, so even an offset that would matter
    // for other keys comes back unchanged.
    EXPECT_EQ (selection.clampPositionOffset (7.0), 7.0) << "an empty selection leaves the offset";
    selection.set ({ &start, &block });
    // The cases below are worked out from this maximum, so the test stops if the declared bound
    // did not reach the variable.
    ASSERT_EQ (start.position.getMaximum(), 10.0);

    struct Case { double offset, expected; };
    // The first key can go down by 2 before it reaches 0, and the end of the block up by 10 - 8 =
    // 2. Offsets inside -2..2 pass unchanged, infinite ones stop at these limits, and NaN becomes
    // 0 and moves nothing.
    const Case cases[] = { { -5, -2 }, { 5, 2 }, { 1, 1 }, { -2, -2 }, { 2, 2 }, { 0, 0 },
                           { -positionedKeyInfinity, -2 }, { positionedKeyInfinity, 2 }, { positionedKeyNaN, 0 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.offset);
        EXPECT_EQ (selection.clampPositionOffset (c.offset), c.expected);
    }

    // The offset is clamped first and then applied, as two separate steps. Of the 5 asked for, 2
    // are left, so the keys move together to 4 and 7 and keep their distance.
    selection.movePositions (selection.clampPositionOffset (5));
    EXPECT_EQ (start.position.getValue(), 4.0);
    EXPECT_EQ (block.position.getValue(), 7.0);
    EXPECT_EQ (PositionedKeySelection::getKeyEnd (block), 10.0);
}

TEST_F (PositionedKeyTest, EditsMoveAndScalePositionsAndValuesWithValuesClampedIntoTheirRange)
{
    PositionedKeyTestHolder holder;
    auto& a = addKey (holder, 1);
    auto& b = addKey (holder, 3);
    a.hasValue = b.hasValue = true;
    a.value.setValue (2);
    b.value.setValue (-4);
    auto& plain = addKey (holder, 4);
    PositionedKeySelection selection;
    selection.set ({ &a, &b, &plain });

    PositionedKeyChangeSpy spy;
    spy.attach (a.position);
    // The scale is applied before the offset: 1 becomes 1 * 2 + 0.5 = 2.5. The other order would
    // give 3.
    selection.transformPositions (0.5, 2.0);
    EXPECT_EQ (a.position.getValue(), 2.5);
    EXPECT_EQ (b.position.getValue(), 6.5);
    EXPECT_EQ (plain.position.getValue(), 8.5);
    EXPECT_EQ (spy.changes, 1) << "the position's own setter signals";

    selection.movePositions (-1.5);
    EXPECT_EQ (a.position.getValue(), 1.0);
    EXPECT_EQ (plain.position.getValue(), 7.0);

    // Values follow the same rule as positions, so 2 becomes 2 * 3 + 1 = 7. The key without a
    // value is passed over.
    selection.transformValues (1.0, 3.0);
    EXPECT_EQ (a.value.getValue(), 7.0);
    EXPECT_EQ (b.value.getValue(), -10.0) << "-11 clamped to the minimum";

    // The first number moves the positions, the second the values. It works on what the last edit
    // left: the clamped -10 becomes -5, so the part cut off before is lost.
    selection.moveKeys (1.0, 5.0);
    EXPECT_EQ (a.position.getValue(), 2.0);
    EXPECT_EQ (b.position.getValue(), 6.0);
    EXPECT_EQ (a.value.getValue(), 10.0) << "12 clamped to the maximum";
    EXPECT_EQ (b.value.getValue(), -5.0);
    EXPECT_EQ (plain.position.getValue(), 8.0);
}

//==============================================================================
TEST_F (PositionedKeyTest, AdjacentKeysReplaceTheSelectionOnlyWhenEveryKeyHasOne)
{
    PositionedKeyTestHolder holder;
    // The order by position is k1, k3, k3b, k5, and k3 comes before k3b because it is stored
    // first.
    auto& k3 = addKey (holder, 3);
    auto& k1 = addKey (holder, 1);
    auto& k5 = addKey (holder, 5);
    auto& k3b = addKey (holder, 3);
    PositionedKeySelection selection;
    PositionedKeyChangeSpy spy;
    spy.attach (selection);

    selection.set ({ &k1, &k3b }, false);
    // The neighbour is the next key at another position: k1 leads to k3, and k3b skips its twin
    // and leads to k5. The second argument asks for one signal for the whole change.
    selection.selectAdjacentKeys (PositionedKeySelection::Direction::forward, true);
    EXPECT_EQ (selection.getObjects(), (std::vector<zek::Object*> { &k3, &k5 })) << "the first of two at one position";
    EXPECT_EQ (spy.changes, 1);

    selection.selectAdjacentKeys (PositionedKeySelection::Direction::backward, false);
    // From k5 the step back lands on k3 although k3b is its direct neighbour in the sorted order,
    // so the first of the two at a position is taken in this direction too.
    EXPECT_EQ (selection.getObjects(), (std::vector<zek::Object*> { &k1, &k3 }));
    EXPECT_EQ (spy.changes, 1) << "not signalled";

    // Forward from the last key: nothing has a neighbour, the selection stays.
    selection.set ({ &k3, &k5 }, false);
    // Here k3 alone could move on to k5, but k5 has nothing after it, and one such key is enough
    // to leave the whole selection as it is.
    selection.selectAdjacentKeys (PositionedKeySelection::Direction::forward, true);
    EXPECT_EQ (selection.getObjects(), (std::vector<zek::Object*> { &k3, &k5 }));

    // A key that is not in an owned vector leaves the selection as it was.
    PositionedKeyTestKey loose;
    loose.position.setValue (0);
    // k1 has a neighbour and the loose key has none, so this also shows that no partial step is
    // taken.
    selection.set ({ &k1, &loose }, false);
    selection.selectAdjacentKeys (PositionedKeySelection::Direction::forward, true);
    EXPECT_EQ (selection.getObjects(), (std::vector<zek::Object*> { &k1, &loose }));

    // A key off the axis has no neighbour either way.
    k5.position.setValue (positionedKeyNaN);
    selection.set ({ &k5 }, false);
    selection.selectAdjacentKeys (PositionedKeySelection::Direction::backward, true);
    EXPECT_EQ (selection.getObjects(), (std::vector<zek::Object*> { &k5 }));
    selection.clear (false);
}

TEST_F (PositionedKeyTest, TheTextCountsTheKeysAndTheFirstKeyOfNoneIsNone)
{
    PositionedKeyTestHolder holder;
    PositionedKeySelection selection;
    EXPECT_EQ (selection.getFirstKey(), nullptr);
    // Indexed by the number of keys selected. One key is named without a number.
    const juce::String texts[] = { "empty", "key", "2 keys", "3 keys" };

    for (int n = 0; n < 4; ++n)
    {
        // The text is checked before the next key is added, so index n matches a selection of n
        // keys and the loop leaves four selected.
        EXPECT_EQ (selection.toString(), texts[n]);
        selection.add (&addKey (holder, n));
    }

    EXPECT_EQ (selection.getFirstKey(), holder.keys.getElement (0));

    // A deleted key drops out.
    holder.keys.removeAt (0, true);
    EXPECT_EQ (selection.toString(), "3 keys");
    EXPECT_EQ (selection.getFirstKey(), holder.keys.getElement (0));
}

TEST_F (PositionedKeyTest, EditabilityIsAskedOfEveryKey)
{
    PositionedKeyTestHolder holder;
    auto& a = addKey (holder, 1);
    auto& b = addKey (holder, 2);
    PositionedKeySelection selection;
    // Without keys the two questions give opposite answers: no key is editable, yet none stands
    // against it. A caller that needs at least one key must therefore not rely on the second
    // alone.
    EXPECT_FALSE (selection.isAnyKeyEditable());
    EXPECT_TRUE (selection.areAllKeysEditable());
    selection.set ({ &a, &b });

    struct Case { juce::int64 a, b; bool any, all; };
    // A requested activation does not count as active, so the last row has no editable key at all.
    const Case cases[] =
    {
        { zek::ActivationState::active,   zek::ActivationState::active,              true,  true },
        { zek::ActivationState::active,   zek::ActivationState::inactive,            true,  false },
        { zek::ActivationState::inactive, zek::ActivationState::activationRequested, false, false },
    };

    for (auto& c : cases)
    {
        a.editable.setValue (c.a);
        b.editable.setValue (c.b);
        EXPECT_EQ (selection.isAnyKeyEditable(), c.any);
        EXPECT_EQ (selection.areAllKeysEditable(), c.all);
    }
}

//==============================================================================
TEST_F (PositionedKeyTest, KeysGroupByTargetAndKeyframesByTheirParameterTrack)
{
    installTrackHooks();
    // These keys only lend their addresses as targets; what matters to the grouping is which
    // object a key points to.
    PositionedKeyTestHolder targets;
    auto& targetA = addKey (targets, 0);
    auto& targetB = addKey (targets, 0);

    // The tracks take turns in the selection below, so the groups cannot simply be runs of
    // neighbouring keys.
    PositionedKeyTestTrack first, second, blocks;
    blocks.kind = PositionedKeyTestTrack::Kind::element;
    auto& k0 = addKey (first, 1);
    auto& k1 = addKey (second, 1);
    auto& k2 = addKey (first, 2);
    auto& k3 = addKey (blocks, 1);
    PositionedKeyTestHolder looseKeys;
    auto& k4 = addKey (looseKeys, 1);
    k0.target = k2.target = &targetA;
    k1.target = &targetB;

    PositionedKeySelection selection;
    selection.set ({ &k0, &k1, &k2, &k3, &k4 });

    // Groups stand in the order in which their first key is met, and so do the keys within a
    // group. The last two keys have no target and belong to no group.
    const auto byTarget = selection.groupByTarget();
    ASSERT_EQ (byTarget.size(), 2u);
    EXPECT_EQ (byTarget[0].owner, &targetA);
    EXPECT_EQ (byTarget[0].keys->getObjects(), (std::vector<zek::Object*> { &k0, &k2 }));
    EXPECT_EQ (byTarget[1].owner, &targetB);
    EXPECT_EQ (byTarget[1].keys->getObjects(), (std::vector<zek::Object*> { &k1 }));

    // Blocks of element tracks and keys outside tracks are left out.
    const auto byTrack = selection.groupByTrack();
    ASSERT_EQ (byTrack.size(), 2u);
    EXPECT_EQ (byTrack[0].owner, &first);
    EXPECT_EQ (byTrack[0].keys->getObjects(), (std::vector<zek::Object*> { &k0, &k2 }));
    EXPECT_EQ (byTrack[1].owner, &second);
    EXPECT_EQ (byTrack[1].keys->getObjects(), (std::vector<zek::Object*> { &k1 }));
}

TEST_F (PositionedKeyTest, CompactingNamesWholeTracksWhereAllTheirKeysAreSelectedAndSingleKeysElsewhere)
{
    PositionedKeyTestTrack whole, partial, blocks, noKeyframes;
    blocks.kind = PositionedKeyTestTrack::Kind::element;
    // This track has a key in its vector but does not hand the vector out, so it can never be seen
    // as fully selected.
    noKeyframes.lendsKeys = false;
    auto& w0 = addKey (whole, 1);
    auto& w1 = addKey (whole, 2);
    auto& p0 = addKey (partial, 1);
    addKey (partial, 2);
    auto& b0 = addKey (blocks, 0);
    auto& n0 = addKey (noKeyframes, 0);
    PositionedKeyTestHolder looseKeys;
    auto& loose = addKey (looseKeys, 3);

    PositionedKeySelection selection;
    // The two keys of the first track are selected apart and in reverse, so finding a whole track
    // must not depend on the order of the selection.
    selection.set ({ &p0, &w1, &loose, &b0, &w0, &n0 });
    zek::Selection<zek::Object> destination;
    // An entry put in beforehand shows that compacting replaces what the destination held: the
    // track is gone afterwards.
    destination.add (&partial);

    // Without the tracks' hooks no key has a track: the keys stay single.
    EXPECT_EQ (PositionedKeySelection::findKeyTrack (w0), nullptr);
    // Both keys of this track are selected, so the answer is false only because no hook hands out
    // the track's keys.
    EXPECT_FALSE (PositionedKeySelection::areAllTrackKeysSelected (selection, whole));
    selection.compactInto (destination);
    EXPECT_EQ (destination.getObjects(), selection.getObjects());

    installTrackHooks();
    EXPECT_EQ (PositionedKeySelection::findKeyTrack (w0), &whole);
    EXPECT_EQ (PositionedKeySelection::findKeyTrack (b0), &blocks);
    EXPECT_EQ (PositionedKeySelection::findKeyTrack (loose), nullptr);

    struct Case { zek::Object* track; bool all; };
    // The track with two keys and only one selected fails, the lending switch stops the fourth,
    // and the plain holder fails because the hook gives null for what is no track.
    const Case cases[] = { { &whole, true }, { &partial, false }, { &blocks, true }, { &noKeyframes, false }, { &looseKeys, false } };

    for (auto& c : cases)
        EXPECT_EQ (PositionedKeySelection::areAllTrackKeysSelected (selection, *c.track), c.all);

    PositionedKeyTestTrack empty;
    // With no keys there is none left unselected, so the answer is true. Code that acts on it must
    // allow for tracks that have nothing in them.
    EXPECT_TRUE (PositionedKeySelection::areAllTrackKeysSelected (selection, empty)) << "a track without keys";

    PositionedKeyChangeSpy spy;
    spy.attach (destination);
    selection.compactInto (destination);
    // The whole tracks come first, then the single keys, both in the order in which the selection
    // reaches them. The second track appears through its one selected key only, and the key of the
    // track that lends none stays single as well.
    EXPECT_EQ (destination.getObjects(), (std::vector<zek::Object*> { &whole, &blocks, &p0, &loose, &n0 }));
    EXPECT_GE (spy.changes, 1);
}

TEST_F (PositionedKeyTest, RecordedKeysComeBackWhenTheStepIsUndone)
{
    // The presets' user-interface service serves as an editor whose space records into its history.
    const enginetest::ScopedTestClasses editingClasses { "PositionedKeyEditingTests",
        { zek::registerClass<presettest::PresetUserInterfaceClass> ("PresetUserInterface") } };
    // The editor is declared first, so it outlives the receiver and the scope that makes it the
    // current service.
    presettest::PresetUserInterface editor;
    zek::StoreMessageProcessor receiver;
    const zek::Service::ScopedCurrent onEditor { &editor };

    // Made on the heap because it becomes the root object of the editor's space below.
    auto* holder = new PositionedKeyTestHolder();
    auto& a = addKey (*holder, 1);
    auto& b = addKey (*holder, 2);
    a.hasValue = true;
    a.value.setValue (3);
    editor.space.setRootObject (holder, true);
    editor.history.clear ("Open");
    // Recording is switched on only after the keys are set up and the history is cleared, so the
    // history starts without steps from the preparation.
    editor.space.enableTransactions (&receiver);

    PositionedKeySelection selection;
    selection.set ({ &a, &b });
    {
        zek::TransactionScope transaction ("Move keys", *holder);
        // The keys have to be recorded before they are changed, because undoing brings back the
        // state held at this point. The transaction ends with the block, ahead of the checks on
        // the history.
        selection.recordKeys (transaction);
        selection.moveKeys (2.0, 1.0);
    }

    EXPECT_EQ (a.position.getValue(), 3.0);
    EXPECT_EQ (b.position.getValue(), 4.0);
    // One step stands for the whole transaction, although it changed two positions and a value.
    ASSERT_EQ (editor.history.getPosition(), 1);

    editor.history.undo();
    EXPECT_EQ (a.position.getValue(), 1.0);
    EXPECT_EQ (b.position.getValue(), 2.0);
    // The move had raised the value from 3 to 4, so undoing covers values as well as positions.
    EXPECT_EQ (a.value.getValue(), 3.0);

    // Transactions end before the space is cleared, so that clearing is not recorded, and before
    // the receiver, which the space was given by address, goes out of scope.
    editor.space.disableTransactions();
    editor.space.clear();
}

} // namespace
} // namespace palvo::positionedkeytest
