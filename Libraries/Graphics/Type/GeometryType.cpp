/*
 * Ties six element names to the geometry kinds' enum values in one meta-class, which each value is
 * constructed with.
 */
#include "Graphics/Type/GeometryType.h"

namespace graphics
{

GeometryType::GeometryType (juce::int64 initialValue)
    : Enumeration (GeometryTypeClass::getInstance(), initialValue)
{
}

//==============================================================================
GeometryTypeClass::GeometryTypeClass()
{
    // Six matches the addElement calls below, so a new kind changes this count as well as the
    // enum.
    reserveElements (6);
    addElement ("points", {}, GeometryType::points);
    addElement ("lines", {}, GeometryType::lines);
    addElement ("linesAdjacency", {}, GeometryType::linesAdjacency);
    addElement ("triangles", {}, GeometryType::triangles);
    addElement ("trianglesAdjacency", {}, GeometryType::trianglesAdjacency);
    addElement ("volume", {}, GeometryType::volume);
}

} // namespace graphics
