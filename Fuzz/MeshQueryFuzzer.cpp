// Builds a mesh from arbitrary bytes, as a document or a peer may describe one (positions and
// texture coordinates of any bits, infinities and NaNs included, buffers of different lengths,
// primitives of every type with indices anywhere, restart markers among them, a vertex-to-position
// mapping and a number of positions of any size), then generates its tangents and casts rays of any
// bits through its collision world. Nothing may read past a buffer, allocate by a count the bytes
// claim, or crash in Bullet; tangents, when made, cover every position, and a hit point is finite.
//
// Seeds are in Corpus/MeshQueryFuzzer (random inputs: the layout is the provider's, not a format).

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
    float anyFloat (FuzzedDataProvider& input)
    {
        // Most values small and plain, so that rays meet triangles; some of any bits.
        if (input.ConsumeBool())
            return (float) input.ConsumeIntegralInRange<int> (-8, 8) * 0.25f;

        const auto bits = input.ConsumeIntegral<juce::uint32>();
        float value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }

    glm::vec3 anyPoint (FuzzedDataProvider& input)
    {
        const auto x = anyFloat (input);
        const auto y = anyFloat (input);
        return { x, y, anyFloat (input) };
    }

    juce::uint32 anyIndex (FuzzedDataProvider& input, juce::uint32 numVertices)
    {
        switch (input.ConsumeIntegralInRange<int> (0, 7))
        {
            case 0:  return 0xffffffffu;
            case 1:  return input.ConsumeIntegral<juce::uint32>();
            default: return input.ConsumeIntegralInRange<juce::uint32> (0, numVertices + 1);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();

    if (size > 1 << 16)
        return 0;

    FuzzedDataProvider input (data, size);
    palvo::OwnedBufferArrayGeometry mesh;

    const auto numVertices = input.ConsumeIntegralInRange<juce::uint32> (0, 256);
    for (juce::uint32 v = 0; v < numVertices; ++v)
        mesh.getPositions().append (anyPoint (input));

    const auto numTexCoords = input.ConsumeIntegralInRange<juce::uint32> (0, 256);
    for (juce::uint32 v = 0; v < numTexCoords; ++v)
    {
        const auto u = anyFloat (input);
        mesh.getTexCoords().append ({ u, anyFloat (input) });
    }

    mesh.numVertices = numVertices;

    const auto numPrimitives = input.ConsumeIntegralInRange<int> (0, 6);
    for (int p = 0; p < numPrimitives; ++p)
    {
        mesh.addPrimitive ("Fuzzed", input.ConsumeIntegralInRange<juce::int64> (0, 10), 0);
        const auto numIndices = input.ConsumeIntegralInRange<int> (0, 512);

        for (int i = 0; i < numIndices; ++i)
            mesh.addIndex (anyIndex (input, numVertices));
    }

    std::vector<juce::uint32> mapping (input.ConsumeIntegralInRange<size_t> (0, 300));
    for (auto& q : mapping)
        q = anyIndex (input, numVertices);

    const auto numPositions = input.ConsumeBool() ? input.ConsumeIntegral<juce::uint64>()
                                                  : input.ConsumeIntegralInRange<juce::uint64> (0, numVertices + 2);
    mesh.setVertexToPositionIndices (mapping, numPositions);

    if (input.ConsumeIntegralInRange<int> (0, 15) == 0)
        mesh.getBitangents();

    juce::String error;
    const auto hadTangents = mesh.tangents.get() != nullptr || mesh.bitangents.get() != nullptr;

    if (mesh.computeTangentSpace (error))
    {
        if (hadTangents || mesh.tangents->getNumElements() != mesh.positions->getNumElements()
             || mesh.bitangents->getNumElements() != mesh.positions->getNumElements())
            std::abort();
    }
    else if (error.isEmpty())
    {
        std::abort();
    }

    const auto numRays = input.ConsumeIntegralInRange<int> (0, 8);
    for (int r = 0; r < numRays; ++r)
    {
        const auto start = anyPoint (input);
        const palvo::FloatSegment3d segment (start, anyPoint (input));
        glm::vec3 position;

        if (mesh.rayHitTest (segment, position)
             && ! (std::isfinite (position.x) && std::isfinite (position.y) && std::isfinite (position.z)))
            std::abort();
    }

    return 0;
}
