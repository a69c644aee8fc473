// Loads arbitrary State text (a saved document, a peer's message) into the parametric plane and
// sphere, then uses them as the renderer and the scene would: generates their meshes, counts them,
// builds the sampling table, asks their bounds and tests a ray. The first byte of the input picks the
// class; the rest is the State text. Whatever the text says, a loaded precision stays within its
// minimum and the largest grid, and every index a primitive or the sampling table holds names a
// vertex of the mesh.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"
#include "PalvoSDK/Graphics/Geometry/PlaneGeometry.h"
#include "PalvoSDK/Graphics/Geometry/SphereGeometry.h"

#include <cmath>
#include <cstdlib>

namespace
{
    const char* const classNames[] = { "PlaneGeometry", "SphereGeometry" };

    /** Meshes larger than this are checked for their precision only: generating the largest grid on
        every input would make the run crawl without reaching more code. */
    constexpr juce::int64 largestGeneratedGrid = 1 << 16;

    void checkPrecision (const palvo::Precision2d& precision, juce::int32 minimum, juce::int64 extraColumns, juce::int64 extraRows)
    {
        const juce::int64 x = precision.x.getValue(), y = precision.y.getValue();

        if (x < minimum || y < minimum || (x + extraColumns) * (y + extraRows) > palvo::ParametricGeometry::maxGridVertices)
            std::abort();
    }

    void checkIndex (juce::uint32 index, juce::uint32 numVertices)
    {
        if (index != palvo::GeometryPrimitive::restartMarker && index >= numVertices)
            std::abort();
    }

    void useMesh (palvo::ParametricGeometry& geometry)
    {
        juce::ignoreUnused (geometry.getNumPoints(), geometry.getNumLines(), geometry.getNumTriangles(),
                            geometry.hasProperty (palvo::GeometryProperty::linesAdjacency));
        const auto numVertices = geometry.getNumVertices();

        for (auto* attribute : { geometry.positions.get(), geometry.normals.get(), geometry.tangents.get(), geometry.bitangents.get() })
            if (attribute == nullptr || attribute->getNumElements() != numVertices)
                std::abort();

        for (auto* element : geometry.primitives.getElements())
        {
            auto& primitive = *static_cast<palvo::GeometryPrimitive*> (element);

            for (juce::uint64 i = 0; i < primitive.getNumIndices(); ++i)
                checkIndex (primitive.getIndices()[i], numVertices);
        }

        geometry.updateSamplingData (nullptr);

        for (juce::uint64 i = 0; i < geometry.samplingTriangles.getNumElements(); ++i)
            checkIndex (geometry.samplingTriangles[i], numVertices);

        juce::ignoreUnused (geometry.BufferArrayGeometry::getBoundingBox(), geometry.getMatrixAlongLines (0.5), geometry.getLinesLength());
    }

    void use (zek::Object& object)
    {
        palvo::ParametricGeometry* geometry = nullptr;
        juce::int64 grid = 0;

        if (auto* plane = dynamic_cast<palvo::PlaneGeometry*> (&object))
        {
            checkPrecision (plane->precision, palvo::PlaneGeometry::minimumPrecision, 1, 1);
            grid = (juce::int64) (plane->precision.x.getValue() + 1) * (plane->precision.y.getValue() + 1);
            geometry = plane;
        }
        else if (auto* sphere = dynamic_cast<palvo::SphereGeometry*> (&object))
        {
            checkPrecision (sphere->precision, palvo::SphereGeometry::minimumPrecision, 1, 0);
            grid = (juce::int64) (sphere->precision.x.getValue() + 1) * sphere->precision.y.getValue();
            geometry = sphere;
        }
        else
        {
            std::abort();
        }

        if (grid <= largestGeneratedGrid)
            useMesh (*geometry);

        // A hit always gives a point on the surface's side of things: finite.
        glm::vec3 position (0.0f);

        if (geometry->rayHitTest (palvo::FloatSegment3d ({ 0.3f, 2.0f, 0.1f }, { -0.2f, -1.0f, 0.05f }), position)
            && ! (std::isfinite (position.x) && std::isfinite (position.y) && std::isfinite (position.z)))
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();
    return palvo::fuzz::loadListedObject (data, size, classNames, false, palvo::fuzz::LoadedObjectUse::andItsCopy, use);
}
