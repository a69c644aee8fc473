#include "PalvoSDK/Layer/OwnedGeometryGenerator.h"

#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

OwnedGeometryGenerator::OwnedGeometryGenerator()
{
    geometry.setParent (this);
}

OwnedGeometryGenerator::~OwnedGeometryGenerator() = default;

bool OwnedGeometryGenerator::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "vertexCount" || name == "triangleCount")
        return true;

    return GeometryGenerator::loadVariable (importer, name);
}

namespace
{
    constexpr int maximumLayerGeometryDepth = 64;

    void appendLayerGeometryAt (Layer& layer, BufferArrayGeometry& target, const glm::mat4& matrix, int depth)
    {
        if (auto* geometryLayer = dynamic_cast<GeometryLayer*> (&layer))
        {
            if (auto* generator = dynamic_cast<OwnedGeometryGenerator*> (geometryLayer->generator.get()))
                if (&generator->geometry != &target)
                    target.appendTransformed (generator->geometry, matrix);
        }
        else if (auto* group = dynamic_cast<Group3dLayer*> (&layer))
        {
            // A scene file decides how deep its groups go: a cap keeps a hostile one off the stack.
            if (depth >= maximumLayerGeometryDepth)
                return;

            for (int i = 0; i < group->layers.getNumElements(); ++i)
                if (auto* child = dynamic_cast<Layer*> (group->layers.getElement (i)))
                    appendLayerGeometryAt (*child, target, matrix, depth + 1);
        }
    }
}

void appendLayerGeometry (Layer& layer, BufferArrayGeometry& target, bool useMatrix, const glm::mat4& matrix)
{
    appendLayerGeometryAt (layer, target, useMatrix ? matrix : glm::mat4 (1.0f), 0);
}

PALVO_DEFINE_STATIC_CLASS (OwnedGeometryGenerator)

OwnedGeometryGeneratorClass::OwnedGeometryGeneratorClass()
    : CppClassOf ({ "GeometryGenerator", false,
                    { { "friendlyName", "\"Imported Mesh\"" }, { "creatableInteractively", "false" } },
                    { ZEK_VARIABLE (OwnedGeometryGenerator, geometry, "OwnedBufferArrayGeometry", false) } })
{
}

} // namespace palvo
