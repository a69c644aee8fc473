#pragma once

#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Graphics/Geometry/GridFacing.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <utility>

namespace palvo
{

class Interval;
class Precision2d;

//==============================================================================
/**
    A mesh generated from its own parameters: the vertices and primitives are rebuilt lazily, on the
    first query after any parameter change (invalidate). Subclasses write generateVertices and
    generatePrimitives; every count, capability, sampling and drawing query regenerates first.

    Rendering thread, like every geometry; no locks. Abstract.
*/
class ParametricGeometry : public BufferArrayGeometry
{
public:
    /** Both regeneration flags set: the first query builds the mesh. */
    ParametricGeometry();
    ~ParametricGeometry() override;

    //==============================================================================
    // Each regenerates when needed, then answers as a buffer-array geometry.

    bool hasProperty (juce::int32 property) override;
    void updateSamplingData (zek::ExecutionContext* context) override;
    bool preload (graphics::GraphicsContext& context) override;
    bool draw (GraphicsRenderer& renderer, juce::int64 geometryType, juce::int64 instances) override;
    juce::int64 getNumPoints() override;
    juce::int64 getNumLines() override;
    juce::int64 getNumTriangles() override;
    /** True. */
    bool isReady (juce::int32 kind) override;

    /** Asks for a new mesh at the next query: sets both regeneration flags, the count flags and the
        sampling flag, then invalidates as a buffer-array geometry. */
    void invalidate() override;

    //==============================================================================
    /** Appends the vertices of the mesh to the emptied geometry. */
    virtual void generateVertices() = 0;
    /** Appends the primitives of the mesh, after generateVertices. */
    virtual void generatePrimitives() = 0;

    /** When the mesh is out of date: empties the geometry (vertices, attributes, primitives, line
        length), then generates its vertices and its primitives. */
    void regenerateIfNeeded();

    bool regenerateVertices = true;
    bool regeneratePrimitives = true;

    //==============================================================================
    /** The most vertices a generated grid may have: a precision whose grid would pass it (one read
        from a document, say) is brought down to it. */
    static constexpr juce::int64 maxGridVertices = juce::int64 (1) << 24;

    /** The grid counts (x, y) of a precision as a generator may use them: each at least minimum,
        and (x + extraColumns) (y + extraRows) at most maxGridVertices (the larger count gives way;
        both become the square root's when both are too large). */
    static std::pair<juce::int32, juce::int32> getLimitedCounts (juce::int64 x, juce::int64 y, juce::int32 minimum,
                                                               juce::int32 extraColumns, juce::int32 extraRows) noexcept;

    /** Stores getLimitedCounts of precision into it, inside one volatile transaction (the correction
        is no undoable step of its own); nothing when it is already within the limits. */
    static void limitPrecision (Precision2d& precision, juce::int32 minimum, juce::int32 extraColumns, juce::int32 extraRows);

    /** The begin and end fractions of a slice; (0, 1) for an interval that holds no components. */
    static std::pair<double, double> getSliceFractions (const Interval& slice) noexcept;

    /** fraction within [0, 1]; 0 when it is not a finite number. Slices are read through it, so
        that no slice reaches past the grid whatever a document holds. */
    static double getSafeFraction (double fraction) noexcept;
    /** The integer part of count times the safe fraction, in double precision. */
    static juce::int64 getSliceIndex (juce::int64 count, double fraction) noexcept;

    /** The registered meta-class, null outside the Geometry library's lifetime. */
    static zek::Class* getStaticClass() noexcept;

private:
    void clearMesh();
};

//==============================================================================
/** Appends a grid of columns x rows vertices (both at least 2) to geometry, with five attributes:
    vertex (r, c) at origin + (u - 0.5) axisU + (v - 0.5) axisV, where u = c / (columns - 1) and
    v = r / (rows - 1); texture coordinate textureStart + (u, v) (textureEnd - textureStart); tangent
    U' = (textureEnd.x - textureStart.x) axisU, bitangent V' = (textureEnd.y - textureStart.y) axisV,
    normal normalize (V' x U') (negated when flipped). Vertex (r, c) gets the returned first index
    + r columns + c. */
juce::uint32 addGridVertices (BufferArrayGeometry& geometry, const glm::vec3& axisU, const glm::vec3& axisV,
                              const glm::vec2& textureStart, const glm::vec2& textureEnd,
                              juce::int32 columns, juce::int32 rows, const glm::vec3& origin, GridFacing facing);

//==============================================================================
/** The meta-class "ParametricGeometry": abstract, base "BufferArrayGeometry", no variable. */
class ParametricGeometryClass : public zek::CppClassOf<ParametricGeometry, ParametricGeometryClass>
{ public: ParametricGeometryClass(); };

} // namespace palvo
