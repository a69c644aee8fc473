/*
 * Registers the geometry property names as an enumeration meta-class, pairing each name with its
 * GeometryProperty value, and builds single property values on that class's instance.
 */
#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"

namespace palvo
{

GeometryProperty::GeometryProperty (juce::int64 initialValue)
    : Enumeration (GeometryPropertyClass::getInstance(), initialValue)
{
}

zek::Class* GeometryProperty::getStaticClass() noexcept
{
    return GeometryPropertyClass::getInstance();
}

//==============================================================================
GeometryPropertyClass::GeometryPropertyClass()
{
    reserveElements (GeometryProperty::numProperties);
    // GeometryRequirement looks these names up as text: after a renaming, an attribute that still
    // spells the old name would ask for nothing.
    addElement ("points", {}, GeometryProperty::points);
    addElement ("lines", {}, GeometryProperty::lines);
    addElement ("linesAdjacency", {}, GeometryProperty::linesAdjacency);
    addElement ("triangles", {}, GeometryProperty::triangles);
    addElement ("volume", {}, GeometryProperty::volume);
    addElement ("ages", {}, GeometryProperty::ages);
    addElement ("velocities", {}, GeometryProperty::velocities);
    addElement ("texCoords", {}, GeometryProperty::texCoords);
    addElement ("collidable", {}, GeometryProperty::collidable);
    addElement ("samplable", {}, GeometryProperty::samplable);
}

} // namespace palvo
