#pragma once

#include "PalvoSDK/Project/Stage/TrackerData.h"
#include "Zek/Container/ObjectOwnedVector.h"

#include <glm/vec3.hpp>

namespace palvo
{

//==============================================================================
/** A ring of the last `historySize` samples of a tracker: the sample at `historyPosition` is the
    oldest, the one before it the newest. A history made through its class keeps 15 samples; the
    one every tracker holds keeps 20. A size beyond maxHistorySize (stored or set) is brought back
    to it before the ring is resized. The look-ups answer nothing while the ring is empty or not yet
    of its size. Rendering thread. */
class TrackerDataHistory : public zek::Object
{
public:
    /** The size of a tracker's own history. */
    static constexpr int memberHistorySize = 20;
    /** The most samples a history keeps: sizes come from documents and from the user. */
    static constexpr int maxHistorySize = 10000;

    TrackerDataHistory();
    ~TrackerDataHistory() override;

    zek::StrictlyPositiveInteger historySize;
    zek::Seconds lastFrameTime;
    zek::OwnedVector<TrackerData> history;
    zek::PositiveInteger historyPosition;

    /** The means of the samples' positions and Euler angles, with the spread of each
        (sqrt (vx² + vy² + vz²) of the per-component variances). */
    struct Mean
    {
        glm::dvec3 position { 0.0 }, orientation { 0.0 };
        double positionSpread = 0.0, orientationSpread = 0.0;
    };

    /** `historySize` within 1 and maxHistorySize. */
    int getBoundedSize() const noexcept;

    /** Resizes the ring to its size when it differs, then copies sample into the slot at
        `historyPosition` stamped with the frame (a negative time counts as 0) and moves the position
        on. */
    void add (juce::int64 frameNumber, double frameTime, const TrackerData& sample);
    /** Over every sample held, in storage order; false with fewer than two. */
    bool computeMean (Mean& mean) const;
    /** The sample at index and the factor toward the next one for time: the oldest before it, the
        newest after it (factor 0); false when the ring is empty or not of its size, or time falls
        in no interval. */
    bool findInterval (double time, int& index, double& factor) const;
    /** The `data` of the sample nearest time (the later one only past half the interval), or null. */
    zek::Object* getDataAt (double time) const;
    /** The position and Euler angles at time, interpolated linearly between the two samples around
        it; false when findInterval finds none. */
    bool getTransformAt (double time, glm::dvec3& position, glm::dvec3& angles) const;

    /** A `historySize` beyond maxHistorySize is brought back to it. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** As the object model loads, then a size beyond maxHistorySize is brought back to it. */
    bool load (zek::ObjectImporter& importer) override;

    static zek::Class* getStaticClass() noexcept;

private:
    TrackerData* getSample (int index) const    { return history.getTypedElement (index); }
    void boundHistorySize();
};

/** The meta-class "TrackerDataHistory": base "Object"; historySize (StrictlyPositiveInteger, 15,
    advanced), lastFrameTime (Seconds, advanced), history (OwnedVector(TrackerData),
    displayInElementTree), historyPosition (PositiveInteger). */
class TrackerDataHistoryClass : public zek::CppClassOf<TrackerDataHistory, TrackerDataHistoryClass>
{ public: TrackerDataHistoryClass(); };

} // namespace palvo
