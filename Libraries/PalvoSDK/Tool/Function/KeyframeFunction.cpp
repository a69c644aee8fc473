#include "PalvoSDK/Tool/Function/KeyframeFunction.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "PalvoSDK/Type/Position3d.h"
#include "Zek/Atomic/Number.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Standard/StandardEnumerations.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace palvo
{

namespace
{
    template <class T>
    T* makeCountedFunction (T* object)
    {
        if (object != nullptr && object->isVariable())
        {
            object->addReference();
            object->releaseReference (false);
        }

        return object;
    }

    void discardUnownedObject (zek::Object* object)
    {
        if (object != nullptr)
        {
            object->addReference();
            object->releaseReference();
        }
    }

    /** Holds one reference on an object counted at 0 for the scope (destroying it at the end when
        nobody else took it). */
    struct ScopedObjectReference
    {
        explicit ScopedObjectReference (zek::Object* o) : object (o)   { if (object != nullptr) object->addReference(); }
        ~ScopedObjectReference()                                       { if (object != nullptr) object->releaseReference(); }
        ScopedObjectReference (const ScopedObjectReference&) = delete;
        ScopedObjectReference& operator= (const ScopedObjectReference&) = delete;

        zek::Object* object;
    };

    bool inheritsFromClass (zek::Class* cls, zek::Class* base)
    {
        return cls != nullptr && base != nullptr && cls->inheritsFrom (base);
    }

    bool isOwnedVectorClass (zek::Class* cls)
    {
        return inheritsFromClass (cls, zek::ObjectOwnedVectorClass::getInstance());
    }

    void setPositionValue (Keyframe& keyframe, double value)
    {
        if (auto* position = keyframe.getPosition())
            position->setValueFromDouble (value);
    }

    /** A copy of an interpolator for another keyframe (counted at 0), or null. */
    KeyframeInterpolator* cloneInterpolator (const KeyframeInterpolator* interpolator)
    {
        if (interpolator == nullptr)
            return nullptr;

        auto* copy = interpolator->clone (nullptr);

        if (auto* typed = dynamic_cast<KeyframeInterpolator*> (copy))
            return typed;

        discardUnownedObject (copy);
        return nullptr;
    }
}

//==============================================================================
KeyframeFunction::KeyframeFunction()
{
    keyframes.setParent (this);
    keyframes.setFlag (zek::Object::propagateChildrenChanges);
}

KeyframeFunction::KeyframeFunction (zek::Class* input, zek::Class* output)
    : BufferisableFunction (input, output)
{
    keyframes.setParent (this);
    keyframes.setFlag (zek::Object::propagateChildrenChanges);

    if (input != nullptr && output != nullptr)
        setClass (findFunctionClass ("KeyframeFunction", input, output));
}

KeyframeFunction::~KeyframeFunction() = default;

//==============================================================================
void KeyframeFunction::invalidateKeyframes() noexcept
{
    invalidateSortedKeys();
    sortedKeyframesValid = false;
    searchTableCurrent = false;
}

void KeyframeFunction::sortedKeysRebuilt()
{
    sortedKeyframesValid = false;
    searchTableCurrent = false;
}

inline bool KeyframeFunction::isSearchTableCurrent() const noexcept
{
    // An order dropped by anyone (the container's own invalidation included) is empty, and keys
    // added or removed without a word leave it shorter or longer than the keys.
    return searchTableCurrent && getSortedIndices().size() == keyframes.size();
}

void KeyframeFunction::refreshSortedKeyframes()
{
    // The common case, every evaluation: an order and a table that still match the keys.
    if (isSearchTableCurrent())
        return;

    // An order dropped by anyone (the container's own invalidation included) is rebuilt here, which
    // drops the table too (sortedKeysRebuilt).
    ensureSorted();

    const auto& indices = getSortedIndices();

    if (sortedKeyframesValid && sortedKeyframes.size() == indices.size())
    {
        if (! segmentsValid)
            refreshSegments();

        searchTableCurrent = ! indices.empty();
        return;
    }

    sortedKeyframes.clear();
    sortedKeyframes.reserve (indices.size());
    numFinite = 0;

    for (auto index : indices)
    {
        auto* keyframe = dynamic_cast<Keyframe*> (keyframes.getElement ((int) index));
        const auto position = keyframe != nullptr ? keyframe->getPositionValue() : std::numeric_limits<double>::quiet_NaN();

        // The container sorts every key without a finite position after the finite ones.
        if (std::isfinite (position) && numFinite == sortedKeyframes.size())
            ++numFinite;

        sortedKeyframes.push_back ({ position, keyframe, nullptr, nullptr, false });
    }

    buildSearchBuckets();
    sortedKeyframesValid = true;
    refreshSegments();
    searchTableCurrent = ! indices.empty();
}

namespace
{
    /** Segments shorter than this hold the opening key instead of blending. */
    constexpr double shortestBlendedSegment = 1e-12;

    /** The key as a number that is its own single component, else null. */
    const zek::Number* asSingleNumber (zek::Object* key)
    {
        auto* number = dynamic_cast<zek::Number*> (key);

        if (number == nullptr || number != static_cast<zek::Number*> (key))
            return nullptr;

        return key->getNumComponents() == 1 && key->getComponent (0) == key ? number : nullptr;
    }

    /** Whether an arriving interpolator of this kind bends the segment that a linear one leaves. */
    bool bendsArrivingSegment (KeyframeInterpolator::Kind kind) noexcept
    {
        return kind == KeyframeInterpolator::Kind::bezier || kind == KeyframeInterpolator::Kind::ease
                || kind == KeyframeInterpolator::Kind::smooth;
    }

    /** How many of the first n keyframes (sorted by position, n above 0 or not) lie at or below x.
        The halving never branches on the comparison: inputs at random places would make a branch
        guess wrong at every other step. */
    template <class SortedEntry>
    size_t countAtOrBelow (const SortedEntry* sorted, size_t n, double x) noexcept
    {
        if (n == 0)
            return 0;

        const auto* base = sorted;

        while (n > 1)
        {
            const auto half = n / 2;
            base = base[half].position <= x ? base + half : base;
            n -= half;
        }

        return (size_t) (base - sorted) + (base->position <= x ? 1 : 0);
    }
}

namespace
{
    /** The bucket of x, of last + 1 buckets: 0 below the origin (and for a NaN), last from last - 1
        bucket widths above it, else 1 + the whole part of (x - origin) × scale. Never decreasing in
        x (a subtraction and a product by a positive scale keep the order, and so does the cut), so
        that a key of a lower bucket than x lies below it and one of a higher bucket above it: only
        the keys of x's own bucket need comparing. */
    size_t bucketOf (double x, double origin, double scale, size_t last) noexcept
    {
        const auto v = (x - origin) * scale;

        if (! (v >= 0.0))
            return 0;

        return v >= (double) (last - 1) ? last : (size_t) v + 1;
    }
}

void KeyframeFunction::buildSearchBuckets()
{
    bucketStarts.clear();
    bucketOrigin = 0.0;
    bucketScale = 0.0;
    scanPositions.clear();
    scanWidth = 0;

    // The counts are 32-bit: a table beyond that (never met) is searched whole.
    if (numFinite == 0 || numFinite > (size_t) std::numeric_limits<std::uint32_t>::max() / 4)
        return;

    // Two buckets per key from the first key to the last, one more for the rounding at the last
    // key, and an empty bucket at each end: an input outside the keys by more than a bucket's width
    // (a third of them on a cue whose keys sit in clusters) is compared with no key at all.
    const auto numBuckets = numFinite * 2;
    const auto first = sortedKeyframes.front().position;
    const auto span = sortedKeyframes[numFinite - 1].position - first;
    const auto scale = (double) numBuckets / span;
    const auto lastBucket = numBuckets + 2;

    // Keys all at one position, or too far apart for their span to be a number, are searched whole
    // (a scale of 0 would put an infinite input in the first bucket).
    if (! (span > 0.0 && std::isfinite (scale) && scale > 0.0))
        return;

    bucketOrigin = first;
    bucketScale = scale;
    bucketStarts.assign (lastBucket + 2, 0);

    for (size_t i = 0; i < numFinite; ++i)
        ++bucketStarts[bucketOf (sortedKeyframes[i].position, bucketOrigin, bucketScale, lastBucket) + 1];

    size_t widest = 0;

    for (size_t b = 1; b < bucketStarts.size(); ++b)
    {
        widest = std::max (widest, (size_t) bucketStarts[b]);
        bucketStarts[b] += bucketStarts[b - 1];
    }

    // Keys of the buckets after the input's lie above it and the padding compares false with
    // everything: scanning the width of the widest bucket counts exactly the bucket's keys at or
    // below the input. Every search pays the whole width, also in an empty bucket: beyond a few keys
    // (tight clusters) halving the input's own bucket costs less.
    constexpr size_t widestScannedBucket = 4;

    if (widest <= widestScannedBucket)
    {
        scanWidth = widest;
        scanPositions.reserve (numFinite + scanWidth);

        for (size_t i = 0; i < numFinite; ++i)
            scanPositions.push_back (sortedKeyframes[i].position);

        scanPositions.resize (numFinite + scanWidth, std::numeric_limits<double>::quiet_NaN());
    }
}

void KeyframeFunction::refreshSegments()
{
    for (auto& entry : sortedKeyframes)
    {
        entry.number = entry.keyframe != nullptr ? asSingleNumber (entry.keyframe->getKey()) : nullptr;
        entry.real = entry.number != nullptr && typeid (*entry.number) == typeid (zek::Real) ? static_cast<const zek::Real*> (entry.number)
                                                                                             : nullptr;
    }

    for (size_t i = 0; i < sortedKeyframes.size(); ++i)
    {
        auto& entry = sortedKeyframes[i];
        entry.straightToNext = false;

        if (i + 1 >= numFinite || entry.number == nullptr || sortedKeyframes[i + 1].number == nullptr)
            continue;

        const auto& next = sortedKeyframes[i + 1];
        auto* leaving = entry.keyframe->outputInterpolator.get();
        auto* arriving = next.keyframe->inputInterpolator.get();

        entry.straightToNext = leaving != nullptr && typeid (*leaving) == typeid (LinearKeyframeInterpolator)
                                && arriving != nullptr && ! bendsArrivingSegment (arriving->getKind())
                                && ! (std::abs (next.position - entry.position) < shortestBlendedSegment);
    }

    segmentsValid = true;
}

inline size_t KeyframeFunction::countFiniteAtOrBelow (double x) const noexcept
{
    if (bucketStarts.size() < 2 || bucketStarts.back() != numFinite)
        return countAtOrBelow (sortedKeyframes.data(), numFinite, x);

    const auto bucket = bucketOf (x, bucketOrigin, bucketScale, bucketStarts.size() - 2);
    const size_t lower = bucketStarts[bucket];

    if (scanWidth != 0)
    {
        const auto* positions = scanPositions.data() + lower;
        auto count = lower;

        for (size_t i = 0; i < scanWidth; ++i)
            count += positions[i] <= x ? 1 : 0;

        return count;
    }

    const size_t upper = bucketStarts[bucket + 1];
    return lower + countAtOrBelow (sortedKeyframes.data() + lower, upper - lower, x);
}

KeyframeFunction::Segment KeyframeFunction::searchSegment (double x) const
{
    const auto none = (int) sortedKeyframes.size();
    Segment segment { none, none, none, none };

    if (std::isnan (x) || numFinite == 0)
        return segment;

    const auto upper = (int) countFiniteAtOrBelow (x);
    auto lower = upper;

    while (lower > 0 && sortedKeyframes[(size_t) lower - 1].position == x)
        --lower;

    if (lower > 0)                  segment.before = lower - 1;
    if (upper > 0)                  segment.atOrBefore = upper - 1;
    if (lower < (int) numFinite)    segment.atOrAfter = lower;
    if (upper < (int) numFinite)    segment.after = upper;

    return segment;
}

Keyframe* KeyframeFunction::getSortedKey (int index)
{
    refreshSortedKeyframes();
    return index >= 0 && index < (int) sortedKeyframes.size() ? sortedKeyframes[(size_t) index].keyframe : nullptr;
}

int KeyframeFunction::indexOfKey (const Keyframe& keyframe)
{
    refreshSortedKeyframes();

    for (size_t i = 0; i < sortedKeyframes.size(); ++i)
        if (sortedKeyframes[i].keyframe == &keyframe)
            return (int) i;

    return (int) sortedKeyframes.size();
}

int KeyframeFunction::firstIndexAfter (double input, bool inclusive)
{
    const auto segment = findSegment (input);
    return inclusive ? segment.atOrAfter : segment.after;
}

int KeyframeFunction::lastIndexBefore (double input, bool inclusive)
{
    const auto segment = findSegment (input);
    return inclusive ? segment.atOrBefore : segment.before;
}

int KeyframeFunction::indexAt (double input)
{
    const auto segment = findSegment (input);
    const auto none = (int) sortedKeyframes.size();

    if (segment.atOrAfter != none && sortedKeyframes[(size_t) segment.atOrAfter].position == input)
        return segment.atOrAfter;

    return none;
}

int KeyframeFunction::findNearestIndex (double input)
{
    if (keyframes.isEmpty())
        return 0;

    const auto segment = findSegment (input);
    const auto none = (int) sortedKeyframes.size();

    if (segment.after == none)
        return segment.atOrBefore;

    if (segment.atOrBefore == none)
        return segment.after;

    const auto distanceBefore = input - sortedKeyframes[(size_t) segment.atOrBefore].position;
    const auto distanceAfter = sortedKeyframes[(size_t) segment.after].position - input;
    return distanceAfter < distanceBefore ? segment.after : segment.atOrBefore;
}

KeyframeFunction::Segment KeyframeFunction::findSegment (double input)
{
    if (keyframes.isEmpty())
    {
        sortedKeyframes.clear();
        searchTableCurrent = false;
        numFinite = 0;
        bucketStarts.clear();
        scanPositions.clear();
        scanWidth = 0;
        return { 0, 0, 0, 0 };
    }

    refreshSortedKeyframes();
    return searchSegment (input);
}

double KeyframeFunction::getLastPosition()
{
    refreshSortedKeyframes();
    return numFinite > 0 ? sortedKeyframes[numFinite - 1].position : zek::lowestDouble;
}

zek::Class* KeyframeFunction::getKeyframeClass()
{
    auto* input = getInputClass();
    auto* output = getOutputClass();

    if (input == nullptr || output == nullptr)
        return KeyframeClass::getInstance();

    if (keyframeClass == nullptr)
        keyframeClass = Keyframe::findKeyframeClass (input, output);

    return keyframeClass != nullptr ? keyframeClass : KeyframeClass::getInstance();
}

Keyframe* KeyframeFunction::createKey (bool withDefaultInterpolators)
{
    auto* keyframe = makeCountedFunction (new Keyframe (getInputClass(), getOutputClass()));

    if (keyframe->getPositionObject() == nullptr || keyframe->getKey() == nullptr)
    {
        discardUnownedObject (keyframe);
        return nullptr;
    }

    if (withDefaultInterpolators)
    {
        keyframe->setDefaultInterpolators();
    }
    else
    {
        keyframe->inputInterpolator.set (makeCountedFunction (new StepKeyframeInterpolator()), true);
        keyframe->outputInterpolator.set (makeCountedFunction (new StepKeyframeInterpolator()), true);
    }

    return keyframe;
}

void KeyframeFunction::addKey (Keyframe* keyframe, bool notify)
{
    if (keyframe == nullptr)
        return;

    const auto position = keyframe->getPositionValue();

    for (bool clash = true; clash;)
    {
        clash = false;

        for (auto* element : keyframes.getElements())
        {
            auto* other = dynamic_cast<Keyframe*> (element);

            if (other != nullptr && other != keyframe && other->getPositionValue() == position
                 && other->priority.getValue() == keyframe->priority.getValue())
            {
                keyframe->priority.setValue (keyframe->priority.getValue() + 1);
                clash = true;
                break;
            }
        }
    }

    keyframes.append (keyframe, notify);

    if (! notify)
        invalidateKeyframes();
}

Keyframe* KeyframeFunction::addKeyAt (double input, const zek::Object& value, bool notify, bool withDefaultInterpolators)
{
    auto* keyframe = createKey (withDefaultInterpolators);

    if (keyframe == nullptr)
        return nullptr;

    setPositionValue (*keyframe, input);
    value.convertTo (*keyframe->getKey());
    addKey (keyframe, notify);
    return keyframe;
}

KeyframeFunction* KeyframeFunction::createComponentFunction (int index)
{
    auto* output = getOutputClass();
    auto* defaults = output != nullptr ? output->getDefaultObject() : nullptr;

    if (defaults == nullptr || index < 0 || index >= defaults->getNumComponents())
        return nullptr;

    auto* component = defaults->getComponent (index);
    auto* componentClass = component != nullptr ? component->getClass() : nullptr;

    if (componentClass == nullptr)
        return nullptr;

    auto* function = makeCountedFunction (new KeyframeFunction (getInputClass(), componentClass));

    for (auto* element : keyframes.getElements())
        if (auto* keyframe = dynamic_cast<Keyframe*> (element))
            function->addKey (keyframe->createComponentKeyframe (index), false);

    return function;
}

bool KeyframeFunction::isPositionClass (zek::Class* cls)
{
    const auto isPosition = [] (zek::Class* c)
    {
        return inheritsFromClass (c, Canvas2dPosition::getStaticClass()) || inheritsFromClass (c, Position3d::getStaticClass());
    };

    if (cls == nullptr)
        return false;

    if (isPosition (cls))
        return true;

    auto* declaration = cls->getVariableDeclaration ("position");
    return declaration != nullptr && isPosition (declaration->getDeclaredClass());
}

//==============================================================================
void KeyframeFunction::setClass (zek::Class* newClass)
{
    // Once the classes are known they stay: a later class cannot change what the keyframes hold.
    if (classesFixed)
        return;

    BufferisableFunction::setClass (newClass);

    if (newClass == nullptr || newClass->getClassAttribute ("input", nullptr) == nullptr
         || newClass->getClassAttribute ("output", nullptr) == nullptr)
        return;

    classesFixed = true;

    if (auto* declaration = newClass->getVariableDeclaration ("keyframes"))
        if (auto* vectorClass = declaration->getDeclaredClass())
            keyframes.setClass (vectorClass);
}

bool KeyframeFunction::loadKeyframes (zek::ObjectImporter& importer, const zek::StatePtr& state)
{
    importer.pushState (state);
    const auto loaded = importer.importObject (keyframes);
    importer.popState();
    return loaded;
}

bool KeyframeFunction::load (zek::ObjectImporter& importer)
{
    if (getInputClass() == nullptr || getOutputClass() == nullptr)
    {
        importer.reportError ("KeyframeFunction::load", "Missing value class");
        return false;
    }

    const auto state = importer.getCurrentState();
    bool result;

    if (state != nullptr && state->getNumVariables() > 0 && state->getVariableName (0).isNotEmpty())
    {
        if (auto points = state->findVariableValue ("trackPoints"))
            result = loadKeyframes (importer, points);
        else
            result = BufferisableFunction::load (importer);
    }
    else if (auto points = state != nullptr ? state->findVariableValue ("trackPoints") : zek::StatePtr())
    {
        result = loadKeyframes (importer, points);
    }
    else
    {
        // An older function was stored as its list of keyframes.
        auto list = zek::makeState();

        if (state != nullptr)
            state->copyTo (*list);

        list->uid = 0;
        list->setClassExpression (nullptr);
        result = loadKeyframes (importer, list);
    }

    invalidateKeyframes();
    markBufferStale();
    return result;
}

void KeyframeFunction::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &keyframes)
    {
        bool reorders = &changedObject == &keyframes;

        // A keyframe signalled as a whole may hold other interpolators.
        if (auto* keyframe = dynamic_cast<Keyframe*> (&changedObject); keyframe != nullptr && keyframe->getParent() == &keyframes)
            segmentsValid = searchTableCurrent = false;

        // A keyframe's position (or a part of it) or priority reorders; a side that holds another
        // interpolator (or none) may change how the segments on that side blend.
        for (auto* object = &changedObject; ! reorders && object != nullptr && object != &keyframes; object = object->getParent())
        {
            auto* keyframe = dynamic_cast<Keyframe*> (object->getParent());

            if (keyframe != nullptr && keyframe->getParent() == &keyframes)
            {
                reorders = object == keyframe->getPositionObject() || object == &keyframe->priority;

                if (object == &changedObject && (object == &keyframe->inputInterpolator || object == &keyframe->outputInterpolator))
                    segmentsValid = searchTableCurrent = false;

                break;
            }
        }

        if (reorders)
            invalidateKeyframes();
    }

    BufferisableFunction::variableChanged (variable, changedObject);
}

bool KeyframeFunction::canAssignFrom (const zek::Object& source) const
{
    auto* function = dynamic_cast<const Function*> (&source);
    return function != nullptr && function->getInputClass() == getInputClass() && function->getOutputClass() == getOutputClass();
}

bool KeyframeFunction::assignFrom (const zek::Object& source)
{
    if (! canAssignFrom (source))
        return false;

    if (&source == this)
        return true;

    auto& function = const_cast<Function&> (dynamic_cast<const Function&> (source));
    std::set<double> positions;
    function.collectKeyPositions (positions);

    keyframes.clear (false);
    invalidateKeyframes();

    for (auto position : positions)
        addKey (function.createKeyAt (position), false);

    keyframes.changed();
    return true;
}

juce::Colour KeyframeFunction::getDisplayColour() const
{
    if (auto* above = getParentElement())
        return above->getDisplayColour();

    return BufferisableFunction::getDisplayColour();
}

bool KeyframeFunction::checkStatus (zek::SuccessStatus& status)
{
    if (isOwnedVectorClass (getOutputClass()))
    {
        int firstCount = -1;

        for (auto* element : keyframes.getElements())
        {
            auto* keyframe = dynamic_cast<Keyframe*> (element);
            auto* points = keyframe != nullptr ? dynamic_cast<zek::ObjectOwnedVector*> (keyframe->getKey()) : nullptr;

            if (points == nullptr)
                continue;

            if (firstCount < 0)
            {
                firstCount = points->getNumElements();
            }
            else if (points->getNumElements() != firstCount)
            {
                juce::String text;

                if (auto* above = getParentElement())
                    text = above->getName() + ": ";

                status.setWarning (text + "Not all keys have the same number of points, forcing step interpolation");
                return false;
            }
        }
    }

    return BufferisableFunction::checkStatus (status);
}

//==============================================================================
bool KeyframeFunction::getInputRange (double& begin, double& end)
{
    if (keyframes.isEmpty())
        return false;

    refreshSortedKeyframes();

    if (numFinite == 0)
        return false;

    auto lowest = zek::lowestDouble, highest = zek::highestDouble;

    if (auto* input = getInputClass())
    {
        if (auto* bounds = dynamic_cast<zek::Number*> (input->getDefaultObject()))
        {
            lowest = bounds->getMinimum();
            highest = bounds->getMaximum();
        }
    }

    begin = std::max (sortedKeyframes.front().position, lowest);
    end = std::min (sortedKeyframes[numFinite - 1].position, highest);
    return true;
}

void KeyframeFunction::writeKey (const Keyframe* keyframe, zek::Object& output) const
{
    if (auto* key = keyframe != nullptr ? keyframe->getKey() : nullptr)
        key->convertTo (output);
}

// The kinds learnt of the last types met: one comparison of the type's identity per call, and a
// search of its bases only when another type comes.
inline KeyframeFunction::OutputKind KeyframeFunction::getOutputKind (zek::Object& output)
{
    return &typeid (output) == lastOutputType ? lastOutputKind : learnOutputKind (output);
}

inline KeyframeFunction::LeavingKind KeyframeFunction::getLeavingKind (KeyframeInterpolator& interpolator)
{
    return &typeid (interpolator) == lastLeavingType ? lastLeavingKind : learnLeavingKind (interpolator);
}

KeyframeFunction::OutputKind KeyframeFunction::learnOutputKind (zek::Object& output)
{
    lastOutputType = &typeid (output);

    if (dynamic_cast<zek::Trigger*> (&output) != nullptr)
        lastOutputKind = OutputKind::trigger;
    else if (dynamic_cast<zek::ActivationState*> (&output) != nullptr || dynamic_cast<zek::Boolean*> (&output) != nullptr)
        lastOutputKind = OutputKind::boolean;
    else if (auto* number = dynamic_cast<zek::Number*> (&output);
             number != nullptr && number == static_cast<zek::Number*> (&output)
              && output.getNumComponents() == 1 && output.getComponent (0) == &output)
        lastOutputKind = typeid (output) == typeid (zek::Real) ? OutputKind::real : OutputKind::number;
    else
        lastOutputKind = OutputKind::other;

    return lastOutputKind;
}

KeyframeFunction::LeavingKind KeyframeFunction::learnLeavingKind (KeyframeInterpolator& interpolator)
{
    lastLeavingType = &typeid (interpolator);
    lastLeavingKind = dynamic_cast<StepKeyframeInterpolator*> (&interpolator) != nullptr ? LeavingKind::step : LeavingKind::other;
    return lastLeavingKind;
}

inline std::pair<int, int> KeyframeFunction::openingAndClosing (double x, size_t upper) const noexcept
{
    // A NaN input is at or below no position: no opening key.
    const auto none = (int) sortedKeyframes.size();
    auto lower = upper;

    while (lower > 0 && sortedKeyframes[lower - 1].position == x)
        --lower;

    return { upper > 0 ? (int) upper - 1 : none, lower < numFinite ? (int) lower : none };
}

bool KeyframeFunction::computeValue (double x, zek::Object& output)
{
    if (keyframes.isEmpty())
        return false;

    if (! isSearchTableCurrent())
        refreshSortedKeyframes();

    const auto kind = getOutputKind (output);

    if (kind == OutputKind::trigger)
    {
        applyTrigger (x, static_cast<zek::Trigger&> (output));
        return true;
    }

    const auto upper = countFiniteAtOrBelow (x);

    // Strictly between two keys of a straight segment of numbers into a number: what the linear
    // interpolator does with such values (one component each, written as a silent update of the
    // output), from the table alone.
    if (upper - 1 < numFinite - 1 && (kind == OutputKind::real || kind == OutputKind::number))
    {
        const auto& opening = sortedKeyframes[upper - 1];

        if (opening.straightToNext && opening.position < x)
        {
            const auto& closing = sortedKeyframes[upper];
            const auto t = (x - opening.position) / (closing.position - opening.position);
            const auto g = valueOf (opening);
            const auto h = valueOf (closing);
            const zek::ScopedLoadingState loading (output);

            // A plain real takes the value as it is, which is what its setValueFromDouble does.
            if (kind == OutputKind::real)
                static_cast<zek::Real&> (output).setValue ((h - g) * t + g);
            else
                static_cast<zek::Number&> (output).setValueFromDouble ((h - g) * t + g);

            return true;
        }
    }
    else if (upper - 1 >= numFinite - 1 && numFinite != 0 && kind != OutputKind::boolean && ! std::isnan (x))
    {
        // Outside the keys, or at the last position: the first key's value before them, else the
        // last's. Both ends take one path, so that which of them an input is at costs no jump.
        writeKey (sortedKeyframes[upper - (upper != 0 ? 1 : 0)].keyframe, output);
        return true;
    }

    return computeSearchedValue (x, output, kind, upper);
}

bool KeyframeFunction::computeSearchedValue (double x, zek::Object& output, OutputKind kind, size_t upper)
{
    const auto count = (int) sortedKeyframes.size();

    if (x < sortedKeyframes.front().position)
    {
        if (kind == OutputKind::boolean)
            zek::Boolean (false).convertTo (output);
        else
            writeKey (sortedKeyframes.front().keyframe, output);

        return true;
    }

    if (count == 1)
    {
        writeKey (sortedKeyframes.front().keyframe, output);
        return true;
    }

    const auto [atOrBefore, atOrAfter] = openingAndClosing (x, upper);

    if (atOrBefore == count)
        return false;

    const auto& opening = sortedKeyframes[(size_t) atOrBefore];

    if (atOrAfter == count || opening.keyframe == nullptr)
    {
        writeKey (opening.keyframe, output);
        return true;
    }

    const auto& closing = sortedKeyframes[(size_t) atOrAfter];
    auto* leaving = opening.keyframe->outputInterpolator.get();
    auto* arriving = closing.keyframe != nullptr ? closing.keyframe->inputInterpolator.get() : nullptr;

    const auto leavingKind = leaving != nullptr ? getLeavingKind (*leaving) : LeavingKind::step;

    if (arriving == nullptr || leavingKind == LeavingKind::step)
    {
        writeKey (opening.keyframe, output);
        return true;
    }

    const auto length = closing.position - opening.position;

    if (std::abs (length) < shortestBlendedSegment)
    {
        writeKey (opening.keyframe, output);
        return true;
    }

    const auto* value0 = opening.keyframe->getKey();
    const auto* value1 = closing.keyframe->getKey();

    if (value0 == nullptr || value1 == nullptr)
        return false;

    const zek::Object* previous = nullptr;
    const zek::Object* next = nullptr;

    if (atOrBefore > 0)
        if (auto* before = sortedKeyframes[(size_t) atOrBefore - 1].keyframe)
            previous = before->getKey();

    if ((size_t) atOrAfter + 1 < numFinite)
        if (auto* after = sortedKeyframes[(size_t) atOrAfter + 1].keyframe)
            next = after->getKey();

    const auto t = (x - opening.position) / length;
    leaving->interpolate (previous, *value0, *value1, arriving, length, next, t, output);
    return true;
}

void KeyframeFunction::applyTrigger (double x, zek::Trigger& trigger)
{
    juce::int64 passed = 0;

    if (! std::isnan (x))
        passed = (juce::int64) countFiniteAtOrBelow (x);

    const auto count = trigger.getCount();
    const auto numKeyframes = (juce::int64) keyframes.getNumElements();
    const bool ours = count >= triggerCountBase && count <= triggerCountBase + numKeyframes;
    const auto previous = count - triggerCountBase;
    const bool fires = (! ours && passed > 0) || (ours && passed > previous) || (ours && passed == 1 && x == 0.0);

    if (fires && ours && previous == passed)
    {
        trigger.changed();      // fires again at the start
        return;
    }

    if (triggerCountBase + passed != count)
        trigger.setCount (triggerCountBase + passed, fires ? zek::Notify::yes : zek::Notify::no);
}

void KeyframeFunction::collectKeyPositions (std::set<double>& positions)
{
    // A position that is not a number would break the set's order: such keyframes are left out.
    for (auto* element : keyframes.getElements())
        if (auto* keyframe = dynamic_cast<Keyframe*> (element))
            if (const auto position = keyframe->getPositionValue(); ! std::isnan (position))
                positions.insert (position);
}

void KeyframeFunction::splitAt (double x, Function& tail)
{
    auto* tailFunction = dynamic_cast<KeyframeFunction*> (&tail);
    double begin = 0.0, end = 0.0;

    if (tailFunction == nullptr || tailFunction == this || keyframes.isEmpty() || ! getInputRange (begin, end) || ! (x < end))
        return;

    auto* outputClass = getOutputClass();
    const ScopedObjectReference value (outputClass != nullptr ? outputClass->createObject (nullptr) : nullptr);

    if (value.object == nullptr)
        return;

    computeValue (x, *value.object);

    Keyframe* lastBefore = nullptr;
    Keyframe* firstAfter = nullptr;
    bool clonedAtX = false;
    std::vector<Keyframe*> moved;

    for (auto* element : keyframes.getElements())
    {
        auto* keyframe = dynamic_cast<Keyframe*> (element);

        if (keyframe == nullptr)
            continue;

        const auto position = keyframe->getPositionValue();

        if (position == x && ! clonedAtX)
        {
            clonedAtX = true;

            if (auto* copy = dynamic_cast<Keyframe*> (keyframe->clone (nullptr)))
            {
                setPositionValue (*copy, 0.0);
                tailFunction->addKey (copy, false);
            }
        }
        else if (position >= x)
        {
            moved.push_back (keyframe);

            if (firstAfter == nullptr)
                firstAfter = keyframe;

            if (auto* copy = dynamic_cast<Keyframe*> (keyframe->clone (nullptr)))
            {
                setPositionValue (*copy, position - x);
                tailFunction->addKey (copy, false);
            }
        }
        else if (position < x)
        {
            lastBefore = keyframe;
        }
    }

    if (! clonedAtX)
    {
        if (auto* atX = createKey (true))
        {
            setPositionValue (*atX, x);
            value.object->convertTo (*atX->getKey());

            if (firstAfter != nullptr)
                if (auto* copy = cloneInterpolator (firstAfter->inputInterpolator.get()))
                    atX->inputInterpolator.set (copy, true);

            addKey (atX, false);
        }

        if (auto* atStart = tailFunction->createKey (true))
        {
            setPositionValue (*atStart, 0.0);
            value.object->convertTo (*atStart->getKey());

            if (lastBefore != nullptr)
                if (auto* copy = cloneInterpolator (lastBefore->outputInterpolator.get()))
                    atStart->outputInterpolator.set (copy, true);

            tailFunction->addKey (atStart, false);
        }
    }

    for (auto* keyframe : moved)
        keyframes.remove (keyframe, false);

    invalidateKeyframes();

    if (! moved.empty())
        keyframes.changed();

    if (! tailFunction->keyframes.isEmpty())
        tailFunction->keyframes.changed();
}

bool KeyframeFunction::getValueRange (double& minimum, double& maximum)
{
    auto* output = getOutputClass();

    if (keyframes.isEmpty() || output == nullptr || dynamic_cast<zek::Number*> (output->getDefaultObject()) == nullptr)
        return false;

    auto low = std::numeric_limits<double>::infinity();
    auto high = -std::numeric_limits<double>::infinity();

    for (auto* element : keyframes.getElements())
    {
        auto* keyframe = dynamic_cast<Keyframe*> (element);
        auto* value = keyframe != nullptr ? keyframe->getNumericValue() : nullptr;

        if (value != nullptr && ! std::isnan (value->getValueAsDouble()))
        {
            low = std::min (low, value->getValueAsDouble());
            high = std::max (high, value->getValueAsDouble());
        }
    }

    if (low > high)
        return false;

    minimum = low;
    maximum = high;
    return true;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (KeyframeFunction)

KeyframeFunctionClass::KeyframeFunctionClass()
    : CppClassOf ({ "BufferisableFunction", true, { { "friendlyName", "\"Keyframes\"" } } })
{
}

KeyframeFunctionClassGenerator::KeyframeFunctionClassGenerator()
    : DescribedGeneratedClassGenerator (juce::StringArray { "input", "output" },
                                        { nullptr, [] () -> zek::Object* { return new KeyframeFunction(); },
                                          { { "friendlyName", "\"Keyframes\"" } },
                                          { ZEK_VARIABLE (KeyframeFunction, keyframes, "OwnedVector(Keyframe({input=input, output=output}))", false,
                                                          { { "propagateChildrenChanges", "true" } }) },
                                          DescribedGeneratedClass::Abstract::no, "BufferisableFunction({input=input,output=output})" })
{
}

} // namespace palvo
