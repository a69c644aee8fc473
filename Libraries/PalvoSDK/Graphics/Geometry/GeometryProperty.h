#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

//==============================================================================
/** What a geometry carries, asked with Geometry::hasProperty: the vocabulary of the class attribute
    "geometryRequirement" and of the requirement messages (which show the names as capitalised words:
    "Tex Coords"). A new value holds points. The values are stored in documents: never renumbered. */
class GeometryProperty : public zek::Enumeration
{
public:
    enum : int
    {
        points = 0,     ///< can be drawn as points
        lines,          ///< has line primitives (lines, strips or loops)
        linesAdjacency, ///< has line primitives with adjacency
        triangles,      ///< has triangle primitives (triangles, strips or fans)
        volume,         ///< describes a volume
        ages,           ///< carries per-vertex ages
        velocities,     ///< carries per-vertex velocities
        texCoords,      ///< carries texture coordinates
        collidable,     ///< answers ray hit tests against its surface
        samplable,      ///< random points can be sampled on its surface
        numProperties
    };

    explicit GeometryProperty (juce::int64 initialValue = points);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "GeometryProperty": base "Enumeration"; its elements carry their names only (no
    captions, no descriptions). */
class GeometryPropertyClass : public zek::EnumerationClassOf<GeometryProperty, GeometryPropertyClass>
{ public: GeometryPropertyClass(); };

} // namespace palvo
