/*
 * Generates a unit square in the xz plane, centred on the origin and facing +y, as a grid that can
 * be cut to a slice in each direction. The stored precision counts cells; getCounts limits it, and
 * both generate methods use its result, so the indices fit the vertices. Bounds and ray hits are
 * computed directly from the square, without the mesh and without regard to the slices. Changes
 * and loading end in invalidate, which leaves the rebuilding to the next query.
 */
#include "PalvoSDK/Graphics/Geometry/PlaneGeometry.h"

#include "PalvoSDK/Graphics/BoundingSphere.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/Percentage.h"

#include <glm/geometric.hpp>

#include <cmath>

#include "PlaneGeometry.pglsl.h"

namespace palvo
{

PlaneGeometry::PlaneGeometry()
    : precision (10, 10),
      widthSlice (zek::PercentageClass::getInstance(), 0.5, 1.0, 0.0, 1.0),
      heightSlice (zek::PercentageClass::getInstance(), 0.5, 1.0, 0.0, 1.0)
{
    precision.setParent (this);
    widthSlice.setParent (this);
    heightSlice.setParent (this);
    wireframe.setParent (this);
}

PlaneGeometry::~PlaneGeometry() = default;

std::pair<juce::int32, juce::int32> PlaneGeometry::getCounts() const noexcept
{
    // Read through the limits: a value set without notification cannot make the grid unbounded.
    return getLimitedCounts (precision.x.getValue(), precision.y.getValue(), minimumPrecision, 1, 1);
}

void PlaneGeometry::generateVertices()
{
    const auto [x, y] = getCounts();
    // There is one more vertex than cells each way: the default 10 x 10 precision gives 11 x 11 =
    // 121 vertices.
    reserveVertices ((juce::uint64) (x + 1) * (juce::uint64) (y + 1), true, true, true);
    addGridVertices (*this, { 1.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 1.0f }, { 0.0f, 0.0f }, { 1.0f, 1.0f },
                     x + 1, y + 1, { 0.0f, 0.0f, 0.0f }, GridFacing::asGiven);
}

void PlaneGeometry::generatePrimitives()
{
    const auto [x, y] = getCounts();
    const auto [uBegin, uEnd] = getSliceFractions (widthSlice);
    const auto [vBegin, vEnd] = getSliceFractions (heightSlice);
    // The first vertex is 0 because the mesh is emptied before generateVertices fills it, so the
    // grid is all it holds. The slices select indices here and leave the vertices as they are.
    addGridPrimitives (x + 1, y + 1, 0, wireframe.getValue(), uBegin, uEnd, vBegin, vEnd, GridFacing::asGiven);
}

Box3d PlaneGeometry::getBoundingBox()
{
    return Box3d ({ -0.5f, 0.0f, -0.5f }, { 0.5f, 0.0f, 0.5f });
}

BoundingSphere PlaneGeometry::getBoundingSphere()
{
    return BoundingSphere ({ 0.0f, 0.0f, 0.0f }, std::sqrt (2.0f) / 2.0f);
}

bool PlaneGeometry::rayHitTest (const FloatSegment3d& segment, glm::vec3& position)
{
    const auto vector = segment.getVector();
    const auto length = glm::length (vector);

    // Written as a negation so that a NaN length is turned away together with a zero one, before
    // the division below.
    if (! (length > 0.0f))
        return false;

    const auto direction = vector / length;
    const glm::vec3 normal (0.0f, 1.0f, 0.0f);
    const auto facing = glm::dot (normal, direction);

    // The line runs parallel to the plane, or lies in it, and dividing by this would give no
    // point.
    if (facing == 0.0f)
        return false;

    // The distance along direction to y = 0. From (0, 2, 0) straight down, facing is -1 and the
    // dot product -2, so t is 2 and the point is the origin. The signs cancel, so either face can
    // be hit.
    const auto t = glm::dot (normal, -segment.start) / facing;
    const auto point = segment.start + t * direction;

    // Points on the border count as hits, and a NaN coordinate fails the test.
    if (! (point.x >= -0.5f && point.x <= 0.5f && point.z >= -0.5f && point.z <= 0.5f))
        return false;

    // Written on a hit only, so a miss leaves the caller's value as it was.
    position = point;
    return true;
}

bool PlaneGeometry::getRayHitSphere (BoundingSphere& sphere)
{
    // Half the diagonal of the unit square, the same extent as getBoundingSphere.
    sphere = BoundingSphere ({}, 0.7071068f);
    return true;
}

void PlaneGeometry::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &precision || &variable == &wireframe)
    {
        // While loading, the counts are limited once the whole precision is read (load): the
        // result then does not depend on the order of its fields.
        if (! isInSilentUpdate())
            limitPrecision (precision, minimumPrecision, 1, 1);

        // Comes after the limiting. A wireframe change also takes this path, though it affects
        // only the primitives.
        invalidate();
    }
    else if (&variable == &widthSlice || &variable == &heightSlice)
    {
        // The slices need no correction here, since their fractions are limited when they are
        // turned into indices.
        invalidate();
    }

    ParametricGeometry::variableChanged (variable, changedObject);
}

bool PlaneGeometry::load (zek::ObjectImporter& importer)
{
    const bool loaded = ParametricGeometry::load (importer);
    // Done whether or not loading succeeded, as some fields may have been read before a failure.
    limitPrecision (precision, minimumPrecision, 1, 1);
    invalidate();
    return loaded;
}

PALVO_DEFINE_STATIC_CLASS (PlaneGeometry)

PlaneGeometryClass::PlaneGeometryClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (PlaneGeometry),
                     { "ParametricGeometry", false, {},
                       { ZEK_VARIABLE (PlaneGeometry, precision, "Precision2d", false, { { "default", "{x=10, y=10}" } }),
                         ZEK_VARIABLE (PlaneGeometry, widthSlice, "Interval(Percentage)", false, { { "advanced", "true" } }),
                         ZEK_VARIABLE (PlaneGeometry, heightSlice, "Interval(Percentage)", false, { { "advanced", "true" } }),
                         ZEK_VARIABLE (PlaneGeometry, wireframe, "Wireframe", false, { { "advanced", "true" } }) } })
{
}

} // namespace palvo
