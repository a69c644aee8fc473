#pragma once

#include "Zek/Atomic/Integer.h"

namespace palvo
{

//==============================================================================
/**
    Counters of the frame accuracy of a video device, from the sequence of frame numbers it sees:
    `numDrops` (times the number jumped forward by more than one, whatever the jump), `numBackdrops`
    (times it went backwards) and `numMissings` (times the same number came again), all editable
    PositiveInteger, 0 to begin with. The counters stop at the largest integer. Used by one thread
    at a time.
*/
class FrameAccuracyStatistics : public zek::Object
{
public:
    FrameAccuracyStatistics();

    zek::PositiveInteger numDrops;
    zek::PositiveInteger numBackdrops;
    zek::PositiveInteger numMissings;

    /** The three counters back to 0 (with change notification) and no last frame number. */
    void resetFrameStatistics();

    /** Counts frameNumber against the last one seen and keeps it as the last: the same number again
        adds a missing, a smaller one a backdrop, one more than one ahead a drop. Returns false only
        for a repeated number (the first number ever, or after a reset, is true). */
    bool addFrameNumber (juce::int64 frameNumber);

    /** The last number added; -1 when none since construction or the last reset. */
    juce::int64 getLastFrameNumber() const noexcept     { return lastFrameNumber; }

    static zek::Class* getStaticClass() noexcept;

private:
    juce::int64 lastFrameNumber = -1;
};

//==============================================================================
/** The meta-class "FrameAccuracyStatistics" (base "Object"). */
class FrameAccuracyStatisticsClass : public zek::CppClassOf<FrameAccuracyStatistics, FrameAccuracyStatisticsClass>
{ public: FrameAccuracyStatisticsClass(); };

} // namespace palvo
