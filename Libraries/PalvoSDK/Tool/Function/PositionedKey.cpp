#include "PalvoSDK/Tool/Function/PositionedKey.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/Number.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/TransactionBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

namespace palvo
{

namespace
{
    constexpr double largestDouble = std::numeric_limits<double>::max();

    PositionedKey* asKey (zek::Object* object) noexcept
    {
        return dynamic_cast<PositionedKey*> (object);
    }
}

//==============================================================================
PositionedKey::PositionedKey() = default;
PositionedKey::~PositionedKey() = default;

void PositionedKey::transformPosition (double offset, double scale)
{
    if (auto* position = getPosition())
        position->setValueFromDouble (position->getValueAsDouble() * scale + offset);
}

double PositionedKey::getPositionValue()
{
    auto* position = getPosition();
    return position != nullptr ? position->getValueAsDouble() : std::numeric_limits<double>::quiet_NaN();
}

//==============================================================================
PositionedKeyContainer::PositionedKeyContainer() = default;
PositionedKeyContainer::~PositionedKeyContainer() = default;

void PositionedKeyContainer::ensureSorted()
{
    const auto n = getKeys().size();

    if (sortedIndices.size() != n)
        rebuildSortedKeys();
}

PositionedKey* PositionedKeyContainer::getSortedKey (size_t sortedIndex)
{
    if (sortedIndex >= sortedIndices.size())
        return nullptr;

    // The vector may have shrunk since the order was computed: such an index names nothing.
    auto& keys = getKeys();
    const auto storageIndex = sortedIndices[sortedIndex];
    return storageIndex < keys.size() ? asKey (keys.getElement ((int) storageIndex)) : nullptr;
}

namespace
{
    /** What the sorting rule reads of one key, read once per rebuild. A key without a finite position
        (NaN, an infinity, no position, no key) goes to the tail at +infinity with priority 0, where
        only its storage index orders it: no finite key has that position. */
    struct SortEntry
    {
        double position;
        juce::int64 priority;
        std::uint64_t index;

        bool operator< (const SortEntry& other) const noexcept
        {
            // -0 and +0 are one position here, as for the rule.
            if (position != other.position)
                return position < other.position;

            if (priority != other.priority)
                return priority < other.priority;

            return index < other.index;
        }
    };

    SortEntry makeSortEntry (PositionedKey* key, std::uint64_t index)
    {
        const auto position = key != nullptr ? key->getPositionValue() : 0.0;

        if (key == nullptr || ! std::isfinite (position))
            return { std::numeric_limits<double>::infinity(), 0, index };

        return { position, key->getSortPriority(), index };
    }

    /** The keys' own compiled type as a positioned key. A container holds keys of one or two types, so
        the last type found to be a key (at the same address, as a plain base) is recognised by its
        type alone instead of a search of its bases for every key of every rebuild. */
    class KeyCaster
    {
    public:
        PositionedKey* operator() (zek::Object* object)
        {
            if (object == nullptr)
                return nullptr;

            const auto& type = typeid (*object);

            if (lastKeyType != nullptr && type == *lastKeyType)
                return static_cast<PositionedKey*> (object);

            auto* key = dynamic_cast<PositionedKey*> (object);

            if (key != nullptr && key == static_cast<PositionedKey*> (object))
                lastKeyType = &type;

            return key;
        }

    private:
        const std::type_info* lastKeyType = nullptr;
    };

    /** Sorts entries (no two equal) that are nearly in order in O(n + k log k), k being about the
        number of entries out of place: a pass keeps the entries that ascend, setting aside each one that
        does not together with the kept entry it breaks with (so that what is kept stays ascending and
        a single entry far off its place costs two set aside, not the whole run after it); the few set
        aside are sorted and merged back. Entries in no useful order end up as a full sort. */
    void sortNearlySorted (std::vector<SortEntry>& entries)
    {
        std::vector<SortEntry> kept, aside;
        kept.reserve (entries.size());

        for (const auto& entry : entries)
        {
            if (kept.empty() || kept.back() < entry)
            {
                kept.push_back (entry);
            }
            else
            {
                aside.push_back (kept.back());
                aside.push_back (entry);
                kept.pop_back();
            }
        }

        if (aside.empty())
        {
            entries.swap (kept);
            return;
        }

        std::sort (aside.begin(), aside.end());
        std::merge (kept.begin(), kept.end(), aside.begin(), aside.end(), entries.begin());
    }
}

bool PositionedKeyContainer::sortsBefore (PositionedKey* a, std::uint64_t ia, PositionedKey* b, std::uint64_t ib)
{
    return makeSortEntry (a, ia) < makeSortEntry (b, ib);
}

void PositionedKeyContainer::invalidateSortedKeys() noexcept
{
    if (! sortedIndices.empty())
        std::swap (previousOrder, sortedIndices);

    sortedIndices.clear();
}

void PositionedKeyContainer::rebuildSortedKeys()
{
    auto& keys = getKeys();
    const auto n = keys.size();

    // The keys are read in storage order (their order in memory, much faster to walk than any other)...
    std::vector<SortEntry> entries;
    entries.reserve (n);

    KeyCaster castKey;

    for (size_t i = 0; i < n; ++i)
        entries.push_back (makeSortEntry (castKey (keys.getElement ((int) i)), i));

    // ... and sorted from the previous order when it still lists n indices below n (a cache of n
    // entries computed for a vector of n keys lists each once): after an edit of a few keys that
    // order is nearly sorted, which the sort goes through in one pass and a sort of the few keys out
    // of place. Every entry carries its storage index, so no two compare equal and the result does
    // not depend on where the sort starts from. Storage order is often close to sorted too (keys are
    // mostly added in order), so the first build takes the same path.
    if (previousOrder.size() == n && std::all_of (previousOrder.begin(), previousOrder.end(), [n] (auto i) { return i < n; }))
    {
        std::vector<SortEntry> reordered;
        reordered.reserve (n);

        for (auto index : previousOrder)
            reordered.push_back (entries[(size_t) index]);

        entries.swap (reordered);
    }

    sortNearlySorted (entries);

    sortedIndices.resize (n);

    for (size_t i = 0; i < n; ++i)
        sortedIndices[i] = entries[i].index;

    previousOrder.clear();
    sortedKeysRebuilt();
}

//==============================================================================
PositionedKeySelection::PositionedKeySelection() = default;
PositionedKeySelection::~PositionedKeySelection() = default;

double PositionedKeySelection::getKeyEnd (PositionedKey& key)
{
    const auto position = key.getPositionValue();
    auto* length = key.getLength();

    if (length == nullptr)
        return position;

    const auto value = length->getValueAsDouble();

    if (value == largestDouble || std::isinf (value))
        return largestDouble;

    return position + value;
}

double PositionedKeySelection::getKeyLength (PositionedKey& key)
{
    auto* length = key.getLength();
    return length != nullptr ? length->getValueAsDouble() : 0.0;
}

bool PositionedKeySelection::hasUnboundedLength (PositionedKey& key)
{
    auto* length = key.getLength();
    return length != nullptr && length->getValueAsDouble() == largestDouble;
}

zek::Object* PositionedKeySelection::findKeyTrack (PositionedKey& key)
{
    if (auto* track = positionedKeyTrackHooks::findElementTrack.callOr (nullptr, key))
        return track;

    return positionedKeyTrackHooks::findParameterTrack.callOr (nullptr, key);
}

bool PositionedKeySelection::areAllTrackKeysSelected (const zek::ObjectSelection& selection, zek::Object& track)
{
    auto* keys = positionedKeyTrackHooks::getTrackKeys.callOr (nullptr, track);

    if (keys == nullptr)
        return false;

    for (int i = 0; i < keys->getNumElements(); ++i)
        if (! selection.contains (keys->getElement (i)))
            return false;

    return true;
}

std::vector<PositionedKey*> PositionedKeySelection::getKeysInOrder() const
{
    std::vector<PositionedKey*> keys;

    for (auto* object : getObjects())
        if (auto* key = asKey (object))
            keys.push_back (key);

    return keys;
}

//==============================================================================
PositionedKeySelection::Range PositionedKeySelection::getKeyValueRange() const
{
    Range range { largestDouble, -largestDouble };

    for (auto* key : getKeysInOrder())
    {
        if (auto* value = key->getNumericValue())
        {
            const auto v = value->getValueAsDouble();
            range.first = std::min (range.first, v);
            range.second = std::max (range.second, v);
        }
    }

    return range;
}

PositionedKeySelection::Range PositionedKeySelection::getPositionRange() const
{
    Range range { largestDouble, -largestDouble };

    // A NaN compares false both ways: it extends neither end.
    for (auto* key : getKeysInOrder())
    {
        const auto position = key->getPositionValue();
        const auto end = getKeyEnd (*key);

        if (position < range.first)
            range.first = position;

        if (end > range.second)
            range.second = end;
    }

    return range;
}

double PositionedKeySelection::clampPositionOffset (double offset) const
{
    // A drag that computed no number moves nothing (a NaN would otherwise pass every test below
    // and carry every key to NaN).
    if (std::isnan (offset))
        return 0.0;

    if (offset == 0.0 || isEmpty())
        return offset;

    auto* first = getFirstKey();
    auto* position = first != nullptr ? first->getPosition() : nullptr;

    if (position == nullptr)
        return offset;

    const auto [start, end] = getPositionRange();
    const auto lower = position->getMinimum();
    const auto upper = position->getMaximum();

    if (lower > start + offset)
        return lower - start;

    if (end + offset > upper)
        return upper - end;

    return offset;
}

//==============================================================================
void PositionedKeySelection::transformPositions (double offset, double scale)
{
    for (auto* key : getKeysInOrder())
        key->transformPosition (offset, scale);
}

void PositionedKeySelection::movePositions (double offset)
{
    transformPositions (offset, 1.0);
}

void PositionedKeySelection::transformValues (double offset, double scale)
{
    for (auto* key : getKeysInOrder())
        if (auto* value = key->getNumericValue())
            value->setConstrainedValue (value->getValueAsDouble() * scale + offset);
}

void PositionedKeySelection::moveKeys (double positionOffset, double valueOffset)
{
    for (auto* key : getKeysInOrder())
    {
        key->transformPosition (positionOffset, 1.0);

        if (auto* value = key->getNumericValue())
            value->setConstrainedValue (value->getValueAsDouble() + valueOffset);
    }
}

void PositionedKeySelection::selectAdjacentKeys (Direction direction, bool notify)
{
    const bool forward = direction == Direction::forward;
    std::vector<zek::Object*> neighbours;

    for (auto* key : getKeysInOrder())
    {
        auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (key->getParent());

        if (vector == nullptr)
            return;

        const auto position = key->getPositionValue();
        PositionedKey* best = nullptr;
        double bestPosition = 0.0;

        for (int i = 0; i < vector->getNumElements(); ++i)
        {
            auto* other = asKey (vector->getElement (i));

            if (other == nullptr)
                continue;

            const auto p = other->getPositionValue();
            const bool beyond = forward ? p > position : p < position;

            if (beyond && (best == nullptr || (forward ? p < bestPosition : p > bestPosition)))
            {
                best = other;
                bestPosition = p;
            }
        }

        if (best == nullptr)
            return;

        neighbours.push_back (best);
    }

    set (neighbours, notify);
}

//==============================================================================
namespace
{
    using KeyGroups = std::vector<PositionedKeySelection::Group>;

    void addToGroup (KeyGroups& groups, zek::Object* owner, PositionedKey& key)
    {
        auto found = std::find_if (groups.begin(), groups.end(), [owner] (auto& g) { return g.owner == owner; });

        if (found == groups.end())
        {
            groups.push_back ({ owner, std::make_unique<PositionedKeySelection>() });
            found = std::prev (groups.end());
        }

        found->keys->add (&key, false);
    }
}

std::vector<PositionedKeySelection::Group> PositionedKeySelection::groupByTarget() const
{
    KeyGroups groups;

    for (auto* key : getKeysInOrder())
        if (auto* target = key->getTarget())
            addToGroup (groups, target, *key);

    return groups;
}

std::vector<PositionedKeySelection::Group> PositionedKeySelection::groupByTrack() const
{
    KeyGroups groups;

    for (auto* key : getKeysInOrder())
        if (auto* track = positionedKeyTrackHooks::findParameterTrack.callOr (nullptr, *key))
            addToGroup (groups, track, *key);

    return groups;
}

void PositionedKeySelection::compactInto (zek::ObjectSelection& destination) const
{
    destination.clear (true);
    const auto keys = getKeysInOrder();

    for (auto* key : keys)
        if (auto* track = findKeyTrack (*key))
            if (! destination.contains (track) && areAllTrackKeysSelected (*this, *track))
                destination.add (track);

    for (auto* key : keys)
    {
        auto* track = findKeyTrack (*key);

        if (track == nullptr || ! destination.contains (track))
            destination.add (key);
    }
}

void PositionedKeySelection::recordKeys (zek::TransactionScope& transaction) const
{
    auto* builder = transaction.getBuilder();

    if (builder == nullptr)
        return;

    // Each key is captured as itself, not widened to an owner whose changes are atomic.
    for (auto* key : getKeysInOrder())
        builder->recordObject (*key, false, false);
}

//==============================================================================
bool PositionedKeySelection::isAnyKeyEditable() const
{
    for (auto* key : getKeysInOrder())
        if (key->editable.getValue() == zek::ActivationState::active)
            return true;

    return false;
}

bool PositionedKeySelection::areAllKeysEditable() const
{
    for (auto* key : getKeysInOrder())
        if (key->editable.getValue() != zek::ActivationState::active)
            return false;

    return true;
}

PositionedKey* PositionedKeySelection::getFirstKey() const
{
    const auto keys = getKeysInOrder();
    return keys.empty() ? nullptr : keys.front();
}

juce::String PositionedKeySelection::toString() const
{
    const auto n = size();

    if (n == 0)
        return "empty";

    if (n == 1)
        return "key";

    return juce::String ((juce::int64) n) + " keys";
}

zek::Class* PositionedKeySelection::computeClass()
{
    if (auto* cls = PositionedKeySelectionClass::getInstance())
        return cls;

    return zek::getTemplateClass ("Selection", PositionedKey::getStaticClass());
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (PositionedKey)
PALVO_DEFINE_STATIC_CLASS (PositionedKeySelection)

PositionedKeyClass::PositionedKeyClass()
    : CppClassOf ({ "Element", true, { { "displayInElementTree", "false" } }, {} })
{
}

void PositionedKeyClass::declareVariables (zek::ExecutionContext& context)
{
    CppClassOf::declareVariables (context);

    // The inherited declaration is this class's own copy: keys have no activation of their own to show.
    setVariableAttribute ("activation", "visible",
                          zek::State::readFromText (context, "false",
                                                    "Declaration of " + getClassExpressionText() + "::activation::visible"));
}

PositionedKeySelectionClass::PositionedKeySelectionClass() : CppClassOf ({ "Selection(PositionedKey)" }) {}

} // namespace palvo
