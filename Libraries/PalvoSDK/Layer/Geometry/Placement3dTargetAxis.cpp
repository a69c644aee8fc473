/*
 * Maps axis values to unit vectors and registers the four elements with their stored names and
 * labels, both keyed by the enum's values.
 */
#include "PalvoSDK/Layer/Geometry/Placement3dTargetAxis.h"

#include "PalvoSDK/StaticClass.h"

#include <iterator>

namespace palvo
{

Placement3dTargetAxis::Placement3dTargetAxis (juce::int64 initialValue)
    : Enumeration (Placement3dTargetAxisClass::getInstance(), initialValue)
{
}

glm::vec3 Placement3dTargetAxis::getAxisVector (juce::int64 axis) noexcept
{
    switch (axis)
    {
        case xPos:  return { 1.0f, 0.0f, 0.0f };
        case xNeg:  return { -1.0f, 0.0f, 0.0f };
        case zNeg:  return { 0.0f, 0.0f, -1.0f };
        // zPos has no case of its own: it shares +Z with values outside the enum.
        default:    return { 0.0f, 0.0f, 1.0f };
    }
}

PALVO_DEFINE_STATIC_CLASS (Placement3dTargetAxis)

namespace
{
    // Rows must follow the enum's order, since the row index becomes the element's value. The
    // assertion below checks only the count, so swapped rows would still compile.
    const struct { const char* name; const char* label; } targetAxisElements[] =
    {
        { "xPos", "+X" },
        { "xNeg", "-X" },
        { "zPos", "+Z" },
        { "zNeg", "-Z" },
    };

    static_assert (std::size (targetAxisElements) == Placement3dTargetAxis::numAxes);
}

Placement3dTargetAxisClass::Placement3dTargetAxisClass()
{
    reserveElements (Placement3dTargetAxis::numAxes);

    for (int value = 0; value < Placement3dTargetAxis::numAxes; ++value)
        addElement (targetAxisElements[value].name, {}, value, { { "us-en", targetAxisElements[value].label } });
}

} // namespace palvo
