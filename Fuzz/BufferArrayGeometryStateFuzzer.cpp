// Loads arbitrary bytes, read as a binary State (a saved document, a peer's message), into a mesh
// (an owned buffer-array geometry), then uses it as the renderer and the scene would: counts, basic
// indices, draws through a renderer that checks every index it is given, bounds, the sampling table,
// positions along the lines, a plain copy, a copy through a matrix and polylines built on it. The counts in
// the State are the sender's word: whatever it says, every index a draw or a table hands out names a
// vertex that arrived, and every attribute holds an element for every vertex. Loaded as the mesh of an
// imported-mesh generator, a State whose mesh a draw could not use whole is refused and leaves it empty.
//
// Seeds are in Corpus/BufferArrayGeometryStateFuzzer. To write them again:
//
//     ZEK_FUZZ_WRITE_SEEDS=Fuzz/Corpus/BufferArrayGeometryStateFuzzer build/sanitize/Fuzz/BufferArrayGeometryStateFuzzer
//
// (the fuzzer writes the files and exits without fuzzing).

#include "SdkFuzzSupport.h"

#include "Graphics/Type/GeometryType.h"
#include "Graphics/Type/PrimitiveType.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"
#include "PalvoSDK/Layer/OwnedGeometryGenerator.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <cstdlib>

namespace
{
    /** Aborts on any draw that names a vertex the mesh does not have. */
    class BufferArrayFuzzRenderer : public palvo::DummyGraphicsRenderer
    {
    public:
        explicit BufferArrayFuzzRenderer (juce::uint64 vertices) : numVertices (vertices) {}

        void drawArrays (palvo::Geometry*, zek::BufferArray&, juce::int64, int first, int count, int) override
        {
            if (first < 0 || count < 0 || (juce::uint64) first + (juce::uint64) count > numVertices)
                std::abort();
        }

        void drawElements (palvo::Geometry*, zek::BufferArray&, juce::int64, zek::Buffer& indices, int) override
        {
            auto* list = dynamic_cast<zek::UInt32Buffer*> (&indices);

            if (list == nullptr)
                std::abort();

            for (juce::uint64 i = 0; i < list->getNumElements(); ++i)
                if ((*list)[i] != palvo::GeometryPrimitive::restartMarker && (*list)[i] >= numVertices)
                    std::abort();
        }

        juce::uint64 numVertices;
    };

    void checkAttributesCoverTheVertices (palvo::BufferArrayGeometry& mesh)
    {
        const auto count = (juce::uint64) mesh.getNumVertices();

        if (count != (mesh.positions.get() != nullptr ? mesh.positions->getNumElements() : 0))
            std::abort();

        for (zek::ResizableBuffer* attribute : { (zek::ResizableBuffer*) mesh.normals.get(), (zek::ResizableBuffer*) mesh.texCoords.get(),
                                                 (zek::ResizableBuffer*) mesh.tangents.get(), (zek::ResizableBuffer*) mesh.bitangents.get(),
                                                 (zek::ResizableBuffer*) mesh.colors.get() })
            if (attribute != nullptr && attribute->getNumElements() < count)
                std::abort();
    }

    void useMesh (palvo::BufferArrayGeometry& mesh)
    {
        checkAttributesCoverTheVertices (mesh);
        const auto count = (juce::uint64) mesh.getNumVertices();

        BufferArrayFuzzRenderer renderer (count);

        for (juce::int64 type = graphics::GeometryType::points; type <= graphics::GeometryType::volume; ++type)
            mesh.draw (renderer, type, 1);

        juce::ignoreUnused (mesh.getNumPoints(), mesh.getNumLines(), mesh.getNumTriangles(),
                            mesh.getBoundingBox(), mesh.getBoundingSphere());

        for (int property = 0; property < palvo::GeometryProperty::numProperties; ++property)
            juce::ignoreUnused (mesh.hasProperty (property));

        std::vector<juce::uint32> indices;

        for (int i = 0; i < mesh.primitives.getNumElements(); ++i)
            if (auto* primitive = mesh.primitives.getTypedElement (i))
                primitive->getBasicIndices (indices);

        mesh.samplingTrianglesDirty = true;
        mesh.updateSamplingData (nullptr);

        for (juce::uint64 i = 0; i < mesh.samplingTriangles.getNumElements(); ++i)
            if (mesh.samplingTriangles[i] >= count)
                std::abort();

        for (auto x : { -1.0, 0.0, 0.3, 0.5, 1.0, 2.0, std::numeric_limits<double>::quiet_NaN() })
            juce::ignoreUnused (mesh.getMatrixAlongLines (x));

        juce::ignoreUnused (mesh.getLinesLength());
    }

    void writeSeeds (const char* path)
    {
        using namespace palvo;
        const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (path);
        folder.createDirectory();

        OwnedBufferArrayGeometry quad;
        for (auto& p : { glm::vec3 (0, 0, 0), glm::vec3 (1, 0, 0), glm::vec3 (1, 1, 0), glm::vec3 (0, 1, 0) })
            quad.addVertex (p, { 0, 0, 1 }, { p.x, p.y });
        quad.addPrimitive ("Quad", graphics::PrimitiveType::triangleFan, 4);
        for (auto i : { 0u, 1u, 2u, 3u })
            quad.addIndex (i);
        zek::fuzz::writeBinaryStateSeed (folder, "quad-fan.bin", quad);

        OwnedBufferArrayGeometry polyline;
        for (int i = 0; i < 5; ++i)
            polyline.addVertex ({ (float) i, (float) (i * i), 0 }, {}, {}, {}, {}, { 1, 0, 0, 1 });
        polyline.addPrimitive ("Points", graphics::PrimitiveType::points, 0);
        for (auto i : { 0u, 1u, 2u, 3u, 4u })
            polyline.addIndex (i);
        polyline.beginPolyline ("Path", 5);
        for (auto i : { 0u, 1u, 2u })
            polyline.addIndex (i);
        polyline.nextPolylineRun();
        for (auto i : { 3u, 4u })
            polyline.addIndex (i);
        polyline.endPolyline();
        zek::fuzz::writeBinaryStateSeed (folder, "polyline-two-runs.bin", polyline);

        OwnedBufferArrayGeometry past;
        for (int i = 0; i < 3; ++i)
            past.addVertex ({ (float) i, 0, 0 }, {}, {});
        past.addPrimitive ("Past", graphics::PrimitiveType::triangleStrip, 0);
        for (auto i : { 0u, 1u, 2u, 7u })
            past.addIndex (i);
        zek::fuzz::writeBinaryStateSeed (folder, "error-index-past-the-vertices.bin", past);

        std::exit (0);
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();

    if (const char* path = std::getenv ("ZEK_FUZZ_WRITE_SEEDS"))
        writeSeeds (path);

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();

    auto state = zek::fuzz::inputAsBinaryState (data, size);

    if (state == nullptr)
        return 0;

    zek::ToStringExecutionContext context;
    palvo::OwnedBufferArrayGeometry mesh;
    zek::loadObjectFromState (mesh, context, state, false);
    useMesh (mesh);

    // A copy of the loaded mesh keeps the same promises, and holds buffers of its own.
    palvo::OwnedBufferArrayGeometry duplicate;
    mesh.copyTo (duplicate);

    // (A buffer whose class and compiled type differ may copy into another shape: then only the
    // promises of useMesh hold.)
    if ((mesh.positions.get() != nullptr && duplicate.getNumVertices() != mesh.getNumVertices())
         || (duplicate.positions.get() != nullptr && duplicate.positions.get() == mesh.positions.get()))
        std::abort();

    useMesh (duplicate);

    // A copy through a projective matrix, with polylines over its first vertices, keeps the same promises.
    palvo::OwnedBufferArrayGeometry copy;
    auto matrix = glm::rotate (glm::mat4 (1.0f), 0.5f, glm::vec3 (0, 1, 0));
    matrix[0][3] = 0.25f;
    copy.appendTransformed (mesh, matrix);

    if (copy.getNumVertices() != mesh.getNumVertices())
        std::abort();

    const auto runLength = juce::jmin<juce::uint32> (copy.getNumVertices(), 6);
    copy.beginPolyline ("Open", runLength);

    for (juce::uint32 i = 0; i < runLength; ++i)
        copy.addIndex (i);

    copy.nextPolylineRun();
    copy.endPolyline();
    copy.beginPolyline ("Closed", runLength + 1);

    for (juce::uint32 i = 0; i < runLength; ++i)
        copy.addIndex (i);

    if (runLength != 0)
        copy.addIndex (0);

    copy.endClosedPolyline();
    useMesh (copy);

    juce::ignoreUnused (zek::Object::exportState (mesh, true, false), mesh.toString());

    // The same State as the mesh of an imported-mesh generator: kept only when every primitive names
    // a vertex it has and the vertices are within bounds, else refused whole (left empty).
    palvo::OwnedGeometryGenerator generator;
    auto generatorState = zek::Object::exportState (generator, false, true);
    const auto geometryIndex = generatorState != nullptr ? generatorState->indexOfVariable ("geometry") : -1;

    if (geometryIndex >= 0)
    {
        const auto stored = state->findVariableValue ("primitives");
        const bool meshDroppedSome = mesh.primitives.getNumElements() < (stored != nullptr ? stored->getNumVariables() : 0);
        generatorState->setVariableValue (geometryIndex, state);
        zek::loadObjectFromState (generator, context, generatorState, false);

        if ((juce::uint64) generator.getVertexCount() > palvo::OwnedGeometryGenerator::maximumVertices
             || (meshDroppedSome && (generator.getVertexCount() != 0 || generator.geometry.primitives.getNumElements() != 0)))
            std::abort();

        useMesh (generator.geometry);
    }

    return 0;
}
