#include "PalvoSDK/Layer/Geometry/PalvoSDKLayerGeometryLibrary.h"

#include "PalvoSDK/Layer/Geometry/Placed3dElement.h"
#include "PalvoSDK/Layer/Geometry/Placement3dTarget.h"
#include "PalvoSDK/Layer/Geometry/Placement3dTargetAxis.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientationSize3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/PositionTargetRoll3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/TargetOrientationDistance3dPlacement.h"
#include "PalvoSDK/LayerServices.h"

namespace palvo
{

namespace
{
    /** In registration order, after the 3D placement base that "Layer" registers; removal walks it
        backwards. */
    const zek::LibraryRegistration layerGeometryRegistrations[] =
    {
        zek::registerClass<Placed3dElementClass>                        ("Placed3dElement"),
        zek::registerClass<Placement3dTargetAxisClass>                  ("Placement3dTargetAxis"),
        zek::registerClass<Placement3dTargetClass>                      ("Placement3dTarget"),
        zek::registerClass<PositionOrientation3dPlacementClass>         ("PositionOrientation3dPlacement"),
        zek::registerClass<PositionOrientationSize3dPlacementClass>     ("PositionOrientationSize3dPlacement"),
        zek::registerClass<PositionTargetRoll3dPlacementClass>          ("PositionTargetRoll3dPlacement"),
        zek::registerClass<TargetOrientationDistance3dPlacementClass>   ("TargetOrientationDistance3dPlacement"),
    };
}

PalvoSDKLayerGeometryLibrary::PalvoSDKLayerGeometryLibrary()
{
    addRegistrations (layerGeometryRegistrations);
    layerservices::getPlacementMatrix.install (&getPlacement3dMatrix);
}

PalvoSDKLayerGeometryLibrary::~PalvoSDKLayerGeometryLibrary()
{
    layerservices::getPlacementMatrix.remove (&getPlacement3dMatrix);
    removeRegistrations (layerGeometryRegistrations);
}

} // namespace palvo
