#include "PalvoSDK/Engine/Device/FrameAccuracyStatistics.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

FrameAccuracyStatistics::FrameAccuracyStatistics()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &numDrops, &numBackdrops, &numMissings })
        variable->setParent (this);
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
