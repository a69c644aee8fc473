/*
 * Adds a joining radius with a lower bound to the inherited joiner profile and starts that profile
 * with a count of 2.
 */
#include "PalvoSDK/Layer/Shape/ShapeJoinerOptions.h"

#include "PalvoSDK/StaticClass.h"

#include <cmath>

namespace palvo
{

ShapeJoinerOptions::ShapeJoinerOptions() : radius (5.0)
{
    // The joiner of a group counts two columns or stairs, as its declaration says.
    count.setValue (2, zek::Notify::no);
    radius.setParent (this);
}

ShapeJoinerOptions::~ShapeJoinerOptions() = default;

// The bound is applied on reading, so `radius` itself keeps what was stored: 0.4 gives 1, 5 gives
// 5, and infinity gives 1 because it is not finite.
double ShapeJoinerOptions::getJoinerRadius() const noexcept
{
    const auto value = radius.getValue();
    return std::isfinite (value) && value >= 1.0 ? value : 1.0;
}

PALVO_DEFINE_STATIC_CLASS (ShapeJoinerOptions)

ShapeJoinerOptionsClass::ShapeJoinerOptionsClass()
    : CppClassOf ({ "SdfJoinerOptions", false, {},
                    { ZEK_VARIABLE (ShapeJoinerOptions, radius, "PositivePixels", false,
                                    { { "default", "5.0" }, { "minimum", "1.0" } }) } })
{
}

} // namespace palvo
