#include "PalvoSDK/Layer/OwnedGeometryGenerator.h"

#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

OwnedGeometryGenerator::OwnedGeometryGenerator()
    : geometry (std::make_unique<OwnedBufferArrayGeometry>())
{
    vertexCount.setParent (this);
    triangleCount.setParent (this);
}

OwnedGeometryGenerator::~OwnedGeometryGenerator() = default;

namespace
{
    constexpr int maximumLayerGeometryDepth = 64;

    void appendLayerGeometryAt (Layer& layer, BufferArrayGeometry& target, const glm::mat4& matrix, int depth)
    {
        if (auto* geometryLayer = dynamic_cast<GeometryLayer*> (&layer))
        {
            if (auto* generator = dynamic_cast<OwnedGeometryGenerator*> (geometryLayer->geometryGenerator.get()))
                if (auto* source = generator->getGeometry(); source != nullptr && source != &target)
                    target.appendTransformed (*source, matrix);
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
    : CppClassOf ({ "Element", false, {},
                    { ZEK_VARIABLE (OwnedGeometryGenerator, vertexCount, "PositiveInteger", true),
                      ZEK_VARIABLE (OwnedGeometryGenerator, triangleCount, "PositiveInteger", true) } })
{
}

} // namespace palvo
