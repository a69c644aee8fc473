#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Tool/Function/BufferisableFunction.h"
#include "PalvoSDK/Tool/Function/Keyframe.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Container/ObjectOwnedVector.h"

#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

namespace zek
{
class Number;
}

namespace palvo
{

//==============================================================================
/**
    A function defined by keyframes: `keyframes` holds them in storage order, and the container's
    sorted-index cache lists them by position, then priority, then storage order. Evaluating at an
    input blends the keyframes on either side of it through the leaving keyframe's output interpolator
    and the arriving one's input interpolator; before the first keyframe the function holds the first
    key (false for a boolean or activation output), after the last one the last key. A trigger output
    counts the keyframes passed instead.

    Made by the generator "KeyframeFunction" (KeyframeFunction({input=I,output=O}), concrete) or by
    code with both classes. Owns its keyframes. Used on the thread that updates its elements.

    Indices below are sorted indices; "none" is the keyframe count.
*/
class KeyframeFunction : public BufferisableFunction,
                         public PositionedKeyContainer
{
public:
    /** What the generated class makes: the classes come from it when it is set. */
    KeyframeFunction();
    /** A function of these classes; with both given, its class is the generated one for them. */
    KeyframeFunction (zek::Class* inputClass, zek::Class* outputClass);
    ~KeyframeFunction() override;

    /** The keyframes (Keyframe({input=I,output=O})), in storage order. */
    zek::ObjectOwnedVector keyframes;

    /** The trigger count of an output that no keyframe has been passed for; passing n keyframes
        stores this plus n. */
    static constexpr juce::int64 triggerCountBase = 0x16641664;

    //==============================================================================
    int getNumKeys() const noexcept                         { return keyframes.getNumElements(); }
    /** The keyframe at that sorted index (after ensureSorted), null when out of range. */
    Keyframe* getSortedKey (int index);
    /** The sorted index of keyframe, or the count when it is not one of this function's. */
    int indexOfKey (const Keyframe& keyframe);
    /** The first sorted index whose position is above input (or equal, when inclusive); else the count. */
    int firstIndexAfter (double input, bool inclusive);
    /** The last sorted index whose position is below input (or equal, when inclusive); else the count. */
    int lastIndexBefore (double input, bool inclusive);
    /** The first sorted index whose position equals input; else the count. */
    int indexAt (double input);
    /** The index of the keyframe nearest to input (the one at or before it on a tie); 0 without keyframes. */
    int findNearestIndex (double input);

    /** The four neighbours of an input, each a sorted index or the count when none. */
    struct Segment
    {
        int before = 0, atOrBefore = 0, atOrAfter = 0, after = 0;
    };
    /** The last keyframe below input, the last at or below it, the first at or above it and the first
        above it. */
    Segment findSegment (double input);

    /** The position of the last sorted keyframe, or the lowest double without keyframes. */
    double getLastPosition();

    /** Keyframe({input=I,output=O}) for this function's classes, found once; the abstract Keyframe
        class while either class is missing. */
    zek::Class* getKeyframeClass();
    /** A new keyframe for this function's classes, not added (counted at 0: the caller takes it or
        destroys it); with defaults, setDefaultInterpolators, else step interpolators. */
    Keyframe* createKey (bool withDefaultInterpolators);
    /** Adds keyframe (taking it), first raising its priority above any keyframe at the same position
        with the same priority; signals a change of the vector when notify is set. */
    void addKey (Keyframe* keyframe, bool notify);
    /** createKey, then its position set to input and value converted into its key, then addKey. */
    Keyframe* addKeyAt (double input, const zek::Object& value, bool notify, bool withDefaultInterpolators);
    /** A new function (counted at 0) of the input class and the class of numeric component index of
        the output, holding each keyframe's component keyframe; null when there is no such component. */
    KeyframeFunction* createComponentFunction (int index);

    /** Whether cls is or derives from Canvas2dPosition or Position3d, or declares a variable
        "position" of such a class. */
    static bool isPositionClass (zek::Class* cls);

    //==============================================================================
    /** The first class to name both the input and the output fixes them; then the object base. */
    void setClass (zek::Class* newClass) override;
    /** Without value classes: "Missing value class" (in "KeyframeFunction::load") and false. Reads
        older lists of keyframes ("trackPoints", unnamed entries); the buffer is rebuilt afterwards. */
    bool load (zek::ObjectImporter& importer) override;
    /** Drops the sorted order when the vector or a keyframe's position or priority changes. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** A function of the same input and output classes. */
    bool canAssignFrom (const zek::Object& source) const override;
    /** Samples the other function at its key positions into step keyframes. */
    bool assignFrom (const zek::Object& source) override;
    juce::Colour getDisplayColour() const override;
    /** A warning when vector keys hold unlike numbers of points; else the element's check. */
    bool checkStatus (zek::SuccessStatus& status) override;

    bool getInputRange (double& begin, double& end) override;
    bool computeValue (double input, zek::Object& output) override;
    void collectKeyPositions (std::set<double>& positions) override;
    /** Moves what lies from position on into tail (a keyframe function), shifted so that position
        becomes 0; this function gains a keyframe at position and the tail one at 0 when none lay there. */
    void splitAt (double position, Function& tail) override;
    bool getValueRange (double& minimum, double& maximum) override;

    zek::ObjectOwnedVector& getKeys() override              { return keyframes; }

    static zek::Class* getStaticClass() noexcept;

private:
    /** One keyframe in sorted order with its position, read when the order was last built, and what
        evaluation needs of the segment that leaves it, so that a straight blend reads nothing of the
        keyframes themselves. */
    struct SortedKeyframe
    {
        double position;
        Keyframe* keyframe;
        // The key when it is a number that is its own single component, else null. A keyframe makes
        // its key once, with its class, and keeps it: a key missing here stays missing (the general
        // path reads the keyframe itself).
        const zek::Number* number;
        // The same number when it is a plain zek::Real (read without a virtual call), else null.
        const zek::Real* real;
        // Whether the segment to the next entry is a straight blend of two such numbers: the leaving
        // interpolator is the plain linear one, the arriving one does not bend the segment, and the
        // two positions are not so close that evaluation holds the opening key. Follows the
        // interpolators: replacing one marks these stale (segmentsValid).
        bool straightToNext;
    };

    zek::Class* keyframeClass = nullptr;
    bool classesFixed = false;
    // The sorted order with the positions it was built from: evaluation searches these instead of
    // asking each keyframe. Rebuilt with the container's order; the keys at finite positions come
    // first (numFinite of them), and only they take part in searches.
    std::vector<SortedKeyframe> sortedKeyframes;
    size_t numFinite = 0;
    bool sortedKeyframesValid = false;
    // Whether the entries' straightToNext still match the keyframes' interpolators.
    bool segmentsValid = false;
    // The table, its search index and its segments were all brought up to date with the sorted
    // order of the moment, and nothing invalidated them since.
    bool searchTableCurrent = false;
    // An index over the finite positions, built with the table: the span from the first to the last
    // is cut into equal buckets (two per key), with a bucket below the first key and one from a
    // bucket's width past the last that hold none, and bucketStarts[b] counts the keys of the buckets
    // before b (one more entry closes the last). A search halves only the keys of the input's bucket.
    std::vector<std::uint32_t> bucketStarts;
    double bucketOrigin = 0.0, bucketScale = 0.0;
    // When no bucket holds more than a few keys: the finite positions followed by that many NaNs
    // (scanWidth), so that a search compares its input with scanWidth positions from the start of
    // its bucket without branching on the outcomes. 0 when some bucket is wider.
    std::vector<double> scanPositions;
    size_t scanWidth = 0;

    // What evaluation learnt of the last output and leaving interpolator types it met, so that a
    // function evaluated again and again into one kind of output asks no down-cast per call.
    // A number output is a number that is its own single component; a real one is a plain zek::Real
    // (no subclass of it) among them.
    enum class OutputKind { trigger, boolean, real, number, other };
    // A step leaving interpolator holds the opening key (subclasses included).
    enum class LeavingKind { step, other };
    const std::type_info* lastOutputType = nullptr;
    OutputKind lastOutputKind = OutputKind::other;
    const std::type_info* lastLeavingType = nullptr;
    LeavingKind lastLeavingKind = LeavingKind::other;

    OutputKind getOutputKind (zek::Object& output);
    LeavingKind getLeavingKind (KeyframeInterpolator& interpolator);
    OutputKind learnOutputKind (zek::Object& output);
    LeavingKind learnLeavingKind (KeyframeInterpolator& interpolator);

    /** ensureSorted, then the search table rebuilt when it is stale. */
    void refreshSortedKeyframes();
    /** Whether the search table matches the current order and keys (the case of nearly every call). */
    bool isSearchTableCurrent() const noexcept;
    /** Drops the sorted order and the search table. */
    void invalidateKeyframes() noexcept;
    /** Drops the search table: an order rebuilt by anyone (a look-up through the container after its
        invalidation included) may list the keys otherwise than the table does. */
    void sortedKeysRebuilt() override;
    /** Rebuilds the bucket index from the finite keys of the table. */
    void buildSearchBuckets();
    /** Works out each entry's straightToNext from the keyframes' interpolators and keys. */
    void refreshSegments();
    /** How many finite keys lie at or below input (none for a NaN). */
    size_t countFiniteAtOrBelow (double input) const noexcept;
    /** Sorted indices (into the finite keys) by the rules of findSegment. */
    Segment searchSegment (double input) const;
    /** The atOrBefore and atOrAfter of searchSegment alone, for evaluation, from the count of finite
        keys at or below input. */
    std::pair<int, int> openingAndClosing (double input, size_t atOrBelow) const noexcept;
    void writeKey (const Keyframe* keyframe, zek::Object& output) const;
    /** computeValue's general path (every case but a straight segment and a trigger), from the
        count of finite keys at or below x. */
    bool computeSearchedValue (double x, zek::Object& output, OutputKind kind, size_t atOrBelow);
    /** The value of an entry's number key. */
    static double valueOf (const SortedKeyframe& entry)
    {
        return entry.real != nullptr ? entry.real->getValue() : entry.number->getValueAsDouble();
    }
    void applyTrigger (double input, zek::Trigger& trigger);
    bool loadKeyframes (zek::ObjectImporter& importer, const zek::StatePtr& state);
};

//==============================================================================
/** The meta-class "KeyframeFunction": abstract, base "BufferisableFunction", named "Keyframes". */
class KeyframeFunctionClass : public zek::CppClassOf<KeyframeFunction, KeyframeFunctionClass>
{
public:
    KeyframeFunctionClass();
};

/** The generator "KeyframeFunction": parameters "input" and "output" (classes);
    KeyframeFunction({input=I,output=O}) is concrete, derives from BufferisableFunction({input=I,
    output=O}), is named "Keyframes" and declares `keyframes`. */
class KeyframeFunctionClassGenerator : public DescribedGeneratedClassGenerator
{
public:
    KeyframeFunctionClassGenerator();
};

} // namespace palvo
