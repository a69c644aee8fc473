#pragma once

#include "Zek/Atomic/Integer.h"

namespace palvo
{

//==============================================================================
/** Counters of the frame accuracy of a video device: `numDrops`, `numBackdrops` and `numMissings`
    (PositiveInteger), all 0 to begin with. */
class FrameAccuracyStatistics : public zek::Object
{
public:
    FrameAccuracyStatistics();

    zek::PositiveInteger numDrops;
    zek::PositiveInteger numBackdrops;
    zek::PositiveInteger numMissings;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "FrameAccuracyStatistics" (base "Object"). */
class FrameAccuracyStatisticsClass : public zek::CppClassOf<FrameAccuracyStatistics, FrameAccuracyStatisticsClass>
{ public: FrameAccuracyStatisticsClass(); };

} // namespace palvo
