/*
 * Implements the label side enumeration: the class names its four elements, and getPosition()
 * reads a stored value outside 0 to 3 as left, so 7 comes back as 1.
 */
#include "Flox/Core/LabelPosition.h"

namespace flox
{

LabelPosition::LabelPosition (juce::int64 initialValue)
    : Enumeration (LabelPositionClass::getInstance(), initialValue)
{
}

int LabelPosition::getPosition() const noexcept
{
    const auto value = getValue();
    return value >= top && value <= right ? (int) value : (int) left;
}

LabelPositionClass::LabelPositionClass()
{
    reserveElements (4);
    addElement ("top", {}, LabelPosition::top);
    addElement ("left", {}, LabelPosition::left);
    addElement ("bottom", {}, LabelPosition::bottom);
    addElement ("right", {}, LabelPosition::right);
}

} // namespace flox
