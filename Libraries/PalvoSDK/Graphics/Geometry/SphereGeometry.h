#pragma once

#include "PalvoSDK/Graphics/Geometry/BaseSphereGeometry.h"
#include "PalvoSDK/Graphics/Geometry/Wireframe.h"
#include "PalvoSDK/Type/Interval.h"
#include "PalvoSDK/Type/Precision.h"

namespace palvo
{

//==============================================================================
/**
    The unit sphere as a latitude-longitude grid: precision.y rows from the north pole (0, 1, 0) to
    the south pole, each of precision.x + 1 vertices (the first and last of a row meet at the texture
    seam). Primitives: the triangle strip "Sphere surface", the closed wireframe polylines
    "Sphere vertical lines" and "Sphere horizontal lines" chosen by `wireframe`, and the points
    primitive "Sphere points", which lists each real vertex once (one vertex per pole, no seam copy
    of a whole ring); each restricted to the longitudes of `longitudeSlice` and the latitudes of
    `latitudeSlice`.

    A precision component below 3 is stored as 3, and a precision whose grid would pass
    maxGridVertices is brought down to it. Rendering thread.
*/
class SphereGeometry : public BaseSphereGeometry
{
public:
    /** Precision 80 x 50 (not uniform), whole slices, wireframe all. */
    SphereGeometry();
    ~SphereGeometry() override;

    /** Longitudes (x) and latitude rows (y) ("Precision2d", default {x=80,y=50,uniform=false}). */
    Precision2d precision;
    /** The fraction of longitudes and of latitude rows the primitives use ("Interval(Percentage)"). */
    Interval longitudeSlice, latitudeSlice;
    /** Which lines make the wireframe ("Wireframe"). */
    Wireframe wireframe;

    /** The smallest precision component. */
    static constexpr juce::int32 minimumPrecision = 3;

    //==============================================================================
    void generateVertices() override;
    void generatePrimitives() override;

    /** A change of precision or wireframe limits the precision and asks for a new mesh; a change of
        a slice asks for new primitives. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The object-model load, then the precision is limited (a document may hold any counts). */
    bool load (zek::ObjectImporter& importer) override;

    static zek::Class* getStaticClass() noexcept;

private:
    std::pair<juce::int32, juce::int32> getCounts() const noexcept;
};

/** The meta-class "SphereGeometry": base "BaseSphereGeometry", the variables `precision`,
    `longitudeSlice`, `latitudeSlice` and `wireframe`; the snippet is inherited. */
class SphereGeometryClass : public zek::CppClassOf<SphereGeometry, SphereGeometryClass>
{ public: SphereGeometryClass(); };

} // namespace palvo
