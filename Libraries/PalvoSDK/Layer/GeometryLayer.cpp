#include "PalvoSDK/Layer/GeometryLayer.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

GeometryLayer::GeometryLayer()
{
    placement.setParent (this);
    geometryGenerator.setParent (this);
}

void GeometryLayer::collectContentKinds (bool&, bool& has3dContent)
{
    has3dContent = true;
}

PALVO_DEFINE_STATIC_CLASS (GeometryLayer)

GeometryLayerClass::GeometryLayerClass()
    : CppClassOf ({ "Layer", false, {}, { ZEK_VARIABLE (GeometryLayer, placement, "ObjectOwnedPointer", false),
                                          ZEK_VARIABLE (GeometryLayer, geometryGenerator, "OwnedPointer(Element)", false) } })
{
}

} // namespace palvo
