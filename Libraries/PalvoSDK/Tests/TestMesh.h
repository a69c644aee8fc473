#pragma once

// A mesh of a given size for the tests that count what a scene holds: vertices along the x axis and
// one triangle strip over them.

#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"

#include <algorithm>

namespace palvo::test
{

/** Appends numVertices vertices and a strip of numTriangles triangles (its indices cycle through
    the vertices; none without vertices) to mesh. */
inline void addTestMesh (BufferArrayGeometry& mesh, juce::uint32 numVertices, juce::uint32 numTriangles)
{
    const auto first = mesh.getNumVertices();
    mesh.reserveVertices (first + numVertices, true, true, true);

    for (juce::uint32 i = 0; i < numVertices; ++i)
        mesh.addVertex ({ (float) i, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f }, {});

    if (numVertices == 0 || numTriangles == 0)
        return;

    const auto numIndices = (juce::uint64) numTriangles + 2;
    mesh.addPrimitive ("Strip", graphics::PrimitiveType::triangleStrip, numIndices);

    for (juce::uint64 i = 0; i < numIndices; ++i)
        mesh.addIndex (first + (juce::uint32) (i % numVertices));
}

} // namespace palvo::test
