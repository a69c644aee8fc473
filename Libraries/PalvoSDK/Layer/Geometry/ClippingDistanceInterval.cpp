#include "PalvoSDK/Layer/Geometry/ClippingDistanceInterval.h"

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

PALVO_DEFINE_STATIC_CLASS (ClippingDistanceInterval)

ClippingDistanceIntervalClass::ClippingDistanceIntervalClass()
    : CppClassOf ({ "Interval(Meters)", false, {},
                    { ZEK_VARIABLE (ClippingDistanceInterval, automatic, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace palvo
