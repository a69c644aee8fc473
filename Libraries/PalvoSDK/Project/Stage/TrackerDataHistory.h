#pragma once

#include "PalvoSDK/Project/Stage/TrackerData.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

//==============================================================================
/** A ring of the last `historySize` samples of a tracker: the sample at `historyPosition` is the
    oldest, the one before it the newest. A history made through its class keeps 15 samples; the
    one every tracker holds keeps 20. */
class TrackerDataHistory : public zek::Object
{
public:
    /** The size of a tracker's own history. */
    static constexpr int memberHistorySize = 20;

    TrackerDataHistory();
    ~TrackerDataHistory() override;

    zek::StrictlyPositiveInteger historySize;
    zek::Seconds lastFrameTime;
    zek::OwnedVector<TrackerData> history;
    zek::PositiveInteger historyPosition;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "TrackerDataHistory": base "Object"; historySize (StrictlyPositiveInteger, 15,
    advanced), lastFrameTime (Seconds, advanced), history (OwnedVector(TrackerData),
    displayInElementTree), historyPosition (PositiveInteger). */
class TrackerDataHistoryClass : public zek::CppClassOf<TrackerDataHistory, TrackerDataHistoryClass>
{ public: TrackerDataHistoryClass(); };

} // namespace palvo
