/*
 * Maps a quarter-turn value to an angle in radians and registers the enumeration's elements with
 * their labels. The meta-class takes each table row's index as the element's value, and
 * getOrientationAngle switches on the enum constants, so the table and the enum must keep one
 * order.
 */
#include "PalvoSDK/Layer/Texture/Placement2dOrientation.h"

#include "PalvoSDK/StaticClass.h"

#include <iterator>

namespace palvo
{

Placement2dOrientation::Placement2dOrientation (juce::int64 initialValue)
    : Enumeration (Placement2dOrientationClass::getInstance(), initialValue)
{
}

float Placement2dOrientation::getOrientationAngle (juce::int64 orientation) noexcept
{
    constexpr auto pi = juce::MathConstants<float>::pi;

    switch (orientation)
    {
        // Clockwise counts as positive: rotated90Cw gives about 1.5708 and rotated90Ccw about
        // -1.5708.
        case rotated90Cw:   return pi * 0.5f;
        case rotated180:    return pi;
        case rotated90Ccw:  return -pi * 0.5f;
        default:            return 0.0f;
    }
}

PALVO_DEFINE_STATIC_CLASS (Placement2dOrientation)

namespace
{
    const struct { const char* name; const char* label; } placementOrientationElements[] =
    {
        { "normal",       "Normal" },
        { "rotated90Cw",  "+90 deg" },
        { "rotated180",   "+180 deg" },
        { "rotated90Ccw", "-90 deg" },
    };

    // Compares the counts only: an enumerator without a row stops the build, but two swapped rows
    // would compile and give names the wrong values.
    static_assert (std::size (placementOrientationElements) == Placement2dOrientation::numOrientations);
}

Placement2dOrientationClass::Placement2dOrientationClass()
    : EnumerationClassOf (AttributeTexts { { "friendlyName", "\"2D Placement Orientation\"" } })
{
    reserveElements (Placement2dOrientation::numOrientations);

    for (int value = 0; value < Placement2dOrientation::numOrientations; ++value)
        addElement (placementOrientationElements[value].name, {}, value,
                    { { "us-en", placementOrientationElements[value].label } });
}

} // namespace palvo
