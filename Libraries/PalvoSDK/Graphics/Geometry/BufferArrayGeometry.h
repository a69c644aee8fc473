#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "Graphics/Type/Vector2Buffer.h"
#include "Graphics/Type/Vector3Buffer.h"
#include "Graphics/Type/Vector4Buffer.h"
#include "PalvoSDK/Graphics/BoundingSphere.h"
#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "PalvoSDK/Graphics/Geometry/GeometryPrimitive.h"
#include "PalvoSDK/Graphics/Geometry/GridFacing.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/BufferArray.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace zek
{
class ObjectImporter;
}

namespace palvo
{

class CollisionData;

//==============================================================================
/**
    A mesh held as vertex attribute buffers ("position", "texCoord", "normal", "tangent",
    "bitangent", "color") and a list of named primitives (GeometryPrimitive), each an index list of
    one OpenGL primitive type. It is the storage of every mesh: the parametric plane and sphere, the
    standard shapes and meshes built or imported elsewhere.

    Attributes are created on first write through their accessors (getPositions()...); reading code
    tests the owned pointers (positions.get() != nullptr...). Build a mesh vertices first, then its
    primitives and indices: adding a vertex invalidates every cache (invalidate), adding primitives or
    indices does not. Counts, bounds, the sampling table and the line lengths are derived lazily.

    The geometry owns every member but currentStrip and currentAdjacencyStrip. Used on one thread at
    a time (the rendering service's, once drawn); no locks. Abstract: OwnedBufferArrayGeometry is the
    creatable form.
*/
class BufferArrayGeometry : public Geometry
{
public:
    BufferArrayGeometry();
    ~BufferArrayGeometry() override;

    //==============================================================================
    // Geometry

    bool hasProperty (juce::int32 property) override;
    /** Rebuilds the sampling table when samplingTrianglesDirty, and clears the flag. */
    void updateSamplingData (zek::ExecutionContext* context) override;
    /** Brings the bounds up to date; true. */
    bool preload (graphics::GraphicsContext& context) override;
    /** Asks context to release its copies of every primitive's index buffer, every attribute buffer
        and the buffer array. */
    void unload (graphics::GraphicsContext& context) override;
    /** The vertex-to-position buffer with numPositions, when both are set; else null, numPositions
        untouched. */
    zek::UInt32Buffer* getVertexToPositionIndices (juce::int64& numPositions) override;
    /** Draws each non-empty primitive of geometryType as one renderer group; without such a
        primitive, draws the vertices as points (points) or lines (lines). False, drawing nothing,
        for an empty geometry or another type without a matching primitive. */
    bool draw (GraphicsRenderer& renderer, juce::int64 geometryType, juce::int64 instances) override;
    juce::int64 getNumPoints() override;
    juce::int64 getNumLines() override;
    juce::int64 getNumTriangles() override;
    /** True. */
    bool isReady (juce::int32 kind) override;
    /** The cached box (empty without vertices). */
    Box3d getBoundingBox() override;
    /** The cached sphere (centre 0, radius 0 without vertices). */
    BoundingSphere getBoundingSphere() override;
    /** The translation to the point at fraction of the total length of the first line primitive;
        the identity without one. */
    glm::mat4 getMatrixAlongLines (double fraction) override;
    /** The total length of the first line primitive; 0 without one. */
    double getLinesLength() override;
    /** Tests the line through segment (local coordinates) against the triangles through a Bullet
        collision world, built on the first test after a change (CollisionData); on a hit writes the
        first point the line meets, coming from far behind the segment's start, and returns true.
        False without triangles. */
    bool rayHitTest (const FloatSegment3d& segment, glm::vec3& position) override;
    /** The collision world's sphere around the triangles (CollisionData::getHitSphere), building the
        world as rayHitTest would; false without triangles. */
    bool getRayHitSphere (BoundingSphere& sphere) override;

    /** Marks every derived datum dirty (counts, bounds, line lengths), clears the vertex-to-position
        mapping and deletes the collision data. The sampling table is kept: subclasses whose vertices
        change under them set samplingTrianglesDirty themselves. */
    virtual void invalidate();

    //==============================================================================
    // zek::Object

    /** The object-model load, then the attributes are found again in bufferArray by their layout
        names (an entry whose buffer has another class leaves its attribute empty), numVertices is the
        position count, and every primitive holding an index at or past numVertices (restart markers
        apart) is dropped with an error reported to the importer. False when the object-model load
        fails; the mesh is made consistent (as above) with whatever was read all the same. */
    bool load (zek::ObjectImporter& importer) override;
    /** The generic copy, then, into another buffer-array geometry, the mesh itself: a buffer array of
        copies of this one's buffers (never shared with this mesh), copies of the primitives, the
        vertex count and the vertex-to-position mapping; the target's derived data is recomputed when
        next asked. */
    bool copyTo (zek::Object& target) const override;

    //==============================================================================
    // Attributes: created on first call (and appended to bufferArray), never null. One created
    // after the first vertices holds a neutral element for each of them (zeros; opaque white for
    // colours), so that element i is always the attribute of vertex i.

    graphics::Vector3Buffer& getPositions();
    graphics::Vector2Buffer& getTexCoords();
    graphics::Vector3Buffer& getNormals();
    graphics::Vector3Buffer& getTangents();
    graphics::Vector3Buffer& getBitangents();
    graphics::Vector4Buffer& getColors();

    //==============================================================================
    // Building

    /** Appends a vertex with these attributes (creating them when missing) and invalidates; returns
        its index (the vertex count before the call). */
    juce::uint32 addVertex (const glm::vec3& position, const glm::vec3& normal, const glm::vec2& texCoord);
    juce::uint32 addVertex (const glm::vec3& position, const glm::vec3& normal, const glm::vec2& texCoord,
                            const glm::vec3& tangent, const glm::vec3& bitangent);
    juce::uint32 addVertex (const glm::vec3& position, const glm::vec3& normal, const glm::vec2& texCoord,
                            const glm::vec3& tangent, const glm::vec3& bitangent, const glm::vec4& colour);
    /** addVertex, then addIndex of the new index; returns it. */
    juce::uint32 addVertexAndIndex (const glm::vec3& position, const glm::vec3& normal, const glm::vec2& texCoord);
    juce::uint32 addVertexAndIndex (const glm::vec3& position, const glm::vec3& normal, const glm::vec2& texCoord,
                                    const glm::vec3& tangent, const glm::vec3& bitangent);
    /** Appends a copy of vertex index (every attribute that holds it); invalidates; returns the new
        index. An index past the vertices copies nothing but still adds a vertex of zeros. */
    juce::uint32 duplicateVertex (juce::uint32 index);

    /** Appends a primitive named name of primitiveType (a graphics::PrimitiveType value), its index
        buffer reserved for reservedIndices; returns it (owned by the geometry). */
    GeometryPrimitive* addPrimitive (const juce::String& name, juce::int64 primitiveType, juce::uint64 reservedIndices);
    /** Appends index to both strips of the polyline being built, else to the last primitive (nothing
        when there is no primitive). */
    void addIndex (juce::uint32 index);

    /** Begins a polyline named name: an adjacency strip (lineStripAdjacency) then a plain lineStrip,
        both receiving the indices, and a first run. */
    void beginPolyline (const juce::String& name, juce::uint64 reservedIndices);
    /** Ends the current run as open and begins a new one; without a polyline, ends the run of the
        last primitive with a restart marker. */
    void nextPolylineRun();
    /** Ends the current run as closed (its last vertex repeats its first) and begins a new one;
        requires a polyline. */
    void nextClosedPolylineRun();
    /** Ends the run as open and the polyline; nothing without a polyline. */
    void endPolyline();
    /** Ends the run as closed and the polyline; requires a polyline. */
    void endClosedPolyline();

    /** Reserves room for n elements in each attribute named true, creating it when missing. */
    void reserve (juce::uint64 n, bool positions, bool normals, bool texCoords, bool tangents, bool bitangents, bool colors);
    /** Reserves positions, normals and texCoords (creating them) and each of colors, tangents and
        bitangents that exists. */
    void reserveVertices (juce::uint64 n, bool positions, bool normals, bool texCoords);

    /** Appends other's vertices through matrix (positions as points, normals, tangents and
        bitangents as directions, missing attributes as zeros, (0, 0) or opaque white) and its
        primitives with shifted indices; this geometry ends with all six attributes. Into an empty
        geometry, other's vertex-to-position mapping is copied too. */
    void appendTransformed (BufferArrayGeometry& other, const glm::mat4& matrix);

    /** Appends the primitives of a grid of columns x rows vertices whose vertex (r, c) is
        firstVertex + r columns + c (as addGridVertices makes it), restricted to the columns from
        int (columns uBegin) to before int (columns uEnd) and the rows from int (rows vBegin) to
        before int (rows vEnd): the triangle strip "Plane" (one run per pair of rows), the polylines
        "Horizontal Lines" (wireframe all or onlyOnU, one run per row) and "Vertical Lines"
        (wireframe all or onlyOnV, one run per column), and the points primitive "Points". */
    void addGridPrimitives (juce::int32 columns, juce::int32 rows, juce::uint32 firstVertex, juce::int64 wireframe,
                            double uBegin, double uEnd, double vBegin, double vEnd, GridFacing facing);

    /** The lines of a grid's polylines: one run per row (its columns in order) or per column (its rows
        in order). */
    enum class GridLines { alongRows, alongColumns };
    /** How each run of a grid's polyline ends: open (nextPolylineRun) or closed (nextClosedPolylineRun). */
    enum class RunEnd { open, closed };

    /** The triangle-strip runs of a grid whose vertex of row r and column c is vertexOf (r, c), over
        the rows from rowBegin to before rowEnd and the columns from columnBegin to before columnEnd:
        per pair of neighbouring rows, each column's vertex of the row then of the next one (the other
        way round when flipped), the run ended by nextPolylineRun. */
    template <class VertexOf>
    void addGridStripRuns (juce::int64 rowBegin, juce::int64 rowEnd, juce::int64 columnBegin, juce::int64 columnEnd,
                           GridFacing facing, VertexOf vertexOf)
    {
        for (auto r = rowBegin; r + 1 < rowEnd; ++r)
        {
            for (auto c = columnBegin; c < columnEnd; ++c)
            {
                const auto here = vertexOf (r, c), below = vertexOf (r + 1, c);
                addIndex (facing == GridFacing::flipped ? below : here);
                addIndex (facing == GridFacing::flipped ? here : below);
            }

            nextPolylineRun();
        }
    }

    /** The line runs of the same grid (addGridStripRuns), one per row or per column, each ended as end
        says. */
    template <class VertexOf>
    void addGridLineRuns (juce::int64 rowBegin, juce::int64 rowEnd, juce::int64 columnBegin, juce::int64 columnEnd,
                          GridLines lines, RunEnd end, VertexOf vertexOf)
    {
        const auto alongRows = lines == GridLines::alongRows;
        const auto outerEnd = alongRows ? rowEnd : columnEnd, innerBegin = alongRows ? columnBegin : rowBegin;
        const auto innerEnd = alongRows ? columnEnd : rowEnd;

        for (auto outer = alongRows ? rowBegin : columnBegin; outer < outerEnd; ++outer)
        {
            for (auto inner = innerBegin; inner < innerEnd; ++inner)
                addIndex (alongRows ? vertexOf (outer, inner) : vertexOf (inner, outer));

            if (end == RunEnd::closed)
                nextClosedPolylineRun();
            else
                nextPolylineRun();
        }
    }

    /** Sets the vertex-to-position mapping and the number of distinct positions (one change
        notification when the contents differ). Set it after the last vertex: adding one clears it. */
    void setVertexToPositionIndices (const std::vector<juce::uint32>& indices, juce::uint64 numPositions);

    /** Gives every vertex the tangent and bitangent of the triangles around its position: per
        triangle from the positions and texture coordinates, summed per distinct position
        (vertexToPositionIndices), neither normalised nor orthogonalised; a vertex in no usable
        triangle gets (0, 0, 0). Creates the "tangent" and "bitangent" attributes and returns true.
        Refuses, changing nothing, with the reason in error and false: when either attribute already
        exists (even empty), when positions, texture coordinates or the vertex-to-position mapping
        are missing or empty, or when no triangle primitive has an index. Triangles naming a vertex
        or position that the buffers do not hold are skipped. */
    bool computeTangentSpace (juce::String& error);

    //==============================================================================
    // Queries

    juce::uint32 getNumVertices() const noexcept     { return numVertices; }
    /** The first primitive of exactly primitiveType, or null. */
    GeometryPrimitive* findPrimitive (juce::int64 primitiveType) const;
    /** findPrimitive found one, or primitiveType is points and there are vertices. */
    bool hasPrimitive (juce::int64 primitiveType) const;
    /** The first primitive of type lines, lineLoop or lineStrip, or null. */
    GeometryPrimitive* getFirstLinePrimitive() const;
    /** Appends the triangle triples of every triangles, triangleStrip and triangleFan primitive;
        nothing without positions. */
    void collectTriangleIndices (std::vector<juce::uint32>& out) const;
    /** Appends every index of every points primitive; nothing without positions. */
    void collectPointIndices (std::vector<juce::uint32>& out) const;

    //==============================================================================
    // Derived data

    /** When boundsDirty: the box and sphere of the counted vertices (those of the points primitives,
        else all) and positionToUvwMatrix, which maps the box onto the unit cube. */
    void computeBounds();
    /** Rebuilds samplingTriangles: five slots per triangle on average, each triangle holding a number
        of consecutive slots proportional to its area. */
    void computeSamplingTriangles();
    /** When lineLengthsDirty and the geometry has lines: the cumulative lengths along the first line
        primitive (one entry per index) and their total. */
    void computeLineLengths();

    //==============================================================================
    /** One entry per attribute buffer, in creation order; the renderer binds this. Saved and loaded
        by OwnedBufferArrayGeometry. */
    zek::BufferArray bufferArray;
    /** The index lists, in creation order. Saved and loaded by OwnedBufferArrayGeometry. */
    zek::OwnedVector<GeometryPrimitive> primitives;

    juce::uint32 numVertices = 0;
    juce::uint64 numPoints = 0, numLines = 0, numTriangles = 0;
    bool numPointsDirty = true, numLinesDirty = true, numTrianglesDirty = true;

    /** The attributes (empty until first written); declared "positions" and "texCoords". */
    zek::OwnedPointer<graphics::Vector3Buffer> positions;
    zek::OwnedPointer<graphics::Vector2Buffer> texCoords;
    zek::OwnedPointer<graphics::Vector4Buffer> colors;
    zek::OwnedPointer<graphics::Vector3Buffer> normals;
    zek::OwnedPointer<graphics::Vector3Buffer> tangents;
    zek::OwnedPointer<graphics::Vector3Buffer> bitangents;

    /** For each vertex, the index of its distinct position (declared "vertexToPositionIndices"). */
    zek::UInt32Buffer vertexToPositionIndices;
    /** The number of distinct positions the mapping refers to; 0 when unset. */
    juce::uint64 numPositions = 0;
    /** Maps the bounding box onto the unit cube (declared "positionToUvwMatrix"). */
    graphics::Matrix4d positionToUvwMatrix;

    /** The polyline being built (not owned), and the position of its run marker. */
    GeometryPrimitive* currentStrip = nullptr;
    GeometryPrimitive* currentAdjacencyStrip = nullptr;
    juce::int64 currentRunStart = -1;

    /** The collision structures ray tests build on demand; deleted by invalidate. */
    std::unique_ptr<CollisionData> collisionData;
    /** collisionData, created and built (when the mesh allows) first. */
    CollisionData& getCollisionData();

    /** Triangle triples, 3 indices a slot (declared "samplingTriangles"). */
    zek::UInt32Buffer samplingTriangles;
    bool samplingTrianglesDirty = true;
    bool lineLengthsDirty = true;
    double linesLength = 0.0;
    std::vector<double> cumulativeLineLengths;

    Box3d boundingBox;
    BoundingSphere boundingSphere;
    bool boundsDirty = true;

    /** The registered meta-class, null outside the Geometry library's lifetime. */
    static zek::Class* getStaticClass() noexcept;

private:
    template <class BufferType>
    BufferType& getOrCreateAttribute (zek::OwnedPointer<BufferType>& attribute, const char* name);
    void beginPolylineRun();
    /** The current run of the adjacency strip: its start (its marker) and the strip's length; false
        (a caller's misuse, asserted) when no run was begun. */
    bool findCurrentRun (juce::uint64& runStart, juce::uint64& count) const;
    void finishOpenRun();
    void finishClosedRun();
    void appendRestartMarkers();
    void recountIfDirty();
    /** Points each attribute at the entry of bufferArray that carries its name (null when none, or
        when that entry's buffer has another class). */
    void adoptAttributesFromBufferArray();
    /** After bufferArray and primitives were filled from outside (a load, a copy): adopts the
        attributes, sets numVertices from the positions, pads shorter attributes (reported as
        warnings), drops primitives that name missing vertices (reported as errors), ends any
        polyline and invalidates. */
    void settleFromBufferArray (const std::function<void (bool isError, const juce::String& message)>& report);

    JUCE_DECLARE_NON_COPYABLE (BufferArrayGeometry)
};

//==============================================================================
/** The creatable mesh a document owns: bufferArray and primitives are ordinary variables, saved,
    loaded and mirrored with the object. */
class OwnedBufferArrayGeometry : public BufferArrayGeometry
{
public:
    OwnedBufferArrayGeometry();
    ~OwnedBufferArrayGeometry() override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "BufferArrayGeometry": abstract, base "Geometry", the snippet, and the read-only
    internal variables `positions`, `texCoords`, `samplingTriangles`, `vertexToPositionIndices` and
    `positionToUvwMatrix`. */
class BufferArrayGeometryClass : public ShaderClassOf<BufferArrayGeometry, BufferArrayGeometryClass>
{ public: BufferArrayGeometryClass(); };

/** The meta-class "OwnedBufferArrayGeometry": base "BufferArrayGeometry", the variables
    `bufferArray` ("BufferArray") and `primitives` ("OwnedVector(GeometryPrimitive)"). */
class OwnedBufferArrayGeometryClass : public zek::CppClassOf<OwnedBufferArrayGeometry, OwnedBufferArrayGeometryClass>
{ public: OwnedBufferArrayGeometryClass(); };

} // namespace palvo
