#pragma once

#include "PalvoSDK/Type/Interval.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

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

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ClippingDistanceInterval": base "Interval(Meters)"; automatic (Boolean, "true"). */
class ClippingDistanceIntervalClass : public zek::CppClassOf<ClippingDistanceInterval, ClippingDistanceIntervalClass>
{ public: ClippingDistanceIntervalClass(); };

} // namespace palvo
