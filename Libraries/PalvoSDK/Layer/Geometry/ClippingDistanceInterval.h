#pragma once

#include "PalvoSDK/Type/Interval.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

class FocusParameters;

//==============================================================================
/** The near (`begin`) and far (`end`) clipping distances of a frustum, in metres, and whether the
    frustum may choose them itself (`automatic`, true by default). */
class ClippingDistanceInterval : public Interval
{
public:
    ClippingDistanceInterval();
    /** From near to far. */
    ClippingDistanceInterval (double near, double far);
    ~ClippingDistanceInterval() override;

    zek::Boolean automatic;

    /** While `automatic` is on, for the interval of a perspective frustum: near = d / 100 within
        [1e-6, 1e6] and far = d × 100 within [0.01, 1e8], d being the focus distance; nothing when
        neither changes. */
    void updateFromFocusDistance (const FocusParameters& focus);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ClippingDistanceInterval": base "Interval(Meters)"; automatic (Boolean, "true"). */
class ClippingDistanceIntervalClass : public zek::CppClassOf<ClippingDistanceInterval, ClippingDistanceIntervalClass>
{ public: ClippingDistanceIntervalClass(); };

} // namespace palvo
