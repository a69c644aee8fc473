#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace graphics
{

//==============================================================================
/** The kind of primitive a geometry stage consumes or produces (shader classes name its elements
    in their class attributes "inputGeometryType" and "outputGeometryType"); no OpenGL value of its own.
    A new value holds points. The values are stored in documents: never renumbered. */
class GeometryType : public zek::Enumeration
{
public:
    enum : int { points = 0, lines, linesAdjacency, triangles, trianglesAdjacency, volume };
    explicit GeometryType (juce::int64 initialValue = points);
};

/** The meta-class "GeometryType"; its elements carry their names only (no captions). */
class GeometryTypeClass : public zek::EnumerationClassOf<GeometryType, GeometryTypeClass>
{
public:
    GeometryTypeClass();
};

} // namespace graphics
