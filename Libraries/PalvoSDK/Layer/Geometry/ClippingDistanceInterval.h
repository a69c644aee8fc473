#pragma once

#include "PalvoSDK/Type/Interval.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

class FocusParameters;

//==============================================================================
/** The near (`begin`) and far (`end`) clipping distances of a frustum, in metres, and whether they
    follow the focus of the frustum's camera (`automatic`, true by default); while they do, they are
    not edited by hand. */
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

    /** `begin` and `end` only while `automatic` is off. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ClippingDistanceInterval": base "Interval(Meters)"; automatic (Boolean, "true"). */
class ClippingDistanceIntervalClass : public zek::CppClassOf<ClippingDistanceInterval, ClippingDistanceIntervalClass>
{ public: ClippingDistanceIntervalClass(); };

} // namespace palvo
