#pragma once

#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"

#include <glm/glm.hpp>

namespace palvo
{

class Element;

//==============================================================================
/** A geometry generator that owns its mesh (one imported from a 3D scene file, or the helper mesh
    of a class): `geometry` ("OwnedBufferArrayGeometry", empty at construction), saved with the
    document. Its counts are read from that mesh. Offered as "Imported Mesh", never made
    interactively. Rendering thread. */
class OwnedGeometryGenerator : public GeometryGenerator
{
public:
    OwnedGeometryGenerator();
    ~OwnedGeometryGenerator() override;

    OwnedBufferArrayGeometry geometry;

    /** The mesh itself. */
    Geometry* generate (GraphicsRenderer&) override { return &geometry; }

    /** The vertices of the mesh. */
    juce::int64 getVertexCount() const noexcept     { return (juce::int64) geometry.getNumVertices(); }
    /** The triangles of the mesh's triangle primitives. */
    juce::int64 getTriangleCount()                  { return geometry.getNumTriangles(); }

    /** The most vertices a loaded mesh may have. */
    static constexpr juce::uint64 maximumVertices = 16u * 1024u * 1024u;

    /** "vertexCount" and "triangleCount", which older documents stored, are read and left: the
        counts come from the mesh. A stored `geometry` of more than maximumVertices vertices, or with
        a primitive naming a vertex past its count, is refused: the mesh is left empty and the error
        names the generator. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;
};

/**
    Appends to target the meshes of an element's layer tree: for a geometry layer whose generator owns
    a mesh, that mesh transformed by N; for a 3D group, what each of its layers (active or not, in
    order) gives under N. N is matrix when matrixAsIs is set, else matrix × the element's placement
    matrix (the identity without placement). Parametric generators and other elements give nothing.
    Groups deeper than 64 levels are left out.
*/
void collectLayerMeshes (Element& element, BufferArrayGeometry& target, bool matrixAsIs, const glm::mat4& matrix);

/** The meta-class "OwnedGeometryGenerator" ("Imported Mesh", not creatable interactively): base
    "GeometryGenerator"; geometry (OwnedBufferArrayGeometry). */
class OwnedGeometryGeneratorClass : public zek::CppClassOf<OwnedGeometryGenerator, OwnedGeometryGeneratorClass>
{ public: OwnedGeometryGeneratorClass(); };

} // namespace palvo
