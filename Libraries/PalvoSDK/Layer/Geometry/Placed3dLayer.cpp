/*
 * Base for layers that own a 3D placement; it holds the placement and reports 3D content, and
 * leaves the use of the matrix to others.
 */
#include "PalvoSDK/Layer/Geometry/Placed3dLayer.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Placed3dLayer::Placed3dLayer()
{
    placement.setParent (this);
}

Placed3dLayer::~Placed3dLayer() = default;

void Placed3dLayer::collectContentKinds (bool&, bool& has3dContent)
{
    // The 2D flag is left as the caller passed it.
    has3dContent = true;
}

PALVO_DEFINE_STATIC_CLASS (Placed3dLayer)

Placed3dLayerClass::Placed3dLayerClass()
    : CppClassOf ({ "Layer", true, {},
                    { ZEK_VARIABLE (Placed3dLayer, placement, "OwnedPointer(Placement3d)", false,
                                    { { "default", "=> 'PositionOrientationSize3dPlacement void" }, { "parametersSection", "true" } }) } })
{
}

} // namespace palvo
