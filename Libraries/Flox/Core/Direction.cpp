/*
 * Registers the four sides of a rectangle by name, each tied to its enum value.
 */
#include "Flox/Core/Direction.h"

namespace flox
{

Direction::Direction (juce::int64 initialValue)
    : Enumeration (DirectionClass::getInstance(), initialValue)
{
}

DirectionClass::DirectionClass()
{
    // Matches the four elements added below.
    reserveElements (4);
    addElement ("top", {}, Direction::top);
    addElement ("right", {}, Direction::right);
    addElement ("bottom", {}, Direction::bottom);
    addElement ("left", {}, Direction::left);
}

} // namespace flox
