#pragma once

#include "PalvoSDK/Tool/Animation/TimelineCue.h"

namespace palvo
{

//==============================================================================
/**
    Copies the animation of one timeline cue (the source) into another (the target): its markers,
    its element tracks and its parameter tracks. TimelineCue::mergeInto runs it when a cue is
    assigned to a timeline.

    Two situations are the operator's to decide, asked through the execution context (a context
    that cannot ask answers no):
    - the source holds a track of the target itself (or, for a main timeline, of the element that
      owns it): "Yes" goes on (the source keeps that track, the target does not get it), "No" ends
      the merge with nothing changed and run() answers false;
    - the target plays the source as blocks of one of its element tracks: "Copy under blocks" copies
      the source's keys and blocks under each of those blocks, mapped through the block's time
      mapping, once per play cycle; "Ignore the track" copies everything at its own times.

    What cannot be mapped (shaped blocks, blocks with a cycle offset, a reversed play mode, a
    duration without cycles or more than maxCyclesPerBlock cycles, functions that do not convert to
    keyframes) is skipped, counted and reported as errors of the context at the end; the merge
    itself goes on. Only the target changes; the source is left as it was.

    Runs on the thread that assigns the cue; the questions block it until answered.
*/
class TimelineMerge
{
public:
    TimelineMerge (zek::ExecutionContext& context, TimelineCue& source, TimelineCue& target);

    /** Merges; false only when the operator declined the first question (nothing changed then). A
        timeline merged into itself changes nothing and answers true. */
    bool run();

    /** A target block that would play more cycles than this is not copied under (it is counted
        with the blocks that cannot be mapped): a tiny duration under a long block would otherwise
        copy without end. */
    static constexpr juce::uint32 maxCyclesPerBlock = 10000;
    /** Cycle offsets up to this count as none. */
    static constexpr double cycleOffsetTolerance = 0.0001;

    /** The element that owns object: its parent when that is an element, else its parent's parent
        when that is one, else null. */
    static Element* getElementOwner (const zek::Object& object);
    /** Whether timeline is held by an element's main-animation pointer. */
    static bool isMainTimeline (const TimelineCue& timeline);

private:
    zek::ExecutionContext& context;
    TimelineCue& source;
    TimelineCue& target;

    int shaped = 0, unsupported = 0, failed = 0;

    ElementTrack* findTrackOf (TimelineCue& holder, TimelineCue& animated) const;
    void copyMarkers();
    void copyPlainly (ElementTrack* skipped);
    void copyUnderBlocks (ElementTrack& playingTrack);
    void copyParameterKeysUnder (ElementTrackBlock& block, juce::uint32 cycles, double duration);
    void copyElementBlocksUnder (ElementTrackBlock& block, juce::uint32 cycles, double duration);
    ElementTrack* findOrInsertTrack (Element& element);
    void report();

    JUCE_DECLARE_NON_COPYABLE (TimelineMerge)
};

} // namespace palvo
