/*
 * Keeps a frustum's near and far clipping distances in proportion to the focus distance for as
 * long as `automatic` is on. The interval finds its frustum through its parent, so one held by
 * anything else, or by a frustum without perspective, keeps its values.
 */
#include "PalvoSDK/Layer/Geometry/ClippingDistanceInterval.h"

#include "PalvoSDK/Layer/Geometry/FocusParameters.h"
#include "PalvoSDK/Layer/Geometry/Frustum.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/Real.h"

namespace palvo
{

ClippingDistanceInterval::ClippingDistanceInterval() : ClippingDistanceInterval (0.0, 1.0) {}

ClippingDistanceInterval::ClippingDistanceInterval (double near, double far)
    : Interval (zek::MetersClass::getInstance(), (near + far) * 0.5, far - near, near, far),
      automatic (true)
{
    automatic.setParent (this);
}

ClippingDistanceInterval::~ClippingDistanceInterval() = default;

void ClippingDistanceInterval::updateFromFocusDistance (const FocusParameters& focus)
{
    auto* frustum = dynamic_cast<Frustum*> (getParent());

    if (! automatic.getValue() || frustum == nullptr || ! frustum->isPerspective())
        return;

    const auto distance = focus.distance.getValue();
    // A focus distance of 5 gives 0.05 to 500. At 0 the limits give 1e-6 and 0.01, so near stays
    // above zero and below far.
    setBeginEnd (juce::jlimit (1.0e-6, 1.0e6, distance / 100.0), juce::jlimit (0.01, 1.0e8, distance * 100.0));
}

PALVO_DEFINE_STATIC_CLASS (ClippingDistanceInterval)

ClippingDistanceIntervalClass::ClippingDistanceIntervalClass()
    : CppClassOf ({ "Interval(Meters)", false, {},
                    { ZEK_VARIABLE (ClippingDistanceInterval, automatic, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace palvo
