/*
 * Loads and checks a mesh that is stored inside its generator, and gathers such meshes from a
 * layer tree into one target. Loading lets the base class fill the mesh first and then compares
 * the result with what was stored, emptying the mesh if it fails. Gathering walks groups
 * recursively, multiplying placement matrices on the way down, and appends each owned mesh with
 * its accumulated matrix.
 */
#include "PalvoSDK/Layer/OwnedGeometryGenerator.h"

#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

namespace palvo
{

OwnedGeometryGenerator::OwnedGeometryGenerator()
{
    geometry.setParent (this);
}

OwnedGeometryGenerator::~OwnedGeometryGenerator() = default;

bool OwnedGeometryGenerator::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Returning true marks these names as handled, so they do not reach the base class.
    if (name == "vertexCount" || name == "triangleCount")
        return true;

    if (name != "geometry")
        return GeometryGenerator::loadVariable (importer, name);

    // The mesh drops on its own a primitive that names a missing vertex: fewer primitives than the
    // State holds mean the mesh is not the one stored.
    int storedPrimitives = 0;

    // A state without stored primitives leaves the count at 0, and the comparison below then
    // cannot fail.
    if (const auto stored = importer.findVariableValue ("primitives"); stored != nullptr)
        storedPrimitives = stored->getNumVariables();

    const auto loaded = GeometryGenerator::loadVariable (importer, name);
    const auto numPositions = (juce::uint64) geometry.getNumVertices();
    juce::String problem;

    // The limit is 16,777,216 vertices; a mesh of exactly that many is accepted.
    if (numPositions > maximumVertices)
        problem = juce::String ((juce::int64) numPositions) + " vertices, more than " + juce::String ((juce::int64) maximumVertices);
    else if (geometry.primitives.getNumElements() < storedPrimitives)
        problem = "a primitive refers to a vertex past its " + juce::String ((juce::int64) geometry.getNumVertices()) + " vertices";

    if (problem.isEmpty())
        return loaded;

    // The mesh is a member and cannot be replaced, so an empty one is copied over it. This also
    // clears what the load had already put there.
    OwnedBufferArrayGeometry empty;
    empty.copyTo (geometry);
    importer.reportError (getShortPath(), "Imported mesh refused: " + problem);
    return false;
}

namespace
{
    // The root has depth 0, so a group at depth 63 still gives its layers and one at 64 gives
    // nothing. Only groups are checked: a geometry layer at depth 64 is still appended.
    constexpr int maximumLayerMeshDepth = 64;

    glm::mat4 placedMatrix (Placement3d* placement, bool matrixAsIs, const glm::mat4& matrix)
    {
        // The element's own placement stands on the right, so it acts on a point first and the
        // parent's matrix after it.
        if (matrixAsIs || placement == nullptr)
            return matrix;

        return matrix * placement->getMatrix();
    }

    void collectLayerMeshesAt (Element& element, BufferArrayGeometry& target, bool matrixAsIs, const glm::mat4& matrix, int depth)
    {
        if (auto* geometryLayer = dynamic_cast<GeometryLayer*> (&element))
        {
            // The target may itself be the mesh of a generator in the walked tree; it is skipped
            // so that it is not appended to itself.
            if (auto* generator = dynamic_cast<OwnedGeometryGenerator*> (geometryLayer->generator.get()))
                if (&generator->geometry != &target)
                    target.appendTransformed (generator->geometry, placedMatrix (geometryLayer->placement.get(), matrixAsIs, matrix));
        }
        else if (auto* group = dynamic_cast<Group3dLayer*> (&element))
        {
            // A scene file decides how deep its groups go: a cap keeps a hostile one off the stack.
            if (depth >= maximumLayerMeshDepth)
                return;

            const auto groupMatrix = placedMatrix (group->placement.get(), matrixAsIs, matrix);

            // Children get false, so matrixAsIs holds for the root alone. With a root taken as is
            // under M, a child's mesh lands at M × the child's placement matrix.
            for (int i = 0; i < group->layers.getNumElements(); ++i)
                if (auto* child = dynamic_cast<Element*> (group->layers.getElement (i)))
                    collectLayerMeshesAt (*child, target, false, groupMatrix, depth + 1);
        }
    }
}

void collectLayerMeshes (Element& element, BufferArrayGeometry& target, bool matrixAsIs, const glm::mat4& matrix)
{
    collectLayerMeshesAt (element, target, matrixAsIs, matrix, 0);
}

PALVO_DEFINE_STATIC_CLASS (OwnedGeometryGenerator)

OwnedGeometryGeneratorClass::OwnedGeometryGeneratorClass()
    : CppClassOf ({ "GeometryGenerator", false,
                    { { "friendlyName", "\"Imported Mesh\"" }, { "creatableInteractively", "false" } },
                    { ZEK_VARIABLE (OwnedGeometryGenerator, geometry, "OwnedBufferArrayGeometry", false) } })
{
}

} // namespace palvo
