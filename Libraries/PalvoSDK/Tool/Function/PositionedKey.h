#pragma once

#include "PalvoSDK/Element/Element.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/Hook.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zek
{
class Number;
class ObjectOwnedVector;
class TransactionScope;
}

namespace palvo
{

//==============================================================================
/**
    An element placed at a position on an axis (a time in seconds, or the input of a function),
    optionally with a length: the keyframes of keyframe functions, the blocks of element tracks and
    the time markers of timelines derive from it. It declares no variable of its own; a derived class
    names its position and length variables through getPosition() and getLength(). Abstract; used by
    one thread at a time, like every element.
*/
class PositionedKey : public Element
{
public:
    PositionedKey();
    ~PositionedKey() override;

    /** The key's position variable, a number. Never null in a well-formed key. */
    virtual zek::Number* getPosition() = 0;
    /** The key's length variable, or null for a key without a length. */
    virtual zek::Number* getLength() = 0;
    /** The object that the track of this key animates, or null (here: null). */
    virtual zek::Object* getTarget()                    { return nullptr; }
    /** The key's value as a number, or null when it has none (here: null). */
    virtual zek::Number* getNumericValue()              { return nullptr; }
    /** Sets the position to position × scale + offset through the position's own setter (which
        signals its change). Nothing for a key without a position. */
    virtual void transformPosition (double offset, double scale);
    /** The rank of this key among keys at the same position, lowest first: a keyframe's `priority`,
        0 for any other key (here: 0). */
    virtual juce::int64 getSortPriority() const         { return 0; }

    /** The value of the position, or NaN for a key without a position. */
    double getPositionValue();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PositionedKey": abstract, base "Element", "displayInElementTree" false; the
    inherited `activation` is hidden (its "visible" attribute is false). */
class PositionedKeyClass : public zek::CppClassOf<PositionedKey, PositionedKeyClass>
{
public:
    PositionedKeyClass();

protected:
    void declareVariables (zek::ExecutionContext& context) override;
};

//==============================================================================
/**
    What the tracks lend to the keys. The tracks belong to the animation module, which comes after
    this one (its classes derive from the keys and functions here): this module may not include
    their headers, so the animation library installs these hooks when it is built and removes them
    when it goes. Without them no key has a track.
*/
namespace positionedKeyTrackHooks
{
    /** The parameter track of a keyframe: its parent when that is a parameter track, else the nearest
        parameter track among its ancestors; null for any other key or without one. */
    inline zek::Hook<zek::Object* (PositionedKey& key)> findParameterTrack;
    /** The element track of an element-track block: its parent when that is an element track, else
        the nearest element track among its ancestors; null for any other key or without one. */
    inline zek::Hook<zek::Object* (PositionedKey& key)> findElementTrack;
    /** The keys that a track holds: the keyframes of a parameter track's function when that is a
        keyframe function, the blocks of an element track; null for any other object (or a parameter
        track whose function is not a keyframe function). */
    inline zek::Hook<zek::ObjectOwnedVector* (zek::Object& track)> getTrackKeys;
}

//==============================================================================
/**
    The mixin of an object that holds positioned keys in an owned vector (a keyframe function, the
    timeline's markers). Beside the vector it keeps the keys' sorted order as a list of indices into
    it, rebuilt lazily: the vector itself keeps storage order.

    Sorting rule: keys at different finite positions sort by position; keys at the same position by
    getSortPriority(), lowest first, then by storage index. Keys whose position is not finite (NaN or
    an infinity) and elements that are no positioned key sort after every finite key, by storage
    index, so that the order is deterministic whatever the keys hold.

    The cache is not rebuilt when positions or priorities change: the holder calls
    invalidateSortedKeys() whenever a key is added or removed without a change notification and
    whenever its vector signals a change of itself or of a key's position or priority. Not reflected,
    not saved; used by the thread that uses its holder.
*/
class PositionedKeyContainer
{
public:
    PositionedKeyContainer();
    virtual ~PositionedKeyContainer();

    /** The owned vector that holds the keys. */
    virtual zek::ObjectOwnedVector& getKeys() = 0;

    /** Rebuilds the sorted order when it is empty (and there are keys) or when its length no longer
        matches the number of keys; otherwise keeps it as it is. */
    void ensureSorted();
    /** Forgets the sorted order; the next ensureSorted() rebuilds it. */
    void invalidateSortedKeys() noexcept;

    /** The storage indices of the keys in sorted order, as the last ensureSorted() left them (empty
        when the order is not computed). */
    const std::vector<std::uint64_t>& getSortedIndices() const noexcept    { return sortedIndices; }
    /** The number of keys in the sorted order (call ensureSorted() first). */
    size_t getNumSortedKeys() const noexcept            { return sortedIndices.size(); }
    /** The key at sortedIndex in the sorted order (call ensureSorted() first); null when sortedIndex
        is out of range or its storage index holds no positioned key. */
    PositionedKey* getSortedKey (size_t sortedIndex);

    /** Whether key a, stored at index ia, sorts before key b, stored at index ib (the sorting rule
        above; either may be null, which sorts as a key without a finite position). */
    static bool sortsBefore (PositionedKey* a, std::uint64_t ia, PositionedKey* b, std::uint64_t ib);

protected:
    /** Called at the end of every rebuild of the sorted order, so that a holder can derive its own
        look-up tables from it (here: nothing). */
    virtual void sortedKeysRebuilt()                    {}

private:
    std::vector<std::uint64_t> sortedIndices;
    // The order last computed, kept when it is invalidated: one edit moves few keys, so the rebuild
    // sorts the keys from that order, which is nearly sorted already.
    std::vector<std::uint64_t> previousOrder;

    void rebuildSortedKeys();
};

//==============================================================================
/**
    A selection of positioned keys for editing (class "PositionedKeySelection", base
    "Selection(PositionedKey)"): it reports their ranges, moves and scales them on both axes within
    the bounds of their variables, selects neighbouring keys, groups keys by what they animate or by
    their track, and records them in an undoable transaction. Every operation walks the keys in
    selection order; keys that were deleted have dropped out. Used by one thread at a time.
*/
class PositionedKeySelection : public zek::Selection<PositionedKey>
{
public:
    PositionedKeySelection();
    ~PositionedKeySelection() override;

    /** A range [lower, upper]; an empty one is (largest double, −largest double). */
    using Range = std::pair<double, double>;

    /** Which neighbour selectAdjacentKeys() takes. */
    enum class Direction { backward, forward };

    /** The selected keys of one target or one track, in selection order. */
    struct Group
    {
        zek::Object* owner = nullptr;
        std::unique_ptr<PositionedKeySelection> keys;
    };

    //==============================================================================
    // Single keys.

    /** The key's position when it has no length; the largest double when its length is the largest
        double or infinite (either sign); else position + length. */
    static double getKeyEnd (PositionedKey& key);
    /** The value of the key's length, or 0 when it has none. */
    static double getKeyLength (PositionedKey& key);
    /** Whether the key has a length whose value is the largest double. */
    static bool hasUnboundedLength (PositionedKey& key);
    /** The track of the key: an element-track block's element track, a keyframe's parameter track
        (see positionedKeyTrackHooks); null for any other key. */
    static zek::Object* findKeyTrack (PositionedKey& key);
    /** Whether every key that track holds is in selection (true for a track without keys); false for
        an object that is no track with keys (see positionedKeyTrackHooks::getTrackKeys). */
    static bool areAllTrackKeysSelected (const zek::ObjectSelection& selection, zek::Object& track);

    //==============================================================================
    // Ranges.

    /** The minimum and maximum of getNumericValue() over the keys that have one. */
    Range getKeyValueRange() const;
    /** The minimum of the positions and the maximum of getKeyEnd() over the keys. */
    Range getPositionRange() const;
    /** The offset by which the keys can move within the minimum and maximum of the first key's
        position variable: offset itself when it is 0, when the selection is empty or when it keeps
        the keys inside; else the offset that brings the range to the nearer bound. */
    double clampPositionOffset (double offset) const;

    //==============================================================================
    // Edits (each change is signalled by the variable it sets).

    /** transformPosition (offset, scale) on every key. */
    void transformPositions (double offset, double scale);
    /** transformPosition (offset, 1) on every key. */
    void movePositions (double offset);
    /** Every numeric value v becomes v × scale + offset, clamped into its minimum and maximum. */
    void transformValues (double offset, double scale);
    /** transformPosition (positionOffset, 1) on every key, then every numeric value v becomes
        v + valueOffset, clamped. */
    void moveKeys (double positionOffset, double valueOffset);
    /** Replaces every selected key by its neighbour in its owned vector: the key of the smallest
        position above its own (forward) or of the largest below (backward). Nothing changes when a
        key has no such neighbour or no owned vector as parent. notify: signal the change. */
    void selectAdjacentKeys (Direction direction, bool notify);

    //==============================================================================
    // Grouping.

    /** The keys grouped by getTarget(), groups in order of first appearance; keys without a target
        are left out. */
    std::vector<Group> groupByTarget() const;
    /** The keyframes grouped by their parameter track, groups in order of first appearance; keys
        without one are left out. */
    std::vector<Group> groupByTrack() const;
    /** Clears destination (signalling its change), then appends every track of a selected key all of
        whose keys are selected, once, then every selected key whose track is none or not appended. */
    void compactInto (zek::ObjectSelection& destination) const;
    /** Tells the transaction that each key is about to change, each key by itself (not through its
        owner); nothing when the transaction records nothing. */
    void recordKeys (zek::TransactionScope& transaction) const;

    //==============================================================================
    /** Whether some key's `editable` is active (false when empty). */
    bool isAnyKeyEditable() const;
    /** Whether every key's `editable` is active (true when empty). */
    bool areAllKeysEditable() const;
    /** The first selected key, or null when the selection is empty. */
    PositionedKey* getFirstKey() const;

    /** "empty", "key" for one key, else the count and " keys" ("3 keys"). */
    juce::String toString() const override;

    juce::String getClassName() const override          { return "PositionedKeySelection"; }
    zek::Class* computeClass() override;
    static zek::Class* getStaticClass() noexcept;

private:
    /** The selected keys in order, without the entries that no longer resolve. */
    std::vector<PositionedKey*> getKeysInOrder() const;
};

/** The meta-class "PositionedKeySelection": concrete, base "Selection(PositionedKey)". */
class PositionedKeySelectionClass : public zek::CppClassOf<PositionedKeySelection, PositionedKeySelectionClass>
{
public:
    PositionedKeySelectionClass();
};

} // namespace palvo
