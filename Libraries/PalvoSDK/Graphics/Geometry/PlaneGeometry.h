#pragma once

#include "PalvoSDK/Graphics/Geometry/ParametricGeometry.h"
#include "PalvoSDK/Graphics/Geometry/Wireframe.h"
#include "PalvoSDK/Type/Interval.h"
#include "PalvoSDK/Type/Precision.h"

namespace palvo
{

//==============================================================================
/**
    The unit square in the plane y = 0, from (-0.5, 0, -0.5) to (0.5, 0, 0.5), as a regular grid of
    (precision.x + 1) x (precision.y + 1) vertices (texture coordinates (0, 0) to (1, 1), normal
    (0, 1, 0)): the triangle strip "Plane", the wireframe polylines "Horizontal Lines" and
    "Vertical Lines" chosen by `wireframe`, and the points primitive "Points", each restricted to the
    columns of `widthSlice` and the rows of `heightSlice`. Its bounds and ray test are analytic, and so
    is its snippet ("PlaneGeometry.pglsl"), which does not read the vertex buffers.

    A precision component below 1 is stored as 1, and a precision whose grid would pass
    maxGridVertices is brought down to it. Rendering thread.
*/
class PlaneGeometry : public ParametricGeometry
{
public:
    /** Precision 10 x 10, whole slices, wireframe all. */
    PlaneGeometry();
    ~PlaneGeometry() override;

    /** The grid counts ("Precision2d", default {x=10, y=10}). */
    Precision2d precision;
    /** The fraction of columns (x) and of rows (z) the primitives use ("Interval(Percentage)"). */
    Interval widthSlice, heightSlice;
    /** Which lines make the wireframe ("Wireframe"). */
    Wireframe wireframe;

    /** The smallest precision component. */
    static constexpr juce::int32 minimumPrecision = 1;

    //==============================================================================
    void generateVertices() override;
    void generatePrimitives() override;

    /** (-0.5, 0, -0.5) to (0.5, 0, 0.5), whatever the precision. */
    Box3d getBoundingBox() override;
    /** Centre 0, radius sqrt (2) / 2. */
    BoundingSphere getBoundingSphere() override;
    /** Intersects the whole line through the segment (not only the segment) with the plane y = 0: a
        hit, with that point in position, when it lies in the square; no hit for a line parallel to
        the plane or an empty segment. */
    bool rayHitTest (const FloatSegment3d& segment, glm::vec3& position) override;
    /** Centre 0, radius sqrt (2) / 2 rounded up: the hits are in the square, whatever the mesh. */
    bool getRayHitSphere (BoundingSphere& sphere) override;

    /** A change of precision or wireframe limits the precision and asks for a new mesh; a change of
        a slice asks for new primitives. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The object-model load, then the precision is limited (a document may hold any counts). */
    bool load (zek::ObjectImporter& importer) override;

    static zek::Class* getStaticClass() noexcept;

private:
    std::pair<juce::int32, juce::int32> getCounts() const noexcept;
};

/** The meta-class "PlaneGeometry": base "ParametricGeometry", the snippet, and the variables
    `precision`, `widthSlice`, `heightSlice` and `wireframe`. */
class PlaneGeometryClass : public ShaderClassOf<PlaneGeometry, PlaneGeometryClass>
{ public: PlaneGeometryClass(); };

} // namespace palvo
