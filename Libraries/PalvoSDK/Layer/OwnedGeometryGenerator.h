#pragma once

#include "PalvoSDK/Element/Element.h"
#include "Zek/Atomic/Integer.h"

#include <glm/glm.hpp>
#include <memory>

namespace palvo
{

class BufferArrayGeometry;
class Layer;
class OwnedBufferArrayGeometry;

//==============================================================================
/** A geometry generator that owns its geometry (a mesh read from a 3D scene file, or the helper
    mesh of a class). It tells the size of that geometry: `vertexCount` and `triangleCount`
    (read-only, set by whoever fills it). Rendering thread. */
class OwnedGeometryGenerator : public Element
{
public:
    OwnedGeometryGenerator();
    ~OwnedGeometryGenerator() override;

    /** The mesh the generator owns, empty at construction; never null. */
    OwnedBufferArrayGeometry* getGeometry() const noexcept      { return geometry.get(); }

    zek::PositiveInteger vertexCount;
    zek::PositiveInteger triangleCount;

    static zek::Class* getStaticClass() noexcept;

private:
    std::unique_ptr<OwnedBufferArrayGeometry> geometry;
};

/**
    Appends to target the meshes of a 3D layer and of the layers below it: the geometry of every
    geometry layer whose generator owns one, transformed by matrix when useMatrix is set (else as it
    stands). Groups deeper than 64 levels are left out.
*/
void appendLayerGeometry (Layer& layer, BufferArrayGeometry& target, bool useMatrix, const glm::mat4& matrix);

/** The meta-class "OwnedGeometryGenerator": base "Element"; vertexCount and triangleCount
    (PositiveInteger, read-only). */
class OwnedGeometryGeneratorClass : public zek::CppClassOf<OwnedGeometryGenerator, OwnedGeometryGeneratorClass>
{ public: OwnedGeometryGeneratorClass(); };

} // namespace palvo
