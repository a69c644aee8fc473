/*
 * Builds the enumeration's elements from a name table in which an element's index is its value, so
 * "quadratic" gets 1.
 */
#include "PalvoSDK/Layer/Shape/PathInterpolation.h"

#include "PalvoSDK/StaticClass.h"

#include <iterator>

namespace palvo
{

PathInterpolation::PathInterpolation (juce::int64 initialValue) : Enumeration (PathInterpolationClass::getInstance(), initialValue) {}

PALVO_DEFINE_STATIC_CLASS (PathInterpolation)

namespace
{
    const char* const pathInterpolationNames[] = { "linear", "quadratic", "cubic" };
    // Catches a missing or surplus name at compile time, but not a wrong order.
    static_assert (std::size (pathInterpolationNames) == PathInterpolation::numInterpolations);
}

PathInterpolationClass::PathInterpolationClass()
{
    reserveElements (PathInterpolation::numInterpolations);

    for (int value = 0; value < PathInterpolation::numInterpolations; ++value)
        addElement (pathInterpolationNames[value], {}, value);
}

} // namespace palvo
