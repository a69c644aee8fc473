/*
 * Compares each frame number with the one before it and tallies the irregular outcomes in three
 * counters. The newest number becomes the reference even after a backward step, so one disturbance
 * is not counted again on the frames that follow it in order. A reference of -1 stands for none,
 * so the first number after construction or a reset is accepted uncounted.
 */
#include "PalvoSDK/Engine/Device/FrameAccuracyStatistics.h"

#include "PalvoSDK/StaticClass.h"

#include <limits>

namespace palvo
{

FrameAccuracyStatistics::FrameAccuracyStatistics()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &numDrops, &numBackdrops, &numMissings })
        variable->setParent (this);
}

void FrameAccuracyStatistics::resetFrameStatistics()
{
    for (auto* counter : { &numDrops, &numBackdrops, &numMissings })
        counter->setValue (0);

    lastFrameNumber = -1;
}

bool FrameAccuracyStatistics::addFrameNumber (juce::int64 frameNumber)
{
    if (lastFrameNumber == -1)
    {
        lastFrameNumber = frameNumber;
        return true;
    }

    const auto count = [] (zek::PositiveInteger& counter)
    {
        // Stops at the int32 maximum, so the addition cannot overflow.
        if (counter.getValue() < std::numeric_limits<juce::int32>::max())
            counter.setValue (counter.getValue() + 1);
    };

    // Compared rather than subtracted: numbers from a peer may lie at both ends of the 64-bit range.
    const auto last = lastFrameNumber;
    lastFrameNumber = frameNumber;

    if (frameNumber == last)
    {
        count (numMissings);
        return false;
    }

    // From 10, 11 counts nothing and 14 adds a single drop. Here frameNumber is greater than last,
    // so subtracting 1 cannot wrap.
    if (frameNumber < last)
        count (numBackdrops);
    else if (frameNumber - 1 > last)
        count (numDrops);

    return true;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (FrameAccuracyStatistics)

FrameAccuracyStatisticsClass::FrameAccuracyStatisticsClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (FrameAccuracyStatistics, numDrops, "PositiveInteger", false),
                      ZEK_VARIABLE (FrameAccuracyStatistics, numBackdrops, "PositiveInteger", false),
                      ZEK_VARIABLE (FrameAccuracyStatistics, numMissings, "PositiveInteger", false) } })
{
}

} // namespace palvo
