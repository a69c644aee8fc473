#pragma once

#include "Graphics/Type/PrimitiveType.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Standard/VectorBuffer.h"

#include <vector>

namespace palvo
{

//==============================================================================
/**
    One named index list of a mesh (BufferArrayGeometry), drawn as one OpenGL primitive type: its
    `type` (a graphics::PrimitiveType value) and its `indexBuffer` of 32-bit vertex indices. The
    index restartMarker (0xFFFFFFFF) ends a run of a strip, loop or fan; a run is a maximal sequence
    of indices between markers.

    Owned by its geometry's primitive list; used on the thread that uses the geometry.
*/
class GeometryPrimitive : public zek::NameableObject
{
public:
    /** The index that ends a run of a strip, loop or fan. */
    static constexpr juce::uint32 restartMarker = 0xFFFFFFFFu;

    /** Type points, no index. */
    GeometryPrimitive();
    /** Type primitiveType (a graphics::PrimitiveType value), with a copy of indices. */
    GeometryPrimitive (juce::int64 primitiveType, const std::vector<juce::uint32>& indices);
    ~GeometryPrimitive() override;

    /** The primitive type ("PrimitiveType"). */
    graphics::PrimitiveType type;
    /** The vertex indices ("UInt32Buffer"). */
    zek::UInt32Buffer indexBuffer;

    //==============================================================================
    /** The number of indices, restart markers included. */
    juce::uint64 getNumIndices() const noexcept        { return indexBuffer.getNumElements(); }
    /** The indices (null when there is none). */
    const juce::uint32* getIndices() const noexcept     { return indexBuffer.getElements(); }
    /** Appends one index (no change notification). */
    void appendIndex (juce::uint32 index)               { indexBuffer.append (index); }

    /** The number of elements the list draws: points, segments or triangles of its type; 0 for the
        adjacency types. */
    juce::uint64 getNumElements() const;
    /** Clears out, then writes the list as plain points, segment pairs or triangle triples (strips,
        loops and fans unrolled, restart markers dropped); nothing for the adjacency types. */
    void getBasicIndices (std::vector<juce::uint32>& out) const;

    /** The registered meta-class, null outside the Geometry library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The graphics::GeometryType value that the primitive type primitiveType draws as: points,
    lines (lines, lineLoop, lineStrip), linesAdjacency, triangles (triangles, triangleStrip,
    triangleFan) or trianglesAdjacency. */
juce::int64 getGeometryType (juce::int64 primitiveType) noexcept;

/** The meta-class "GeometryPrimitive": base "NameableObject", variables `type` and `indexBuffer`. */
class GeometryPrimitiveClass : public zek::CppClassOf<GeometryPrimitive, GeometryPrimitiveClass>
{ public: GeometryPrimitiveClass(); };

} // namespace palvo
