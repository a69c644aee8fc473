/*
 * Holds a primitive type with its index list, and turns strips, loops and fans into plain lines or
 * triangles. getNumElements counts the resulting elements and getBasicIndices writes their
 * indices; for the joined types both walk the list through forEachPrimitiveRun, which splits it at
 * restart markers. getGeometryType stands apart and only maps a primitive type to the kind of
 * geometry it draws.
 */
#include "PalvoSDK/Graphics/Geometry/GeometryPrimitive.h"

#include "Graphics/Type/GeometryType.h"
#include "PalvoSDK/StaticClass.h"

#include <cstring>

namespace palvo
{

GeometryPrimitive::GeometryPrimitive()
{
    type.setParent (this);
    indexBuffer.setParent (this);
}

GeometryPrimitive::GeometryPrimitive (juce::int64 primitiveType, const std::vector<juce::uint32>& indices)
    : GeometryPrimitive()
{
    type.setValue (primitiveType, zek::Notify::no);

    // The buffer is compared and copied in bytes: 3 indices make 12.
    const auto byteSize = (juce::uint64) indices.size() * sizeof (juce::uint32);

    // Only a list whose contents differ counts as a change.
    if (indexBuffer.getSize() != byteSize
         || (byteSize != 0 && std::memcmp (indexBuffer.getElements(), indices.data(), (size_t) byteSize) != 0))
    {
        indexBuffer.setNumElements (indices.size(), false);

        // The copy is made only if the buffer really took the new size, so it cannot write past
        // its storage.
        if (indexBuffer.getNumElements() == indices.size() && ! indices.empty())
            std::memcpy (indexBuffer.getElements(), indices.data(), (size_t) byteSize);

        // memcpy writes straight into the storage, so the change is announced by hand, once the
        // contents are in place.
        indexBuffer.changed();
    }
}

GeometryPrimitive::~GeometryPrimitive() = default;

namespace
{
    /** Calls run (first, end, closedByMarker) for each run of indices between restart markers, empty
        runs included: [first, end) are its positions, closedByMarker tells whether a marker ends it. */
    template <class RunFunction>
    void forEachPrimitiveRun (const juce::uint32* indices, juce::uint64 count, RunFunction&& run)
    {
        // With M as the marker, the list 0 1 2 M 3 4 gives run (0, 3, true) and then run (4, 6,
        // false).
        juce::uint64 start = 0;

        for (juce::uint64 i = 0; i < count; ++i)
        {
            if (indices[i] == GeometryPrimitive::restartMarker)
            {
                run (start, i, true);
                start = i + 1;
            }
        }

        // The last run is reported even when it is empty, as after a trailing marker. With count 0
        // this is the only call, and indices is not read.
        run (start, count, false);
    }
}

juce::uint64 GeometryPrimitive::getNumElements() const
{
    const auto count = getNumIndices();
    const auto* indices = getIndices();
    juce::uint64 result = 0;

    switch (type.getValue())
    {
        case graphics::PrimitiveType::points:       return count;
        // Integer division drops an incomplete last element: 7 indices make 3 lines or 2
        // triangles.
        case graphics::PrimitiveType::lines:        return count / 2;
        case graphics::PrimitiveType::triangles:    return count / 3;

        case graphics::PrimitiveType::lineStrip:
        case graphics::PrimitiveType::lineLoop:
        {
            const bool loop = type.getValue() == graphics::PrimitiveType::lineLoop;

            forEachPrimitiveRun (indices, count, [&] (juce::uint64 first, juce::uint64 end, bool closedByMarker)
            {
                // The positions are unsigned, so an empty run has to be kept out of the
                // subtraction, which would wrap round. A run of 4 indices gives 3 segments.
                if (end > first)
                    result += end - first - 1;

                // A restart marker closes the loop of the run before it.
                if (loop && closedByMarker)
                    ++result;
            });

            return result;
        }

        case graphics::PrimitiveType::triangleStrip:
        case graphics::PrimitiveType::triangleFan:
            forEachPrimitiveRun (indices, count, [&] (juce::uint64 first, juce::uint64 end, bool)
            {
                // A run of 5 indices gives 3 triangles; one with fewer than 3 gives none, and the
                // test also keeps the unsigned subtraction from wrapping.
                if (end - first > 2)
                    result += end - first - 2;
            });

            return result;

        // The adjacency types have no case here or in getBasicIndices, so they count 0 elements
        // and expand to no indices.
        default:
            return 0;
    }
}

// Replaces whatever out held, so a caller can use one vector for several primitives.
void GeometryPrimitive::getBasicIndices (std::vector<juce::uint32>& out) const
{
    out.clear();

    const auto count = getNumIndices();
    const auto* indices = getIndices();
    const auto primitiveType = type.getValue();

    switch (primitiveType)
    {
        case graphics::PrimitiveType::points:
        case graphics::PrimitiveType::lines:
        case graphics::PrimitiveType::triangles:
            // These types are already in basic form and are copied index for index, without
            // looking for runs.
            if (count != 0)
                out.assign (indices, indices + count);
            return;

        case graphics::PrimitiveType::lineStrip:
        case graphics::PrimitiveType::lineLoop:
        {
            // Each segment takes two indices, so this one reservation covers the pushes below.
            out.reserve ((size_t) (2 * getNumElements()));
            const bool loop = primitiveType == graphics::PrimitiveType::lineLoop;

            forEachPrimitiveRun (indices, count, [&] (juce::uint64 first, juce::uint64 end, bool closedByMarker)
            {
                // Each index is paired with the one before it: 0 1 2 becomes 0 1, 1 2. A run of
                // one index makes no pair here.
                for (auto i = first + 1; i < end; ++i)
                {
                    out.push_back (indices[i - 1]);
                    out.push_back (indices[i]);
                }

                // Only a run that a marker follows is closed; an empty run closes on nothing.
                if (loop && closedByMarker && end > first)
                {
                    // For the loop 0 1 2 followed by a marker, this adds 2 0 after 0 1, 1 2.
                    out.push_back (indices[end - 1]);
                    out.push_back (indices[first]);
                }
            });
            return;
        }

        case graphics::PrimitiveType::triangleStrip:
        case graphics::PrimitiveType::triangleFan:
        {
            out.reserve ((size_t) (3 * getNumElements()));
            const bool fan = primitiveType == graphics::PrimitiveType::triangleFan;

            forEachPrimitiveRun (indices, count, [&] (juce::uint64 first, juce::uint64 end, bool)
            {
                // Starting at the third index leaves out runs too short for a triangle. From 0 1 2
                // 3 a strip gives 0 1 2, 1 2 3, and a fan gives 0 1 2, 0 2 3.
                for (auto i = first + 2; i < end; ++i)
                {
                    // The strip's winding is not alternated.
                    out.push_back (fan ? indices[first] : indices[i - 2]);
                    out.push_back (indices[i - 1]);
                    out.push_back (indices[i]);
                }
            });
            return;
        }

        default:
            return;
    }
}

// Joined types fall together with their plain form, so a lineLoop maps to lines and a triangleFan
// to triangles, while adjacency types keep kinds of their own. Any value without a case, points
// among them, maps to points.
juce::int64 getGeometryType (juce::int64 primitiveType) noexcept
{
    switch (primitiveType)
    {
        case graphics::PrimitiveType::lines:
        case graphics::PrimitiveType::lineLoop:
        case graphics::PrimitiveType::lineStrip:                return graphics::GeometryType::lines;
        case graphics::PrimitiveType::linesAdjacency:
        case graphics::PrimitiveType::lineStripAdjacency:       return graphics::GeometryType::linesAdjacency;
        case graphics::PrimitiveType::triangles:
        case graphics::PrimitiveType::triangleStrip:
        case graphics::PrimitiveType::triangleFan:              return graphics::GeometryType::triangles;
        case graphics::PrimitiveType::trianglesAdjacency:
        case graphics::PrimitiveType::triangleStripAdjacency:   return graphics::GeometryType::trianglesAdjacency;
        default:                                                return graphics::GeometryType::points;
    }
}

PALVO_DEFINE_STATIC_CLASS (GeometryPrimitive)

GeometryPrimitiveClass::GeometryPrimitiveClass()
    : CppClassOf ({ "NameableObject", false, {},
                    { ZEK_VARIABLE (GeometryPrimitive, type, "PrimitiveType", false),
                      ZEK_VARIABLE (GeometryPrimitive, indexBuffer, "UInt32Buffer", false) } })
{
}

} // namespace palvo
