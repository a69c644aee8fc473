/*
 * Keeps a mesh as one growable buffer per vertex attribute plus a list of index primitives, and
 * draws, measures, samples and ray-tests it. Each attribute sits both in a typed pointer, which
 * the code here reads, and in the buffer array, which goes to the renderer; the layout name ties
 * the two together after a load or a copy. Vertices are appended first, then indices, with
 * polylines writing two strips side by side. Adding a vertex calls invalidate, which marks counts,
 * bounds and line lengths for recomputation and drops the ray-test data and the vertex-to-position
 * mapping, so a mapping has to be set after the last vertex.
 */
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"

#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Type/GeometryType.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/Geometry/CollisionData.h"
#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"
#include "PalvoSDK/Graphics/GeometryHelpers.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "BufferArrayGeometry.pglsl.h"

namespace palvo
{

namespace
{
    constexpr auto bufferArrayRestartMarker = GeometryPrimitive::restartMarker;

    /** The largest vertex count: every index below it is a vertex, the next one is the restart marker. */
    constexpr juce::uint64 maxBufferArrayVertices = GeometryPrimitive::restartMarker;

    // The adjacency types are left out on purpose of this test: hasProperty answers for them
    // separately, and getFirstLinePrimitive relies on it to step over the adjacency strip of a
    // polyline and measure the plain one.
    bool isLinePrimitiveType (juce::int64 type) noexcept
    {
        return type == graphics::PrimitiveType::lines || type == graphics::PrimitiveType::lineLoop
            || type == graphics::PrimitiveType::lineStrip;
    }

    bool isTrianglePrimitiveType (juce::int64 type) noexcept
    {
        return type == graphics::PrimitiveType::triangles || type == graphics::PrimitiveType::triangleStrip
            || type == graphics::PrimitiveType::triangleFan;
    }

    /** Element index of buffer, or fallback when the buffer is missing or shorter. */
    template <class BufferType, class Value>
    Value elementOr (const BufferType* buffer, juce::uint64 index, const Value& fallback) noexcept
    {
        // The element is returned by value, so a caller may append to the same buffer afterwards
        // even if that moves its storage. A restart marker used as an index also ends in the
        // fallback, as no buffer of a valid mesh is that long.
        if (buffer != nullptr && index < buffer->getNumElements())
            return buffer->getElements()[index];
        return fallback;
    }

    /** Appends value to an attribute only when it exists. */
    template <class BufferType, class Value>
    void appendWhenPresent (BufferType* buffer, const Value& value)
    {
        if (buffer != nullptr)
            buffer->append (value);
    }

    /** Makes buffer hold exactly values, signalling one change only when its contents differ. */
    void assignUInt32Buffer (zek::UInt32Buffer& buffer, const juce::uint32* values, size_t count)
    {
        const auto byteSize = (juce::uint64) count * sizeof (juce::uint32);

        // Sizes are compared in bytes first, so memcmp runs only over equal lengths; two empty
        // buffers count as equal without their pointers being read.
        if (buffer.getSize() == byteSize
             && (byteSize == 0 || std::memcmp (buffer.getElements(), values, (size_t) byteSize) == 0))
            return;

        if (buffer.getNumElements() != count)
            buffer.setNumElements (count, false);

        // The count is tested again because the resize may not have been carried out; copying
        // without the test could then write past the end of the buffer.
        if (buffer.getNumElements() == count && count != 0)
            std::memcpy (buffer.getElements(), values, (size_t) byteSize);

        buffer.changed();
    }
}

//==============================================================================
BufferArrayGeometry::BufferArrayGeometry()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &bufferArray, &primitives, &positions, &texCoords, &colors,
                                                                &normals, &tangents, &bitangents, &vertexToPositionIndices,
                                                                &positionToUvwMatrix, &samplingTriangles })
        variable->setParent (this);
}

// The body of a destructor runs before the members are destroyed, so the ray-test data goes while
// the buffers it was built from still exist.
BufferArrayGeometry::~BufferArrayGeometry()
{
    collisionData.reset();
}

//==============================================================================
template <class BufferType>
BufferType& BufferArrayGeometry::getOrCreateAttribute (zek::OwnedPointer<BufferType>& attribute, const char* name)
{
    // Asking for an attribute creates it when it is absent. Code that only wants to know whether
    // the mesh carries one must test the pointer itself, as hasProperty and reserveVertices do;
    // calling the getter would add a buffer to the vertex layout.
    if (auto* existing = attribute.get())
        return *existing;

    auto* buffer = new BufferType();
    // The name has to be in the layout before the array entry is made from it below:
    // adoptAttributesFromBufferArray finds the attribute again by this name alone, after a load or
    // a copy.
    buffer->getLayout().name.setValue (name, zek::Notify::no);

    // An attribute that arrives after the first vertices starts with a neutral value for each of
    // them (zeros, opaque white for colours): element i stays the attribute of vertex i.
    if (numVertices != 0)
    {
        // Relies on numVertices not yet counting the vertex being added. If the third vertex is
        // the first to have a tangent, numVertices is 2 here, two zeros are filled in, and the
        // caller's append makes the third element.
        buffer->setNumElements (numVertices, false);

        if constexpr (std::is_same_v<BufferType, graphics::Vector4Buffer>)
            if (buffer->getNumElements() == numVertices)
                std::fill_n (buffer->getElements(), numVertices, glm::vec4 (1.0f));
    }

    attribute.set (buffer, true);
    // The array entry refers to the same buffer as the typed pointer, so an element appended
    // through either is seen by both.
    bufferArray.append (new zek::BufferWithLayout (buffer, buffer->getLayout()), true);
    return *buffer;
}

// These six names are repeated as literals in adoptAttributesFromBufferArray. A name changed in
// one place only would make the attribute vanish from the typed pointers at the next load or copy.
graphics::Vector3Buffer& BufferArrayGeometry::getPositions()    { return getOrCreateAttribute (positions, "position"); }
graphics::Vector2Buffer& BufferArrayGeometry::getTexCoords()    { return getOrCreateAttribute (texCoords, "texCoord"); }
graphics::Vector3Buffer& BufferArrayGeometry::getNormals()      { return getOrCreateAttribute (normals, "normal"); }
graphics::Vector3Buffer& BufferArrayGeometry::getTangents()     { return getOrCreateAttribute (tangents, "tangent"); }
graphics::Vector3Buffer& BufferArrayGeometry::getBitangents()   { return getOrCreateAttribute (bitangents, "bitangent"); }
graphics::Vector4Buffer& BufferArrayGeometry::getColors()       { return getOrCreateAttribute (colors, "color"); }

//==============================================================================
bool BufferArrayGeometry::hasProperty (juce::int32 property)
{
    auto hasTypeWhere = [this] (auto&& predicate)
    {
        for (auto* element : primitives.getElements())
            if (auto* primitive = dynamic_cast<GeometryPrimitive*> (element))
                if (predicate (primitive->type.getValue()))
                    return true;

        return false;
    };

    // Points are reported for a mesh that has vertices and no primitive at all, which matches
    // draw, where the bare vertices serve as points. Lines need a real line primitive here,
    // although draw can also pair up bare vertices when it is asked for lines.
    switch (property)
    {
        case GeometryProperty::points:
            return numVertices != 0 || findPrimitive (graphics::PrimitiveType::points) != nullptr;

        case GeometryProperty::lines:
            return hasTypeWhere (isLinePrimitiveType);

        case GeometryProperty::linesAdjacency:
            return hasTypeWhere ([] (juce::int64 type) { return type == graphics::PrimitiveType::linesAdjacency
                                                              || type == graphics::PrimitiveType::lineStripAdjacency; });

        case GeometryProperty::triangles:
        case GeometryProperty::samplable:
            return hasTypeWhere (isTrianglePrimitiveType);

        case GeometryProperty::texCoords:   return texCoords.get() != nullptr;
        case GeometryProperty::collidable:  return true;
        default:                            return false;
    }
}

void BufferArrayGeometry::updateSamplingData (zek::ExecutionContext*)
{
    // The table is rebuilt only when its flag is set, since the work grows with the number of
    // triangles. The flag is cleared after the computation and is separate from the ones
    // invalidate sets.
    if (samplingTrianglesDirty)
    {
        computeSamplingTriangles();
        samplingTrianglesDirty = false;
    }
}

bool BufferArrayGeometry::preload (graphics::GraphicsContext&)
{
    // Computing the bounds also fills positionToUvwMatrix, a variable the shaders read, so
    // preloading leaves it ready along with the box and the sphere.
    computeBounds();
    return true;
}

void BufferArrayGeometry::unload (graphics::GraphicsContext& context)
{
    // Three kinds of context resources are given back: the index buffer of each primitive, each
    // attribute buffer, and the array that binds the attributes together. The lists themselves are
    // not emptied, so the mesh keeps its description.
    for (auto* element : primitives.getElements())
        if (auto* primitive = dynamic_cast<GeometryPrimitive*> (element))
            context.releaseBuffer (primitive->indexBuffer);

    for (auto* element : bufferArray.getElements())
        if (auto* entry = dynamic_cast<zek::BufferWithLayout*> (element))
            if (auto* buffer = entry->buffer.get())
                context.releaseBuffer (*buffer);

    context.releaseBufferArray (bufferArray);
}

zek::UInt32Buffer* BufferArrayGeometry::getVertexToPositionIndices (juce::int64& count)
{
    // On null, count is left as it was, so a caller must test the result before reading it.
    // Otherwise count is the number of distinct positions, not the length of the returned buffer,
    // which has one entry per mapped vertex.
    if (vertexToPositionIndices.getNumElements() == 0 || numPositions == 0)
        return nullptr;

    count = (juce::int64) numPositions;
    return &vertexToPositionIndices;
}

bool BufferArrayGeometry::draw (GraphicsRenderer& renderer, juce::int64 geometryType, juce::int64 instances)
{
    if (numVertices == 0)
        return false;

    // The matching primitives are gathered before anything is drawn because beginGroup wants the
    // total number of groups from the first call on. Primitives without indices are left out, so
    // they neither make an empty group nor hold back the fallback to bare vertices further down.
    std::vector<GeometryPrimitive*> matching;

    for (auto* element : primitives.getElements())
        if (auto* primitive = dynamic_cast<GeometryPrimitive*> (element))
            if (getGeometryType (primitive->type.getValue()) == geometryType && primitive->getNumIndices() != 0)
                matching.push_back (primitive);

    // The renderer takes an int: a negative number of instances becomes 0 and one beyond the int
    // range becomes the largest int, instead of wrapping in the cast.
    const auto instanceCount = (int) juce::jlimit<juce::int64> (0, std::numeric_limits<int>::max(), instances);

    if (! matching.empty())
    {
        const auto numGroups = (int) matching.size();

        for (int group = 0; group < numGroups; ++group)
        {
            auto& primitive = *matching[(size_t) group];
            renderer.beginGroup (group, numGroups);
            renderer.drawElements (this, bufferArray, primitive.type.getValue(), primitive.indexBuffer, instanceCount);
            renderer.endGroup();
        }

        return true;
    }

    // Without primitives of the type, the vertices themselves are the points, or the segments.
    const auto vertexCount = (int) std::min<juce::uint64> (numVertices, (juce::uint64) std::numeric_limits<int>::max());

    if (geometryType == graphics::GeometryType::points)
    {
        renderer.drawArrays (this, bufferArray, graphics::PrimitiveType::points, 0, vertexCount, instanceCount);
        return true;
    }

    if (geometryType == graphics::GeometryType::lines)
    {
        // The vertices are taken in pairs, 0 with 1, then 2 with 3. With 5 vertices two segments
        // are drawn and the last vertex has no partner.
        renderer.drawArrays (this, bufferArray, graphics::PrimitiveType::lines, 0, vertexCount, instanceCount);
        return true;
    }

    return false;
}

// Each count has a flag of its own and is summed from the primitives only on demand, so adding
// many vertices and primitives costs nothing here until somebody asks.
void BufferArrayGeometry::recountIfDirty()
{
    auto sumOf = [this] (auto&& predicate)
    {
        juce::uint64 sum = 0;

        for (auto* element : primitives.getElements())
            if (auto* primitive = dynamic_cast<GeometryPrimitive*> (element))
                if (predicate (primitive->type.getValue()))
                    sum += primitive->getNumElements();

        return sum;
    };

    if (numPointsDirty)
    {
        numPoints = sumOf ([] (juce::int64 type) { return type == graphics::PrimitiveType::points; });

        // A mesh without points primitives, or with empty ones, counts its vertices as points. A
        // mesh of 8 vertices and one triangle list answers 8, while one whose points primitive
        // names 3 of them answers 3.
        if (numPoints == 0)
            numPoints = numVertices;

        numPointsDirty = false;
    }

    if (numLinesDirty)
    {
        numLines = sumOf (isLinePrimitiveType);
        numLinesDirty = false;
    }

    if (numTrianglesDirty)
    {
        numTriangles = sumOf (isTrianglePrimitiveType);
        numTrianglesDirty = false;
    }
}

juce::int64 BufferArrayGeometry::getNumPoints()      { recountIfDirty(); return (juce::int64) numPoints; }
juce::int64 BufferArrayGeometry::getNumLines()       { recountIfDirty(); return (juce::int64) numLines; }
juce::int64 BufferArrayGeometry::getNumTriangles()   { recountIfDirty(); return (juce::int64) numTriangles; }

bool BufferArrayGeometry::isReady (juce::int32)
{
    return true;
}

Box3d BufferArrayGeometry::getBoundingBox()
{
    computeBounds();
    return boundingBox;
}

BoundingSphere BufferArrayGeometry::getBoundingSphere()
{
    computeBounds();
    return boundingSphere;
}

// Called for each vertex added, so it only sets flags and drops data and computes nothing. The
// vertex-to-position mapping is given up because it describes the vertices as they were;
// numPositions goes to 0 with it, which makes getVertexToPositionIndices answer null. Whoever
// wants to keep a mapping must set it again after the last call.
void BufferArrayGeometry::invalidate()
{
    if (vertexToPositionIndices.getNumElements() != 0)
        vertexToPositionIndices.clear (true);

    numPositions = 0;
    lineLengthsDirty = true;
    boundsDirty = true;
    collisionData.reset();
    numPointsDirty = numLinesDirty = numTrianglesDirty = true;
}

//==============================================================================
bool BufferArrayGeometry::load (zek::ObjectImporter& importer)
{
    const bool loaded = Geometry::load (importer);
    const auto context = importer.getContextName ("BufferArrayGeometry");

    // A load that failed half-way still leaves a consistent mesh behind: whatever it read is
    // checked as a whole load would be, and the failure is still answered.
    settleFromBufferArray ([&] (bool isError, const juce::String& message)
    {
        if (isError)
            importer.reportError (context, message);
        else
            importer.reportWarning (context, message);
    });

    return loaded;
}

// Brings a mesh whose buffer array and primitives were filled from outside into a state the other
// methods can rely on. The order matters: the attributes are found first, the positions then give
// the vertex count, and only with that count can the other attributes be padded and the indices
// checked. The callback gets true for an error and false for a warning.
void BufferArrayGeometry::settleFromBufferArray (const std::function<void (bool, const juce::String&)>& report)
{
    adoptAttributesFromBufferArray();

    const auto numPositionElements = positions.get() != nullptr ? positions->getNumElements() : 0;

    if (numPositionElements > maxBufferArrayVertices)
        report (true, "Too many vertices (" + juce::String (numPositionElements) + "), only the first "
                                           + juce::String (maxBufferArrayVertices) + " are used");

    // The vertex count comes from the positions alone and is zero without them. Every index that
    // names a vertex is then dropped with its primitive below. After the limit is applied the
    // value fits 32 bits, so the cast loses nothing.
    numVertices = (juce::uint32) std::min (numPositionElements, maxBufferArrayVertices);

    // Every vertex has every attribute the mesh carries: a shorter attribute read from a document
    // is padded with zeros, so that no draw reads past its end.
    auto pad = [&] (zek::ResizableBuffer* attribute, const char* name)
    {
        // Only short attributes are changed. One that is absent stays absent, and one longer than
        // the vertex count keeps its surplus.
        if (attribute != nullptr && attribute->getNumElements() < numVertices)
        {
            report (false, juce::String ("The attribute \"") + name + "\" has "
                                                 + juce::String (attribute->getNumElements()) + " elements for "
                                                 + juce::String (numVertices) + " vertices: padded with zeros");
            attribute->setNumElements (numVertices, true);
        }
    };

    pad (texCoords.get(), "texCoord");
    pad (normals.get(), "normal");
    pad (tangents.get(), "tangent");
    pad (bitangents.get(), "bitangent");
    pad (colors.get(), "color");

    // A primitive that refers to a vertex the mesh does not have is dropped, never drawn.
    for (int i = primitives.getNumElements(); --i >= 0;)
    {
        auto* primitive = primitives.getTypedElement (i);
        juce::String problem;

        if (primitive == nullptr)
        {
            problem = "is not a primitive";
        }
        else
        {
            const auto* indices = primitive->getIndices();

            for (juce::uint64 j = 0; j < primitive->getNumIndices(); ++j)
            {
                // Restart markers are let through before the range test, since they separate runs
                // and name no vertex.
                if (indices[j] != bufferArrayRestartMarker && indices[j] >= numVertices)
                {
                    problem = "\"" + primitive->name.getValue() + "\" refers to vertex " + juce::String (indices[j])
                              + " of a mesh of " + juce::String (numVertices) + " vertices";
                    break;
                }
            }
        }

        if (problem.isNotEmpty())
        {
            report (true, "Primitive " + juce::String (i + 1) + " " + problem + ": dropped");
            primitives.removeAt (i, true);
        }
    }

    // The primitives these pointers named may just have been dropped or replaced, so an open
    // polyline cannot be continued after this point.
    currentStrip = currentAdjacencyStrip = nullptr;
    currentRunStart = -1;
    invalidate();
}

void BufferArrayGeometry::adoptAttributesFromBufferArray()
{
    // The attributes are found again by their layout names; one the array does not hold is gone.
    for (auto* attribute : std::initializer_list<zek::ObjectOwnedPointer*> { &positions, &texCoords, &colors,
                                                                             &normals, &tangents, &bitangents })
        attribute->set (nullptr, false);

    auto adopt = [] (auto& attribute, zek::Buffer* buffer)
    {
        using BufferType = std::remove_pointer_t<decltype (attribute.get())>;
        // A buffer with a known name but another element type becomes null here, so the mesh
        // counts as not having that attribute. If two entries share a name, the later one decides,
        // even when its cast gives null.
        attribute.set (dynamic_cast<BufferType*> (buffer), false);
    };

    for (auto* element : bufferArray.getElements())
    {
        auto* entry = dynamic_cast<zek::BufferWithLayout*> (element);

        if (entry == nullptr)
            continue;

        const auto& name = entry->layout.name.getValue();
        auto* buffer = entry->buffer.get();

        if (name == "position")         adopt (positions, buffer);
        else if (name == "texCoord")    adopt (texCoords, buffer);
        else if (name == "normal")      adopt (normals, buffer);
        else if (name == "tangent")     adopt (tangents, buffer);
        else if (name == "bitangent")   adopt (bitangents, buffer);
        else if (name == "color")       adopt (colors, buffer);
    }

}

bool BufferArrayGeometry::copyTo (zek::Object& target) const
{
    if (! Geometry::copyTo (target))
        return false;

    auto* mesh = dynamic_cast<BufferArrayGeometry*> (&target);

    // A target that is no mesh has received all it can from the generic copy. A mesh copied onto
    // itself must stop here too, because the next step empties the target's array, which would
    // then be the source.
    if (mesh == nullptr || mesh == this)
        return true;

    // The generic copy shares the array's buffers (shared pointers) and knows nothing of the
    // native members: the copy gets buffers of its own, so that writing to it never changes this mesh.
    mesh->bufferArray.clear (true);

    for (auto* element : bufferArray.getElements())
    {
        if (auto* entry = dynamic_cast<zek::BufferWithLayout*> (element))
        {
            // An entry without a buffer is copied as an entry without a buffer, so the layout
            // survives and the entries keep their order.
            auto* buffer = entry->buffer.get() != nullptr ? dynamic_cast<zek::Buffer*> (entry->buffer->clone (nullptr)) : nullptr;
            mesh->bufferArray.append (new zek::BufferWithLayout (buffer, entry->layout), true);
        }
    }

    mesh->primitives.clear (true);

    for (auto* element : primitives.getElements())
    {
        if (auto* primitive = dynamic_cast<GeometryPrimitive*> (element))
        {
            auto* copy = new GeometryPrimitive();
            primitive->copyTo (*copy);
            mesh->primitives.append (copy, true);
        }
    }

    // The copy is checked as a loaded mesh is (a buffer whose class and type differ may copy into
    // another shape); what it finds is reported to the current context.
    mesh->settleFromBufferArray ([] (bool isError, const juce::String& message)
    {
        auto& context = zek::getCurrentExecutionContext();

        if (isError)
            context.error ("BufferArrayGeometry: " + message);
        else
            context.warning ("BufferArrayGeometry: " + message);
    });

    // The sampling table has to be rebuilt from the copy's own primitives, since settling may have
    // dropped some of them. The next updateSamplingData does it.
    mesh->samplingTrianglesDirty = true;

    // The mapping describes these vertices: only a copy that has them all takes it.
    const auto* mapping = vertexToPositionIndices.getElements();

    // This has to come after settleFromBufferArray, whose invalidate clears any mapping the target
    // had. The null test avoids building a range from a null pointer when the source has no
    // mapping.
    if (mesh->numVertices == numVertices)
        mesh->setVertexToPositionIndices (mapping != nullptr ? std::vector<juce::uint32> (mapping, mapping + vertexToPositionIndices.getNumElements())
                                                             : std::vector<juce::uint32>(),
                                          numPositions);
    return true;
}

//==============================================================================
juce::uint32 BufferArrayGeometry::addVertex (const glm::vec3& position, const glm::vec3& normal, const glm::vec2& texCoord)
{
    // The new index is the count before the append, and the count goes up only after all the
    // getters have run: a buffer created by one of them is pre-filled for numVertices elements and
    // would otherwise be one too long. Just these three attributes grow, so a mesh that carries
    // tangents or colours needs the longer overloads to keep element i with vertex i.
    const auto index = numVertices;
    getPositions().append (position);
    getNormals().append (normal);
    getTexCoords().append (texCoord);
    ++numVertices;
    invalidate();
    return index;
}

juce::uint32 BufferArrayGeometry::addVertex (const glm::vec3& position, const glm::vec3& normal, const glm::vec2& texCoord,
                                             const glm::vec3& tangent, const glm::vec3& bitangent)
{
    const auto index = numVertices;
    getPositions().append (position);
    getNormals().append (normal);
    getTexCoords().append (texCoord);
    getTangents().append (tangent);
    getBitangents().append (bitangent);
    ++numVertices;
    invalidate();
    return index;
}

juce::uint32 BufferArrayGeometry::addVertex (const glm::vec3& position, const glm::vec3& normal, const glm::vec2& texCoord,
                                             const glm::vec3& tangent, const glm::vec3& bitangent, const glm::vec4& colour)
{
    const auto index = numVertices;
    getPositions().append (position);
    getNormals().append (normal);
    getTexCoords().append (texCoord);
    getTangents().append (tangent);
    getBitangents().append (bitangent);
    getColors().append (colour);
    ++numVertices;
    invalidate();
    return index;
}

juce::uint32 BufferArrayGeometry::addVertexAndIndex (const glm::vec3& position, const glm::vec3& normal, const glm::vec2& texCoord)
{
    const auto index = addVertex (position, normal, texCoord);
    // The index goes to both strips of an open polyline, otherwise to the last primitive in the
    // list, so the primitive has to be added before the first call.
    addIndex (index);
    return index;
}

juce::uint32 BufferArrayGeometry::addVertexAndIndex (const glm::vec3& position, const glm::vec3& normal, const glm::vec2& texCoord,
                                                     const glm::vec3& tangent, const glm::vec3& bitangent)
{
    const auto index = addVertex (position, normal, texCoord, tangent, bitangent);
    addIndex (index);
    return index;
}

juce::uint32 BufferArrayGeometry::duplicateVertex (juce::uint32 index)
{
    const auto newIndex = numVertices;

    // The position is always appended (it makes the vertex); the other attributes only when they
    // hold the copied vertex, as the mesh they came from did.
    getPositions().append (elementOr (positions.get(), index, glm::vec3 (0.0f)));

    auto copyWhenHeld = [index] (auto* attribute)
    {
        if (attribute != nullptr && index < attribute->getNumElements())
        {
            // The value is copied out first because the append goes to the same buffer and may
            // move its storage, which would leave a reference dangling.
            const auto value = attribute->getElements()[index];
            attribute->append (value);
        }
    };

    copyWhenHeld (texCoords.get());
    copyWhenHeld (colors.get());
    copyWhenHeld (normals.get());
    copyWhenHeld (tangents.get());
    copyWhenHeld (bitangents.get());
    ++numVertices;
    invalidate();
    return newIndex;
}

// Only the three counts are marked here. The mesh keeps ownership of the new primitive in its
// list, and the returned pointer is valid until the primitive is removed or the list is cleared.
GeometryPrimitive* BufferArrayGeometry::addPrimitive (const juce::String& name, juce::int64 primitiveType, juce::uint64 reservedIndices)
{
    auto* primitive = new GeometryPrimitive();
    primitive->name.setValue (name, zek::Notify::no);
    primitive->type.setValue (primitiveType, zek::Notify::no);

    if (reservedIndices != 0)
        primitive->indexBuffer.reserve (reservedIndices);

    primitives.append (primitive, true);
    numPointsDirty = numLinesDirty = numTrianglesDirty = true;
    return primitive;
}

void BufferArrayGeometry::addIndex (juce::uint32 index)
{
    // While a polyline is open both strips receive the same index, which is what lets the closing
    // code work on the adjacency strip alone and leave the plain strip as it is. The two pointers
    // are set and cleared together, so testing one is enough.
    if (currentStrip != nullptr)
    {
        currentStrip->appendIndex (index);
        currentAdjacencyStrip->appendIndex (index);
        return;
    }

    if (auto* last = primitives.getTypedElement (primitives.getNumElements() - 1))
        last->appendIndex (index);
}

//==============================================================================
void BufferArrayGeometry::beginPolyline (const juce::String& name, juce::uint64 reservedIndices)
{
    // A polyline left open is ended first: its strips would otherwise never get their end vertices.
    jassert (currentStrip == nullptr); // end the previous polyline before beginning another
    endPolyline();

    // The adjacency strip is added first and the plain strip second, so after the polyline ends,
    // addIndex continues on the plain strip until another primitive is added. The two extra
    // indices reserved are the neighbours beyond both ends of a single run.
    currentAdjacencyStrip = addPrimitive (name, graphics::PrimitiveType::lineStripAdjacency, reservedIndices + 2);
    currentStrip = addPrimitive (name, graphics::PrimitiveType::lineStrip, reservedIndices);
    beginPolylineRun();
}

void BufferArrayGeometry::beginPolylineRun()
{
    // Remembers where the run begins and puts a marker there as a placeholder for the neighbour
    // before the first vertex, which is known only when the run ends. The finishing methods either
    // overwrite it or cut it off together with a run that is too short.
    currentRunStart = (juce::int64) currentAdjacencyStrip->getNumIndices();
    currentAdjacencyStrip->appendIndex (bufferArrayRestartMarker);
}

namespace
{
    void appendRestartMarkerTo (GeometryPrimitive& primitive)
    {
        const auto count = primitive.getNumIndices();

        // Neither a leading marker nor two in a row are written. After a run that was cut off, the
        // strip is empty or already ends in a marker, and nothing is added.
        if (count != 0 && primitive.getIndices()[count - 1] != bufferArrayRestartMarker)
            primitive.appendIndex (bufferArrayRestartMarker);
    }
}

void BufferArrayGeometry::appendRestartMarkers()
{
    appendRestartMarkerTo (*currentStrip);
    appendRestartMarkerTo (*currentAdjacencyStrip);
}

bool BufferArrayGeometry::findCurrentRun (juce::uint64& runStart, juce::uint64& count) const
{
    runStart = (juce::uint64) currentRunStart;
    count = currentAdjacencyStrip->indexBuffer.getNumElements();
    // While a run is open its placeholder is in the strip, so the start lies below the count. If
    // the strip was shortened from outside, the callers give up instead of computing a negative
    // run length.
    jassert (runStart < count);
    return runStart < count;
}

// Completes a run with open ends in the adjacency strip. For vertices 0, 1, 2 the strip holds
// marker, 0, 1, 2; two new vertices 3 and 4 are made beyond the ends and the strip becomes 3, 0,
// 1, 2, 4. The plain strip stays 0, 1, 2. The next vertex added gets index 5, so vertex numbers
// are not consecutive from one run to the next.
void BufferArrayGeometry::finishOpenRun()
{
    juce::uint64 runStart = 0, count = 0;

    if (! findCurrentRun (runStart, count))
        return;

    auto& strip = currentAdjacencyStrip->indexBuffer;

    // The number of real vertices in the run, without the placeholder. An empty run takes its
    // placeholder away again, so that two calls in a row for a new run leave no trace.
    const auto k = count - runStart - 1;

    if (k == 0)
    {
        strip.setNumElements (runStart, false);
        return;
    }

    // A new vertex beyond each end, extrapolated from the first three vertices counted from that end.
    auto extrapolatedFrom = [this, k] (juce::uint32 i1, juce::uint32 i2, juce::uint32 i3)
    {
        const auto* p = positions.get();
        const auto p1 = elementOr (p, i1, glm::vec3 (0.0f));

        // Three vertices continue the parabola through them: for x = 0, 1, 4 the result is 0 - 3 +
        // 4 = 1, the value of t squared at t = -1. Two vertices continue the straight line, so 0
        // and 1 give -1. A single vertex is its own neighbour.
        if (k >= 3)
            return 3.0f * p1 - 3.0f * elementOr (p, i2, glm::vec3 (0.0f)) + elementOr (p, i3, glm::vec3 (0.0f));
        if (k == 2)
            return 2.0f * p1 - elementOr (p, i2, glm::vec3 (0.0f));
        return p1;
    };

    auto at = [&strip] (juce::uint64 position) { return strip[position]; };

    const auto first = runStart + 1, last = count - 1;
    const auto before = extrapolatedFrom (at (first), k >= 2 ? at (first + 1) : 0, k >= 3 ? at (first + 2) : 0);
    const auto after  = extrapolatedFrom (at (last),  k >= 2 ? at (last - 1) : 0,  k >= 3 ? at (last - 2) : 0);

    // Duplicating the end vertex gives the new one its normal, texture coordinates, tangents and
    // colour; only the position is replaced afterwards. Both positions were computed before, from
    // the run's own vertices.
    const auto beforeIndex = duplicateVertex (at (first));
    getPositions()[beforeIndex] = before;
    strip[runStart] = beforeIndex;

    const auto afterIndex = duplicateVertex (at (last));
    getPositions()[afterIndex] = after;
    currentAdjacencyStrip->appendIndex (afterIndex);
}

void BufferArrayGeometry::finishClosedRun()
{
    juce::uint64 runStart = 0, count = 0;

    if (! findCurrentRun (runStart, count))
        return;

    auto& strip = currentAdjacencyStrip->indexBuffer;

    // A closed run of a triangle a, b, c is entered as a, b, c, a, so k is 4. With fewer than
    // three indices there is no second vertex to wrap around to, and the run leaves the adjacency
    // strip; the plain strip is not touched.
    const auto k = count - runStart - 1;

    if (k < 3)
    {
        strip.setNumElements (runStart, false);
        return;
    }

    // The run repeats its first vertex at its end: its neighbours are the second-to-last and the
    // second vertex.
    strip[runStart] = strip[count - 2];
    // For marker, a, b, c, a the placeholder has become c and b is appended, giving c, a, b, c, a,
    // b. Each real vertex now has a neighbour on both sides, and no extra vertex is made, unlike
    // for an open run.
    currentAdjacencyStrip->appendIndex (strip[runStart + 2]);
}

void BufferArrayGeometry::nextPolylineRun()
{
    // Without an open polyline this merely separates runs in the last primitive, which lets strips
    // built by hand use the same call.
    if (currentStrip == nullptr)
    {
        if (auto* last = primitives.getTypedElement (primitives.getNumElements() - 1))
            appendRestartMarkerTo (*last);

        return;
    }

    // The run has to be finished first: it may append the closing neighbour, and a marker written
    // before that would fall inside the run. Only then does the next run get its placeholder.
    finishOpenRun();
    appendRestartMarkers();
    beginPolylineRun();
}

void BufferArrayGeometry::nextClosedPolylineRun()
{
    jassert (currentStrip != nullptr); // a closed run needs a polyline begun with beginPolyline

    if (currentStrip == nullptr)
        return;

    finishClosedRun();
    appendRestartMarkers();
    beginPolylineRun();
}

void BufferArrayGeometry::endPolyline()
{
    // Having nothing to end is a normal case here, because beginPolyline calls this each time it
    // starts.
    if (currentStrip == nullptr)
        return;

    finishOpenRun();
    currentStrip = currentAdjacencyStrip = nullptr;
    currentRunStart = -1;
}

void BufferArrayGeometry::endClosedPolyline()
{
    jassert (currentStrip != nullptr); // a closed run needs a polyline begun with beginPolyline

    if (currentStrip == nullptr)
        return;

    finishClosedRun();
    currentStrip = currentAdjacencyStrip = nullptr;
    currentRunStart = -1;
}

//==============================================================================
void BufferArrayGeometry::reserve (juce::uint64 n, bool withPositions, bool withNormals, bool withTexCoords,
                                   bool withTangents, bool withBitangents, bool withColors)
{
    // Each getter creates its attribute when it is missing, so a flag that is true adds the
    // attribute to the mesh and does more than reserve room. The number is the total capacity
    // wanted, not the number of vertices to come.
    if (withPositions)  getPositions().reserve (n);
    if (withNormals)    getNormals().reserve (n);
    if (withTexCoords)  getTexCoords().reserve (n);
    if (withTangents)   getTangents().reserve (n);
    if (withBitangents) getBitangents().reserve (n);
    if (withColors)     getColors().reserve (n);
}

void BufferArrayGeometry::reserveVertices (juce::uint64 n, bool withPositions, bool withNormals, bool withTexCoords)
{
    // Tangents, bitangents and colours are reserved only where they already exist, so that
    // reserving does not add them to the mesh.
    reserve (n, withPositions, withNormals, withTexCoords,
             tangents.get() != nullptr, bitangents.get() != nullptr, colors.get() != nullptr);
}

void BufferArrayGeometry::appendTransformed (BufferArrayGeometry& other, const glm::mat4& matrix)
{
    const auto base = numVertices;
    // The count is fixed before the loop so that a mesh appended to itself copies just the
    // vertices it had and the loop ends.
    const auto otherCount = other.numVertices;

    // Indices are 32-bit and the last value is the restart marker: a mesh never grows past it.
    jassert ((juce::uint64) base + otherCount <= maxBufferArrayVertices); // the meshes together have too many vertices

    if ((juce::uint64) base + otherCount > maxBufferArrayVertices)
        return;

    // The mapping is worth keeping only when this mesh was empty: the other's vertices then keep
    // their numbers. It is held aside here and set at the very end, because each addVertex below
    // clears the mapping.
    const bool copyMapping = base == 0 && other.vertexToPositionIndices.getNumElements() != 0;
    std::vector<juce::uint32> mapping;

    if (copyMapping)
        mapping.assign (other.vertexToPositionIndices.getElements(),
                        other.vertexToPositionIndices.getElements() + other.vertexToPositionIndices.getNumElements());

    const auto otherNumPositions = other.numPositions;

    // All six attributes exist afterwards, whatever the two meshes had. Vertices already here get
    // neutral values for the new ones, and values the other mesh lacks come from the fallbacks
    // below: zeros, and opaque white for the colour.
    reserve ((juce::uint64) base + otherCount, true, true, true, true, true, true);

    for (juce::uint32 i = 0; i < otherCount; ++i)
    {
        const auto position  = elementOr (other.positions.get(),  i, glm::vec3 (0.0f));
        const auto normal    = elementOr (other.normals.get(),    i, glm::vec3 (0.0f));
        const auto tangent   = elementOr (other.tangents.get(),   i, glm::vec3 (0.0f));
        const auto bitangent = elementOr (other.bitangents.get(), i, glm::vec3 (0.0f));
        const auto texCoord  = elementOr (other.texCoords.get(),  i, glm::vec2 (0.0f));
        const auto colour    = elementOr (other.colors.get(),     i, glm::vec4 (1.0f));

        addVertex (transformPoint3d (position, matrix), transformDirection3d (normal, matrix), texCoord,
                   transformDirection3d (tangent, matrix), transformDirection3d (bitangent, matrix), colour);
    }

    // The other's primitives are counted first: appending to this geometry's own list (when other
    // is this geometry) must not copy the copies.
    const auto numOtherPrimitives = other.primitives.getNumElements();

    for (int p = 0; p < numOtherPrimitives; ++p)
    {
        auto* source = other.primitives.getTypedElement (p);

        if (source == nullptr)
            continue;

        const auto numIndices = source->getNumIndices();
        auto* target = addPrimitive (source->name.getValue(), source->type.getValue(), numIndices);

        // Written straight into the copy: a polyline this geometry is building keeps its own indices.
        for (juce::uint64 j = 0; j < numIndices; ++j)
        {
            const auto index = source->getIndices()[j];
            // With 4 vertices here before, index 2 of the other mesh becomes 6. A marker must stay
            // as it is, since adding to it would turn it into an ordinary index. The check on the
            // total count above keeps a shifted index from reaching the marker's value.
            target->appendIndex (index == bufferArrayRestartMarker ? index : index + base);
        }
    }

    invalidate();

    if (copyMapping)
        setVertexToPositionIndices (mapping, otherNumPositions);
}

void BufferArrayGeometry::setVertexToPositionIndices (const std::vector<juce::uint32>& indices, juce::uint64 count)
{
    assignUInt32Buffer (vertexToPositionIndices, indices.data(), indices.size());
    // Call this after the last change to the vertices, as invalidate would drop the mapping again.
    // The count is taken as given and not compared with the indices; computeTangentSpace skips the
    // triangles whose positions lie beyond it.
    numPositions = count;
}

//==============================================================================
GeometryPrimitive* BufferArrayGeometry::findPrimitive (juce::int64 primitiveType) const
{
    for (auto* element : primitives.getElements())
        if (auto* primitive = dynamic_cast<GeometryPrimitive*> (element))
            if (primitive->type.getValue() == primitiveType)
                return primitive;

    return nullptr;
}

bool BufferArrayGeometry::hasPrimitive (juce::int64 primitiveType) const
{
    // Points are present as soon as there is a vertex, so a true answer does not mean that
    // findPrimitive returns a primitive.
    return findPrimitive (primitiveType) != nullptr
        || (primitiveType == graphics::PrimitiveType::points && numVertices != 0);
}

GeometryPrimitive* BufferArrayGeometry::getFirstLinePrimitive() const
{
    for (auto* element : primitives.getElements())
        if (auto* primitive = dynamic_cast<GeometryPrimitive*> (element))
            if (isLinePrimitiveType (primitive->type.getValue()))
                return primitive;

    return nullptr;
}

void BufferArrayGeometry::collectTriangleIndices (std::vector<juce::uint32>& out) const
{
    if (positions.get() == nullptr)
        return;

    std::vector<juce::uint32> basic;

    for (auto* element : primitives.getElements())
    {
        if (auto* primitive = dynamic_cast<GeometryPrimitive*> (element))
        {
            if (isTrianglePrimitiveType (primitive->type.getValue()))
            {
                // The result is appended as a flat list that the callers read three indices at a
                // time, so strips, fans and lists end up in the same form. The scratch vector is
                // shared between primitives to reuse its storage.
                primitive->getBasicIndices (basic);
                out.insert (out.end(), basic.begin(), basic.end());
            }
        }
    }
}

void BufferArrayGeometry::collectPointIndices (std::vector<juce::uint32>& out) const
{
    if (positions.get() == nullptr)
        return;

    for (auto* element : primitives.getElements())
        if (auto* primitive = dynamic_cast<GeometryPrimitive*> (element))
            if (primitive->type.getValue() == graphics::PrimitiveType::points && primitive->getNumIndices() != 0)
                out.insert (out.end(), primitive->getIndices(), primitive->getIndices() + primitive->getNumIndices());
}

//==============================================================================
void BufferArrayGeometry::computeBounds()
{
    if (! boundsDirty)
        return;

    boundingBox = Box3d();
    boundingSphere = BoundingSphere();

    std::vector<juce::uint32> counted;
    collectPointIndices (counted);

    const auto* p = positions.get();
    const auto numPositionElements = p != nullptr ? p->getNumElements() : 0;

    // Only vertices that have a position count (a restart marker in a points list has none).
    counted.erase (std::remove_if (counted.begin(), counted.end(),
                                   [numPositionElements] (juce::uint32 index) { return index >= numPositionElements; }),
                   counted.end());

    // If no point index is usable, all positions count. So a points primitive that holds nothing
    // but markers behaves like no points primitive.
    const bool everyVertex = counted.empty();
    const auto numCounted = everyVertex ? numPositionElements : (juce::uint64) counted.size();

    // A points primitive may name the real vertices of a mesh whose other vertices are auxiliary
    // (the extrapolated ends of polylines).
    auto countedPosition = [&] (juce::uint64 k)
    {
        return (*p)[everyVertex ? k : counted[(size_t) k]];
    };

    // Summed in double precision, because adding many floats would lose the small contributions
    // once the sum has grown large.
    glm::dvec3 sum (0.0);

    for (juce::uint64 k = 0; k < numCounted; ++k)
    {
        const auto position = countedPosition (k);
        boundingBox.addPoint (position);
        sum += glm::dvec3 (position);
    }

    // The box onto the unit cube. A flat or empty box gives infinite scales on its flat axes: the
    // shaders expect nothing else of it.
    // Written entry by entry: a product with the scale would spread a flat axis's infinity to the
    // other axes as 0 × infinity.
    const auto scale = 1.0f / (boundingBox.maximum - boundingBox.minimum);
    glm::mat4 toUnitCube (1.0f);

    for (int axis = 0; axis < 3; ++axis)
    {
        // For a box from 2 to 6 along x the scale is 0.25 and the offset -0.5, so x = 4 becomes
        // 0.5, the middle of the unit cube. Column 3 holds the translation, as glm stores matrices
        // by column.
        toUnitCube[axis][axis] = scale[axis];
        toUnitCube[3][axis] = -boundingBox.minimum[axis] * scale[axis];
    }

    positionToUvwMatrix.setMatrix (toUnitCube);

    if (numCounted != 0)
    {
        // The centre is the mean of the counted positions, not the middle of the box, so the
        // sphere encloses them but need not be the smallest one. For x = 0, 0, 3 the centre is 1
        // and the radius 2. Squared distances are compared and a single root is taken at the end.
        const auto centre = glm::vec3 (sum / (double) numCounted);
        float largest = 0.0f;

        for (juce::uint64 k = 0; k < numCounted; ++k)
        {
            const auto offset = countedPosition (k) - centre;
            largest = std::max (largest, glm::dot (offset, offset));
        }

        boundingSphere = BoundingSphere (centre, std::sqrt (largest));
    }

    boundsDirty = false;
}

void BufferArrayGeometry::computeSamplingTriangles()
{
    std::vector<juce::uint32> triangles;
    collectTriangleIndices (triangles);

    // A triangle that names no vertex (a restart marker in a plain list, an index past the
    // positions) has nothing to sample, and the shader would read outside the positions: it is left
    // out of the table.
    const auto* p = positions.get();
    const auto numPositionElements = p != nullptr ? p->getNumElements() : 0;
    size_t kept = 0;

    // The kept triples are moved to the front of the same vector. The write position cannot pass
    // the read position, so no triple is overwritten before it has been looked at.
    for (size_t t = 0; t + 3 <= triangles.size(); t += 3)
    {
        if (triangles[t] < numPositionElements && triangles[t + 1] < numPositionElements && triangles[t + 2] < numPositionElements)
        {
            std::copy_n (triangles.begin() + (std::ptrdiff_t) t, 3, triangles.begin() + (std::ptrdiff_t) kept);
            kept += 3;
        }
    }

    triangles.resize (kept);
    const auto numTrianglesFound = triangles.size() / 3;

    std::vector<double> weights (numTrianglesFound);
    double total = 0.0;

    for (size_t t = 0; t < numTrianglesFound; ++t)
    {
        const auto a = elementOr (p, triangles[3 * t], glm::vec3 (0.0f));
        const auto b = elementOr (p, triangles[3 * t + 1], glm::vec3 (0.0f));
        const auto c = elementOr (p, triangles[3 * t + 2], glm::vec3 (0.0f));
        // The length of the cross product is twice the triangle's area. The factor does not
        // matter, as only the ratio to the total is used.
        weights[t] = (double) glm::length (glm::cross (b - a, c - a));
        total += weights[t];
    }

    // The table has five slots per triangle and three vertex indices per slot. Picking a slot
    // evenly then picks a triangle roughly in proportion to its area, with no search at sampling
    // time. A finer table would follow small areas better and cost more memory.
    const auto numSlots = 5 * numTrianglesFound;
    samplingTriangles.setNumElements (3 * numSlots, false);

    if (samplingTriangles.getNumElements() == 3 * numSlots && numSlots != 0)
    {
        auto* slots = samplingTriangles.getElements();
        const auto slotWeight = total / (double) numSlots;
        size_t current = 0;
        double accumulated = 0.0;

        // Each slot holds the triangle the accumulated weight has reached: a triangle keeps as many
        // consecutive slots as its share of the total weight.
        for (size_t k = 0; k < numSlots; ++k)
        {
            // Rounding in the accumulated sum can push past the last triangle before the slots are
            // used up; the remaining slots then go to the last one.
            if (current >= numTrianglesFound)
                current = numTrianglesFound - 1;

            std::memcpy (slots + 3 * k, triangles.data() + 3 * current, 3 * sizeof (juce::uint32));
            accumulated += slotWeight;

            // Weights 3 and 1 give 10 slots of 0.4 each. After the eighth slot the sum is 3.2,
            // which exceeds 3, so 0.2 is carried over and the last two slots go to the second
            // triangle. The loop may step over several small triangles at once, which then get no
            // slot. If all areas are zero the sum stays 0 and the first triangle fills the table.
            while (current < numTrianglesFound && accumulated > weights[current])
                accumulated -= weights[current++];
        }
    }

    samplingTriangles.changed();
}

void BufferArrayGeometry::computeLineLengths()
{
    if (! lineLengthsDirty || ! hasProperty (GeometryProperty::lines))
        return;

    auto* primitive = getFirstLinePrimitive();

    if (primitive == nullptr)
        return;

    const auto count = (size_t) primitive->getNumIndices();
    cumulativeLineLengths.assign (count, 0.0);
    // The flag is cleared only once a line primitive has been found, so getMatrixAlongLines can
    // take a flag that is still set to mean that nothing was measured.
    lineLengthsDirty = false;
    linesLength = 0.0;

    if (count == 0)
        return;

    const auto* indices = primitive->getIndices();
    const auto* p = positions.get();

    // The point of each index position is the vertex of the first index at or after it that is not
    // a restart marker: found for every position in one backward pass.
    std::vector<glm::vec3> points (count);
    // Markers after the last vertex find nothing behind them and take this origin. It adds no
    // length, because a marker restarts the measurement at its own point.
    glm::vec3 next (0.0f);

    for (auto i = count; i-- > 0;)
    {
        if (indices[i] != bufferArrayRestartMarker)
            next = elementOr (p, indices[i], glm::vec3 (0.0f));

        points[i] = next;
    }

    auto previous = points[0];

    for (size_t i = 0; i < count; ++i)
    {
        const auto current = points[i];

        // No length is counted across a break.
        if (indices[i] == bufferArrayRestartMarker)
            previous = current;

        // For x = 0, 3, marker, 10, 14 the entries become 0, 3, 3, 3, 7: the marker takes the
        // point of the vertex after it, so the gap from 3 to 10 counts nothing. The entries never
        // decrease, which the search in getMatrixAlongLines depends on.
        linesLength += (double) glm::distance (previous, current);
        cumulativeLineLengths[i] = linesLength;
        previous = current;
    }
}

double BufferArrayGeometry::getLinesLength()
{
    computeLineLengths();
    // The stored length may stem from a line primitive that has since been removed, as the
    // measurement returns early without one; hence the separate test.
    return getFirstLinePrimitive() != nullptr ? linesLength : 0.0;
}

glm::mat4 BufferArrayGeometry::getMatrixAlongLines (double fraction)
{
    computeLineLengths();

    auto* primitive = getFirstLinePrimitive();

    if (primitive == nullptr || lineLengthsDirty)
        return glm::mat4 (1.0f);

    // Indices added since the lengths were measured have no entry.
    const auto n = std::min ((size_t) primitive->getNumIndices(), cumulativeLineLengths.size());

    if (n == 0)
        return glm::mat4 (1.0f);

    const auto* indices = primitive->getIndices();
    const auto& entries = cumulativeLineLengths;
    const auto c = n - 1;
    const auto target = fraction * linesLength;

    // The search starts where the entry would be if all segments were equally long, which is often
    // close. Clamping in double before the cast keeps a large fraction from overflowing the index.
    const auto firstGuess = (double) n * fraction;
    size_t i = firstGuess >= 1.0 ? (size_t) std::min ((double) c, firstGuess) : 0;

    if (c >= 1)
    {
        size_t lower = 0, upper = c, probe = i;

        for (;;)
        {
            // Looks for the pair of entries that encloses the target. With entries 0, 3, 3, 3, 7
            // and fraction 0.5 the target is 3.5 and the guess is 2; entry 3 is too small, so
            // lower becomes 2 and the next probe, 3, fits between 3 and 7. The factor below is
            // then 0.125, which gives 10.5 between x = 10 and 14.
            if (entries[probe] <= target && (probe == c || target <= entries[probe + 1]))
            {
                i = probe;
                break;
            }

            if (target < entries[probe])
                upper = probe;
            else
                lower = probe;

            if (upper - lower <= 1)
            {
                i = entries[upper] <= target ? upper : lower;
                break;
            }

            probe = (lower + upper) / 2;
        }
    }

    auto j = std::min (i + 1, c);
    const auto step = entries[j] - entries[i];
    // Between two equal entries (the end of the lines, a break, two vertices at one place) the point
    // is the first of the pair.
    const auto f = step != 0.0 ? (target - entries[i]) / step : 0.0;

    auto isMarker = [indices] (size_t k) { return indices[k] == bufferArrayRestartMarker; };

    // A marker has the same entry as its neighbours, so the factor is 0 whenever one is in the
    // pair. Moving both indices on therefore gives the start of the next unbroken run.
    while (j < n && (isMarker (i) || isMarker (j)))
    {
        ++i;
        ++j;
    }

    if (j >= n)
    {
        if (n < 2)
        {
            if (isMarker (0))
                return glm::mat4 (1.0f);

            // A single index has no partner, so both ends are that one vertex and the result is
            // its position.
            i = j = 0;
        }
        else
        {
            i = n - 2;
            j = n - 1;

            while (isMarker (i) || isMarker (j))
            {
                if (i == 0)
                    return glm::mat4 (1.0f);

                --i;
                --j;
            }
        }
    }

    const auto* p = positions.get();
    const auto from = glm::dvec3 (elementOr (p, indices[i], glm::vec3 (0.0f)));
    const auto to = glm::dvec3 (elementOr (p, indices[j], glm::vec3 (0.0f)));
    // The matrix is a pure translation and does not turn along the line. The blend is done in
    // double and rounded to float only at the end.
    return glm::translate (glm::mat4 (1.0f), glm::vec3 (from + f * (to - from)));
}

//==============================================================================
// Ray tests

CollisionData& BufferArrayGeometry::getCollisionData()
{
    if (collisionData == nullptr)
        collisionData = std::make_unique<CollisionData>();

    // Built on the first ray test after a change, since invalidate throws the data away. If
    // building did not succeed, the next call tries again, and the callers must ask isBuilt before
    // using the result.
    if (! collisionData->isBuilt())
        collisionData->build (*this);

    return *collisionData;
}

bool BufferArrayGeometry::rayHitTest (const FloatSegment3d& segment, glm::vec3& position)
{
    auto& collision = getCollisionData();
    return collision.isBuilt() && collision.castRay (segment, position);
}

bool BufferArrayGeometry::getRayHitSphere (BoundingSphere& sphere)
{
    auto& collision = getCollisionData();

    if (! collision.isBuilt())
        return false;

    sphere = collision.getHitSphere();
    return true;
}

//==============================================================================
// Tangent space

bool BufferArrayGeometry::computeTangentSpace (juce::String& error)
{
    // All the checks come before anything is created, so a mesh that fails one of them is left as
    // it was. Existing tangents or bitangents, even just one of the two, are not overwritten.
    if (tangents.get() != nullptr || bitangents.get() != nullptr)
    {
        error = "Geometry already have tangents / bitangents informations";
        return false;
    }

    if (positions.get() == nullptr || positions->getNumElements() == 0)
    {
        error = "Could not generate tangents / bitangents informations: no positions informations";
        return false;
    }

    if (texCoords.get() == nullptr || texCoords->getNumElements() == 0)
    {
        error = "Could not generate tangents / bitangents informations: no texcoords informations";
        return false;
    }

    if (vertexToPositionIndices.getNumElements() == 0 || numPositions == 0)
    {
        error = "Could not generate tangents / bitangents informations: no vertexToPositions informations";
        return false;
    }

    std::vector<juce::uint32> triangles;
    collectTriangleIndices (triangles);

    if (triangles.empty())
    {
        error = "Could not generate tangents and bitangents, no triangles primitives";
        return false;
    }

    const auto numMapped = vertexToPositionIndices.getNumElements();
    const auto numPositionElements = positions->getNumElements();
    const auto numTexCoords = texCoords->getNumElements();
    const auto* mapping = std::as_const (vertexToPositionIndices).getElements();
    const auto* points = std::as_const (*positions.get()).getElements();
    const auto* uvs = std::as_const (*texCoords.get()).getElements();

    // Only positions below the element count are ever accumulated, so the sums need no more room
    // than that, whatever number of positions the mapping claims.
    const auto numSums = (size_t) std::min (numPositions, numPositionElements);
    // The sums are kept per position and not per vertex: vertices that were split for different
    // normals or texture coordinates but lie at the same place share one tangent, which avoids a
    // visible seam between them.
    std::vector<glm::vec3> tangentSums (numSums, glm::vec3 (0.0f)), bitangentSums (numSums, glm::vec3 (0.0f));
    const auto numTriples = triangles.size() / 3;

    // Calls visit (i, q) for every triangle whose three vertices map to positions and have texture
    // coordinates, with i its vertex indices and q their positions; `mustExist` names the indices
    // that must also lie below the position element count.
    enum class MustExist { positions, vertices };

    const auto forEachMappedTriangle = [&] (MustExist mustExist, auto&& visit)
    {
        for (size_t t = 0; t < numTriples; ++t)
        {
            const juce::uint32 i[3] = { triangles[3 * t], triangles[3 * t + 1], triangles[3 * t + 2] };

            // This test has to come before the mapping is read with these indices. It also rejects
            // restart markers left in a plain triangle list.
            if (i[0] >= numMapped || i[1] >= numMapped || i[2] >= numMapped)
                continue;

            const juce::uint32 q[3] = { mapping[i[0]], mapping[i[1]], mapping[i[2]] };
            const auto* bounded = mustExist == MustExist::positions ? q : i;
            bool usable = true;

            for (int k = 0; k < 3; ++k)
                usable = usable && bounded[k] < numPositionElements && i[k] < numTexCoords && q[k] < numPositions;

            if (usable)
                visit (i, q);
        }
    };

    // The first pass reads the positions through the mapping, so the mapped indices must lie below
    // the element count. The second pass writes one result per vertex, and there the vertex
    // indices are the ones to check.
    forEachMappedTriangle (MustExist::positions, [&] (const juce::uint32 (&i)[3], const juce::uint32 (&q)[3])
    {
        const auto edge1 = points[q[1]] - points[q[0]];
        const auto edge2 = points[q[2]] - points[q[0]];
        const auto uv1 = uvs[i[1]] - uvs[i[0]];
        const auto uv2 = uvs[i[2]] - uvs[i[0]];
        const auto d = uv1.x * uv2.y - uv1.y * uv2.x;
        // Collinear texture coordinates (d = 0) give the unscaled differences; an undefined d
        // compares unequal and passes through.
        const auto r = d != 0.0f ? 1.0f / d : 1.0f;
        // Solves for the directions in which the texture coordinates grow. With edges (1, 0, 0)
        // and (0, 1, 0) and texture steps (2, 0) and (0, 2), d is 4 and r 0.25, so the tangent is
        // (0.5, 0, 0) and the bitangent (0, 0.5, 0): the move in space per unit of texture. The
        // results are summed without being normalised.
        const auto tangent = r * (uv2.y * edge1 - uv1.y * edge2);
        const auto bitangent = r * (uv1.x * edge2 - uv2.x * edge1);

        for (int k = 0; k < 3; ++k)
        {
            tangentSums[q[k]] += tangent;
            bitangentSums[q[k]] += bitangent;
        }
    });

    auto& tangentBuffer = getTangents();
    auto& bitangentBuffer = getBitangents();
    tangentBuffer.setNumElements (numPositionElements, false);
    bitangentBuffer.setNumElements (numPositionElements, false);
    // The pointers are taken after the resize, which may move the storage. The sizes are checked
    // next, before the first write, in case the memory was not granted.
    auto* tangentOut = tangentBuffer.getElements();
    auto* bitangentOut = bitangentBuffer.getElements();

    if (tangentBuffer.getNumElements() != numPositionElements || bitangentBuffer.getNumElements() != numPositionElements)
    {
        error = "Could not generate tangents / bitangents informations: out of memory";
        return false;
    }

    forEachMappedTriangle (MustExist::vertices, [&] (const juce::uint32 (&i)[3], const juce::uint32 (&q)[3])
    {
        for (int k = 0; k < 3; ++k)
        {
            // A position past the element count was never accumulated: its sums are zero.
            tangentOut[i[k]] = q[k] < numSums ? tangentSums[q[k]] : glm::vec3 (0.0f);
            bitangentOut[i[k]] = q[k] < numSums ? bitangentSums[q[k]] : glm::vec3 (0.0f);
        }
    });

    // The change is signalled once per buffer after all values are in place, as writing through
    // the raw pointers does not announce itself.
    tangentBuffer.changed();
    bitangentBuffer.changed();
    return true;
}

//==============================================================================
OwnedBufferArrayGeometry::OwnedBufferArrayGeometry() = default;
OwnedBufferArrayGeometry::~OwnedBufferArrayGeometry() = default;

PALVO_DEFINE_STATIC_CLASS (BufferArrayGeometry)
PALVO_DEFINE_STATIC_CLASS (OwnedBufferArrayGeometry)

namespace
{
    // Marks the five variables below as internal. They are filled by this code from the vertices
    // and primitives, or reached through its typed getters.
    const std::vector<std::pair<juce::String, juce::String>> bufferArrayInternalVariable { { "internal", "true" } };
}

BufferArrayGeometryClass::BufferArrayGeometryClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (BufferArrayGeometry),
                     { "Geometry", true, {},
                       { ZEK_VARIABLE (BufferArrayGeometry, positions, "OwnedPointer(Vector3Buffer)", true, bufferArrayInternalVariable),
                         ZEK_VARIABLE (BufferArrayGeometry, texCoords, "OwnedPointer(Vector2Buffer)", true, bufferArrayInternalVariable),
                         ZEK_VARIABLE (BufferArrayGeometry, samplingTriangles, "UInt32Buffer", true, bufferArrayInternalVariable),
                         ZEK_VARIABLE (BufferArrayGeometry, vertexToPositionIndices, "UInt32Buffer", true, bufferArrayInternalVariable),
                         ZEK_VARIABLE (BufferArrayGeometry, positionToUvwMatrix, "Matrix4d", true, bufferArrayInternalVariable) } })
{
}

// The concrete class registers the buffer array and the primitives, the two variables from which
// settleFromBufferArray restores the typed attributes and the vertex count after loading.
OwnedBufferArrayGeometryClass::OwnedBufferArrayGeometryClass()
    : CppClassOf ({ "BufferArrayGeometry", false, {},
                    { ZEK_VARIABLE (OwnedBufferArrayGeometry, bufferArray, "BufferArray", false),
                      ZEK_VARIABLE (OwnedBufferArrayGeometry, primitives, "OwnedVector(GeometryPrimitive)", false) } })
{
}

} // namespace palvo
