#include "PalvoSDK/Layer/GeometryLayer.h"

#include "PalvoSDK/Layer/Geometry/Placement3dDrawScope.h"
#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

GeometryLayer::GeometryLayer()
{
    generator.setParent (this);
    placement.setParent (this);
    renderer.setParent (this);
}

GeometryLayer::~GeometryLayer() = default;

void GeometryLayer::collectContentKinds (bool&, bool& has3dContent)
{
    has3dContent = true;
}

void GeometryLayer::render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter)
{
    auto* source = generator.get();

    if (! interpreter.renders3d() || source == nullptr)
        return;

    auto* geometry = source->generateGeometry (graphicsRenderer);
    auto* user = renderer.get();

    if (geometry == nullptr || user == nullptr)
        return;

    const Placement3dDrawScope placed (graphicsRenderer, placement.get());
    user->render (graphicsRenderer, interpreter, *geometry, 1.0);
}

bool GeometryLayer::usesDepthBuffer()
{
    return generator.get() != nullptr && renderer.get() != nullptr && renderer->writesDepth();
}

bool GeometryLayer::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "geometryGenerator")
        return importer.importObject (generator);

    return Layer::loadVariable (importer, name);
}

PALVO_DEFINE_STATIC_CLASS (GeometryLayer)

GeometryLayerClass::GeometryLayerClass()
    : CppClassOf ({ "Layer", false,
                    { { "friendlyName", "\"3D Layer\"" }, { "canHavePresets", "false" }, { "creatableInteractively", "false" },
                      { "mainValue", "\"generator\"" }, { "secondValue", "\"renderer\"" } },
                    { ZEK_VARIABLE (GeometryLayer, generator, "OwnedPointer(GeometryGenerator)", false, { { "parametersSection", "true" } }),
                      ZEK_VARIABLE (GeometryLayer, placement, "OwnedPointer(Placement3d)", false,
                                    { { "default", "=> 'PositionOrientation3dPlacement void" }, { "parametersSection", "true" } }),
                      ZEK_VARIABLE (GeometryLayer, renderer, "OwnedPointer(GeometryLayerUser)", false, { { "parametersSection", "true" } }) } })
{
}

} // namespace palvo
