/*
 * Keeps a generated mesh in step with its parameters and supplies the grid helpers that generators
 * share. A parameter change only sets flags through invalidate; the next query calls
 * regenerateIfNeeded, which empties the mesh, runs the subclass's generateVertices and then
 * generatePrimitives, and clears the flags. The query then goes on to the BufferArrayGeometry
 * version. Grid sizes pass through getLimitedCounts and slice fractions through getSafeFraction
 * before they become indices, which bounds both whatever values are stored.
 */
#include "PalvoSDK/Graphics/Geometry/ParametricGeometry.h"

#include "PalvoSDK/Graphics/Geometry/Wireframe.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/Interval.h"
#include "PalvoSDK/Type/Precision.h"
#include "Zek/Core/Accessor.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace palvo
{

ParametricGeometry::ParametricGeometry() = default;
ParametricGeometry::~ParametricGeometry() = default;

//==============================================================================
bool ParametricGeometry::hasProperty (juce::int32 property)
{
    // The mesh has to be current before the base answers from it. The qualified call that follows
    // reaches the base version directly, not this override again. The other queries below follow
    // the same pattern.
    regenerateIfNeeded();
    return BufferArrayGeometry::hasProperty (property);
}

void ParametricGeometry::updateSamplingData (zek::ExecutionContext* context)
{
    regenerateIfNeeded();
    BufferArrayGeometry::updateSamplingData (context);
}

bool ParametricGeometry::preload (graphics::GraphicsContext& context)
{
    regenerateIfNeeded();
    return BufferArrayGeometry::preload (context);
}

bool ParametricGeometry::draw (GraphicsRenderer& renderer, juce::int64 geometryType, juce::int64 instances)
{
    regenerateIfNeeded();
    return BufferArrayGeometry::draw (renderer, geometryType, instances);
}

juce::int64 ParametricGeometry::getNumPoints()
{
    regenerateIfNeeded();
    return BufferArrayGeometry::getNumPoints();
}

juce::int64 ParametricGeometry::getNumLines()
{
    regenerateIfNeeded();
    return BufferArrayGeometry::getNumLines();
}

juce::int64 ParametricGeometry::getNumTriangles()
{
    regenerateIfNeeded();
    return BufferArrayGeometry::getNumTriangles();
}

bool ParametricGeometry::isReady (juce::int32)
{
    // The kind is ignored and nothing is generated: the mesh is built on the spot by the query
    // that needs it, so there is never anything to wait for.
    return true;
}

void ParametricGeometry::invalidate()
{
    // Nothing is rebuilt here, so several parameter changes in a row cost one generation at the
    // next query.
    regenerateVertices = true;
    regeneratePrimitives = true;
    numPointsDirty = numLinesDirty = numTrianglesDirty = true;
    samplingTrianglesDirty = true;
    BufferArrayGeometry::invalidate();
}

//==============================================================================
void ParametricGeometry::clearMesh()
{
    linesLength = 0.0;
    numVertices = 0;
    currentStrip = nullptr;
    currentAdjacencyStrip = nullptr;
    currentRunStart = -1;
    primitives.clear (true);

    // An attribute that the geometry does not have is null and is skipped. The others are emptied
    // while their buffer objects stay in place.
    for (auto* attribute : { static_cast<zek::MemoryBuffer*> (positions.get()), static_cast<zek::MemoryBuffer*> (texCoords.get()),
                             static_cast<zek::MemoryBuffer*> (colors.get()), static_cast<zek::MemoryBuffer*> (normals.get()),
                             static_cast<zek::MemoryBuffer*> (tangents.get()), static_cast<zek::MemoryBuffer*> (bitangents.get()) })
        if (attribute != nullptr)
            attribute->setNumElements (0, true);
}

void ParametricGeometry::regenerateIfNeeded()
{
    // A query made while the mesh is being generated answers from what is there so far.
    if (regenerating)
        return;

    // Restores the flag when the scope ends, also on an exception, so a failed generation does not
    // block later ones.
    const juce::ScopedValueSetter<bool> generating (regenerating, true);
    const bool vertices = regenerateVertices;

    if (vertices)
    {
        clearMesh();
        // Sets the count and sampling flags along with regeneratePrimitives, so that nothing
        // cached from the former mesh outlives it.
        invalidate();
        generateVertices();
    }

    // Adding vertices invalidates, so this always follows a new set of vertices.
    if (regeneratePrimitives)
    {
        // Only the primitives are stale here. The vertices stay, and the new indices refer to the
        // same numbering.
        if (! vertices)
        {
            currentStrip = nullptr;
            currentAdjacencyStrip = nullptr;
            primitives.clear (true);
        }

        generatePrimitives();
    }

    // Cleared last, because adding vertices sets both flags again: cleared any earlier, they would
    // still be set afterwards and every query would rebuild the mesh.
    regenerateVertices = false;
    regeneratePrimitives = false;
}

//==============================================================================
std::pair<juce::int32, juce::int32> ParametricGeometry::getLimitedCounts (juce::int64 x, juce::int64 y, juce::int32 minimum,
                                                                         juce::int32 extraColumns, juce::int32 extraRows) noexcept
{
    // Counts beyond the bound cannot make a grid within it: capping them first keeps the products
    // below in range.
    auto columns = std::clamp (x, (juce::int64) minimum, maxGridVertices) + extraColumns;
    auto rows = std::clamp (y, (juce::int64) minimum, maxGridVertices) + extraRows;

    // Example with one extra column and row: 10 x 5000000 becomes 11 x 5000001, which is too many.
    // The rows drop to 16777216 / 11 = 1525201, and 10 x 1525200 is returned.
    if (columns * rows > maxGridVertices)
    {
        // The side is 4096. With both counts above it, 10000 x 10000 and one extra each way gives
        // 4096 x 4096 vertices, returned as 4095 x 4095.
        const auto side = (juce::int64) std::sqrt ((double) maxGridVertices);

        if (columns > side && rows > side)
            columns = rows = side;
        else if (columns <= rows)
            rows = maxGridVertices / columns;
        else
            columns = maxGridVertices / rows;
    }

    return { (juce::int32) (columns - extraColumns), (juce::int32) (rows - extraRows) };
}

void ParametricGeometry::limitPrecision (Precision2d& precision, juce::int32 minimum, juce::int32 extraColumns, juce::int32 extraRows)
{
    const auto x = precision.x.getValue();
    const auto y = precision.y.getValue();
    const auto limited = getLimitedCounts (x, y, minimum, extraColumns, extraRows);

    // A pair that has been limited once passes unchanged, so a second call, as from a change
    // notification, stops here.
    if (limited.first == x && limited.second == y)
        return;

    const zek::VolatileTransactionScope scope (precision);

    if (precision.x.getValue() != limited.first)
        precision.x.setValue (limited.first);

    if (precision.y.getValue() != limited.second)
        precision.y.setValue (limited.second);
}

double ParametricGeometry::getSafeFraction (double fraction) noexcept
{
    // The finite test comes first because clamp would let a NaN through, and converting that to an
    // integer is undefined. An infinite fraction gives 0 too, not 1.
    return std::isfinite (fraction) ? std::clamp (fraction, 0.0, 1.0) : 0.0;
}

juce::int64 ParametricGeometry::getSliceIndex (juce::int64 count, double fraction) noexcept
{
    // Truncates: 10 and 0.25 give 2. A fraction of 1 gives the count itself, one past the last
    // index, which suits an exclusive end.
    return (juce::int64) ((double) count * getSafeFraction (fraction));
}

std::pair<double, double> ParametricGeometry::getSliceFractions (const Interval& slice) noexcept
{
    if (slice.getBegin() == nullptr || slice.getEnd() == nullptr)
        return { 0.0, 1.0 };

    // Returned as stored, without limits. Whoever turns them into indices has to pass them through
    // getSafeFraction.
    return { slice.getBeginValue(), slice.getEndValue() };
}

PALVO_DEFINE_STATIC_CLASS (ParametricGeometry)

ParametricGeometryClass::ParametricGeometryClass()
    : CppClassOf ({ "BufferArrayGeometry", true })
{
}

//==============================================================================
juce::uint32 addGridVertices (BufferArrayGeometry& geometry, const glm::vec3& axisU, const glm::vec3& axisV,
                              const glm::vec2& textureStart, const glm::vec2& textureEnd,
                              juce::int32 columns, juce::int32 rows, const glm::vec3& origin, GridFacing facing)
{
    // A grid has two vertices a side at least: fewer would divide by zero below.
    jassert (columns >= 2 && rows >= 2);
    // The assertion is active in debug builds only, so the counts are raised here for the others.
    columns = std::max (columns, 2);
    rows = std::max (rows, 2);

    const auto tangent = (textureEnd.x - textureStart.x) * axisU;
    const auto bitangent = (textureEnd.y - textureStart.y) * axisV;
    // The texture spans must not be zero nor the axes parallel, or the cross product has no
    // direction to normalise. For axisU = (1, 0, 0), axisV = (0, 0, 1) and texture coordinates
    // from 0 to 1 the normal is (0, 1, 0). Reversing one texture direction turns it round.
    auto normal = glm::normalize (glm::cross (bitangent, tangent));

    if (facing == GridFacing::flipped)
        normal = -normal;

    // Read before anything is added, so the grid can be appended to a geometry that already has
    // vertices.
    const auto first = geometry.getNumVertices();

    for (juce::int32 r = 0; r < rows; ++r)
    {
        const float v = (float) r / (float) (rows - 1);

        for (juce::int32 c = 0; c < columns; ++c)
        {
            const float u = (float) c / (float) (columns - 1);
            geometry.addVertex (origin + (u - 0.5f) * axisU + (v - 0.5f) * axisV, normal,
                                textureStart + glm::vec2 (u * (textureEnd.x - textureStart.x), v * (textureEnd.y - textureStart.y)),
                                tangent, bitangent);
        }
    }

    return first;
}

void BufferArrayGeometry::addGridPrimitives (juce::int32 columns, juce::int32 rows, juce::uint32 firstVertex, juce::int64 wireframe,
                                             double uBegin, double uEnd, double vBegin, double vEnd, GridFacing facing)
{
    // The slice bounds are taken in single precision, as the grid's own coordinates are.
    auto sliceIndex = [] (juce::int32 count, double fraction)
    {
        // With 11 columns, 0.5 gives 5.5 and so index 5.
        return (juce::int64) ((float) count * (float) ParametricGeometry::getSafeFraction (fraction));
    };

    const auto c0 = sliceIndex (columns, uBegin);
    const auto c1 = sliceIndex (columns, uEnd);
    const auto r0 = sliceIndex (rows, vBegin);
    const auto r1 = sliceIndex (rows, vEnd);
    // Sized for the whole grid, whatever the slice. The factors are widened before multiplying, so
    // the product cannot overflow 32 bits.
    const auto reserved = (juce::uint64) std::max (columns, 0) * (juce::uint64) std::max (rows, 0);

    // Must match the row-by-row order of addGridVertices: with 11 columns and first vertex 0, row
    // 2, column 3 is vertex 25.
    auto vertex = [&] (juce::int64 r, juce::int64 c) { return (juce::uint32) (firstVertex + r * columns + c); };

    addPrimitive ("Plane", graphics::PrimitiveType::triangleStrip, reserved);
    addGridStripRuns (r0, r1, c0, c1, facing, vertex);
    endPolyline();

    if (wireframe == Wireframe::all || wireframe == Wireframe::onlyOnU)
    {
        beginPolyline ("Horizontal Lines", reserved);
        addGridLineRuns (r0, r1, c0, c1, GridLines::alongRows, RunEnd::open, vertex);
        endPolyline();
    }

    if (wireframe == Wireframe::all || wireframe == Wireframe::onlyOnV)
    {
        beginPolyline ("Vertical Lines", reserved);
        addGridLineRuns (r0, r1, c0, c1, GridLines::alongColumns, RunEnd::open, vertex);
        endPolyline();
    }

    addPrimitive ("Points", graphics::PrimitiveType::points, reserved);

    // The ends are exclusive, and a slice whose end is not past its begin adds no point.
    for (auto r = r0; r < r1; ++r)
        for (auto c = c0; c < c1; ++c)
            addIndex (vertex (r, c));

    endPolyline();
}

} // namespace palvo
