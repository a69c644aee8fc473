/*
 * Builds a sphere as a grid of latitude rows and longitude columns, then draws it as a surface,
 * wireframe lines and points. generateVertices lays out y rows from pole to pole, each with x + 1
 * columns, and generatePrimitives only indexes that grid, so both must use the same counts and
 * layout. The slices narrow the indices and leave the vertices alone. Changes and loading bring
 * the precision within its limits before they invalidate the mesh.
 */
#include "PalvoSDK/Graphics/Geometry/SphereGeometry.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/Percentage.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace palvo
{

namespace
{
    // The angles are computed in single precision, as the vertices are stored.
    constexpr float sphereGeometryPi = 3.14159265358979323846f;
    constexpr float sphereGeometryTwoPi = 2.0f * sphereGeometryPi;
}

SphereGeometry::SphereGeometry()
    : precision (80, 50),
      longitudeSlice (zek::PercentageClass::getInstance(), 0.5, 1.0, 0.0, 1.0),
      latitudeSlice (zek::PercentageClass::getInstance(), 0.5, 1.0, 0.0, 1.0)
{
    precision.setParent (this);
    longitudeSlice.setParent (this);
    latitudeSlice.setParent (this);
    wireframe.setParent (this);
}

SphereGeometry::~SphereGeometry() = default;

std::pair<juce::int32, juce::int32> SphereGeometry::getCounts() const noexcept
{
    // Read through the limits: a value set without notification cannot make the grid unbounded.
    return getLimitedCounts (precision.x.getValue(), precision.y.getValue(), minimumPrecision, 1, 0);
}

void SphereGeometry::generateVertices()
{
    const auto [x, y] = getCounts();
    // Widened before multiplying, so the product cannot overflow 32 bits. The default precision
    // gives 81 x 50 = 4050 vertices.
    reserveVertices ((juce::uint64) (x + 1) * (juce::uint64) y, true, true, true);

    for (juce::int32 i = 0; i < y; ++i)
    {
        // Dividing by y - 1 puts the first row at 0 and the last at pi, which requires y to be at
        // least 2.
        const float theta = (float) i * sphereGeometryPi / (float) (y - 1);
        // Length of the latitude circle on a unit sphere, about 6.28 at the equator. The floor
        // keeps the tangent from vanishing at the poles, where the sine is zero or, through
        // rounding, slightly negative.
        const float s = std::max (sphereGeometryTwoPi * std::sin (theta), 0.001f);

        for (juce::int32 j = 0; j <= x; ++j)
        {
            // Runs from pi to 3 pi. Column x falls on the same place as column 0 but has the
            // texture coordinate 1 instead of 0, so the texture does not wrap back within the last
            // cell.
            const float phi = (float) j * sphereGeometryTwoPi / (float) x + sphereGeometryPi;
            const auto position = getPosition (phi, theta);
            const auto normal = position / glm::length (position);
            const glm::vec3 direction (std::cos (phi), 0.0f, -std::sin (phi));

            addVertex (position, normal, { (float) j / (float) x, (float) i / (float) (y - 1) },
                       s * direction, sphereGeometryPi * glm::cross (direction, normal));
        }
    }
}

void SphereGeometry::generatePrimitives()
{
    const auto [x, y] = getCounts();
    const auto [uBegin, uEnd] = getSliceFractions (longitudeSlice);
    const auto [vBegin, vEnd] = getSliceFractions (latitudeSlice);
    const auto j0 = getSliceIndex (x, uBegin);
    const auto j1 = getSliceIndex (x, uEnd);
    const auto i0 = getSliceIndex (y, vBegin);
    const auto i1 = getSliceIndex (y, vEnd);
    const auto reserved = (juce::uint64) x * (juce::uint64) y;
    const auto mode = wireframe.getValue();

    // Must match the order of generateVertices: with x = 80, row 2 and column 5 give 2 * 81 + 5 =
    // 167. The init-capture is there because C++17 lambdas cannot capture a structured binding
    // directly.
    auto vertex = [x = x] (juce::int64 i, juce::int64 j) { return (juce::uint32) (i * (x + 1) + j); };

    // The surface and the latitude lines take the closing column j1 as well.
    addPrimitive ("Sphere surface", graphics::PrimitiveType::triangleStrip, 0);
    addGridStripRuns (i0, i1, j0, j1 + 1, GridFacing::asGiven, vertex);
    endPolyline();

    if (mode == Wireframe::all || mode == Wireframe::onlyOnV)
    {
        beginPolyline ("Sphere vertical lines", reserved);
        // Column j1 is left out here: on a whole sphere it coincides with column 0 and that
        // meridian would be drawn twice.
        addGridLineRuns (i0, i1, j0, j1, GridLines::alongColumns, RunEnd::closed, vertex);
        endPolyline();
    }

    if (mode == Wireframe::all || mode == Wireframe::onlyOnU)
    {
        beginPolyline ("Sphere horizontal lines", reserved);
        addGridLineRuns (i0, i1, j0, j1 + 1, GridLines::alongRows, RunEnd::closed, vertex);
        endPolyline();
    }

    // Each real vertex once: the poles, whose rows are all one point, as a single vertex each; a
    // partial ring of longitudes keeps its closing column.
    addPrimitive ("Sphere points", graphics::PrimitiveType::points, 0);

    const auto arc = (double) x * longitudeSlice.getSizeValue();
    // A whole ring of 80 has j0 = 0 and j1 = 80 and adds no column, as the closing one repeats the
    // first. A slice from 0 to 40 adds one and shows columns 0 to 40.
    const juce::int64 extraColumn = (j0 != 0 || j1 < x) && arc > 0.0 ? 1 : 0;

    if (i0 == 0 && arc > 0.0)
        addIndex (vertex (0, 0));

    // Skips the pole rows, which are added as single points before and after. At the default
    // precision this gives 48 rows of 80 points, 3842 with the poles. The cap at x + 1 keeps j
    // from running into the next row.
    for (auto i = i0 + (i0 == 0 ? 1 : 0); i < i1 - (i1 == y ? 1 : 0); ++i)
        for (auto j = j0; j < std::min (j1 + extraColumn, (juce::int64) x + 1); ++j)
            addIndex (vertex (i, j));

    if (i1 == y && arc > 0.0)
        addIndex (vertex (y - 1, 0));

    endPolyline();
}

void SphereGeometry::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &precision || &variable == &wireframe)
    {
        // While loading, the counts are limited once the whole precision is read (load): the
        // result then does not depend on the order of its fields.
        if (! isInSilentUpdate())
            limitPrecision (precision, minimumPrecision, 1, 0);

        // Comes after the limiting, so the mesh is marked stale with the final counts in place.
        invalidate();
    }
    else if (&variable == &longitudeSlice || &variable == &latitudeSlice)
    {
        invalidate();
    }

    BaseSphereGeometry::variableChanged (variable, changedObject);
}

bool SphereGeometry::load (zek::ObjectImporter& importer)
{
    // The result is only passed on: the counts are limited even when the base load fails, as it
    // may already have changed some fields.
    const bool loaded = BaseSphereGeometry::load (importer);
    limitPrecision (precision, minimumPrecision, 1, 0);
    invalidate();
    return loaded;
}

PALVO_DEFINE_STATIC_CLASS (SphereGeometry)

SphereGeometryClass::SphereGeometryClass()
    : CppClassOf ({ "BaseSphereGeometry", false, {},
                    { ZEK_VARIABLE (SphereGeometry, precision, "Precision2d", false, { { "default", "{x=80,y=50,uniform=false}" } }),
                      ZEK_VARIABLE (SphereGeometry, longitudeSlice, "Interval(Percentage)", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (SphereGeometry, latitudeSlice, "Interval(Percentage)", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (SphereGeometry, wireframe, "Wireframe", false, { { "advanced", "true" } }) } })
{
}

} // namespace palvo
