#include "PalvoSDK/Layer/Geometry/PalvoSDKLayerGeometryLibrary.h"

#include "PalvoSDK/Layer/Geometry/AffineCamera.h"
#include "PalvoSDK/Layer/Geometry/ApplyTextureMaskVertexModifier.h"
#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/Layer/Geometry/ClippingDistanceInterval.h"
#include "PalvoSDK/Layer/Geometry/CompositeGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/DefaultLightShader.h"
#include "PalvoSDK/Layer/Geometry/Field.h"
#include "PalvoSDK/Layer/Geometry/FieldOfViewPerspectiveFrustum.h"
#include "PalvoSDK/Layer/Geometry/FocusParameters.h"
#include "PalvoSDK/Layer/Geometry/FullGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/GeometryMask.h"
#include "PalvoSDK/Layer/Geometry/GeometryMaskBasedFragmentModifier.h"
#include "PalvoSDK/Layer/Geometry/GeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/GeometryModifier.h"
#include "PalvoSDK/Layer/Geometry/GeometryRenderer.h"
#include "PalvoSDK/Layer/Geometry/GroupGeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/Homogeneous2dVertexModifier.h"
#include "PalvoSDK/Layer/Geometry/Frustum.h"
#include "PalvoSDK/Layer/Geometry/GroupLightShader.h"
#include "PalvoSDK/Layer/Geometry/Light.h"
#include "PalvoSDK/Layer/Geometry/LightComponentParameters.h"
#include "PalvoSDK/Layer/Geometry/LightFragmentColorShader.h"
#include "PalvoSDK/Layer/Geometry/LightShader.h"
#include "PalvoSDK/Layer/Geometry/LightShaderSelection.h"
#include "PalvoSDK/Layer/Geometry/LightSpecularParameters.h"
#include "PalvoSDK/Layer/Geometry/LightVisibilityScope.h"
#include "PalvoSDK/Layer/Geometry/MakeCurrentCameraTrigger.h"
#include "PalvoSDK/Layer/Geometry/Mapping3d.h"
#include "PalvoSDK/Layer/Geometry/Matrix3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/MultiplyGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/OrthographicFrustum.h"
#include "PalvoSDK/Layer/Geometry/ParticleAttributes.h"
#include "PalvoSDK/Layer/Geometry/ParametricGeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/PBRBasedGeometryRenderer.h"
#include "PalvoSDK/Layer/Geometry/PerspectiveFrustum.h"
#include "PalvoSDK/Layer/Geometry/Placed3dElement.h"
#include "PalvoSDK/Layer/Geometry/Placed3dLayer.h"
#include "PalvoSDK/Layer/Geometry/Placement3dTarget.h"
#include "PalvoSDK/Layer/Geometry/Placement3dTargetAxis.h"
#include "PalvoSDK/Layer/Geometry/PlaneGeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientationSize3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/PositionSampler.h"
#include "PalvoSDK/Layer/Geometry/PositionTargetRoll3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/ReferenceGeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/ShaderVertexGeometryModifier.h"
#include "PalvoSDK/Layer/Geometry/StandardLight.h"
#include "PalvoSDK/Layer/Geometry/StandardLightShader.h"
#include "PalvoSDK/Layer/Geometry/SurfaceState.h"
#include "PalvoSDK/Layer/Geometry/TargetOrientationDistance3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/TextureBasedVertexModifier.h"
#include "PalvoSDK/Layer/Geometry/TextureLayerBasedVertexGeometryModifier.h"
#include "PalvoSDK/Layer/Geometry/UVMapping.h"
#include "PalvoSDK/Layer/NullLayer.h"
#include "PalvoSDK/Layer/OwnedGeometryGenerator.h"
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
        zek::registerClass<Placed3dLayerClass>                          ("Placed3dLayer"),
        zek::registerClass<Placement3dTargetAxisClass>                  ("Placement3dTargetAxis"),
        zek::registerClass<Placement3dTargetClass>                      ("Placement3dTarget"),
        zek::registerClass<PositionOrientation3dPlacementClass>         ("PositionOrientation3dPlacement"),
        zek::registerClass<PositionOrientationSize3dPlacementClass>     ("PositionOrientationSize3dPlacement"),
        zek::registerClass<PositionTargetRoll3dPlacementClass>          ("PositionTargetRoll3dPlacement"),
        zek::registerClass<TargetOrientationDistance3dPlacementClass>   ("TargetOrientationDistance3dPlacement"),
        zek::registerClass<NullLayerDisplayClass>                       ("NullLayerDisplay"),
        zek::registerClass<NullLayerClass>                              ("NullLayer"),
        zek::registerClass<Mapping3dClass>                              ("Mapping3d"),
        zek::registerClass<UVMappingClass>                              ("UVMapping"),
        zek::registerClass<ClippingDistanceIntervalClass>               ("ClippingDistanceInterval"),
        zek::registerClass<FrustumClass>                                ("Frustum"),
        zek::registerClass<OrthographicFrustumClass>                    ("OrthographicFrustum"),
        zek::registerClass<PerspectiveFrustumClass>                     ("PerspectiveFrustum"),
        zek::registerClass<FieldOfViewPerspectiveFrustumClass>          ("FieldOfViewPerspectiveFrustum"),
        zek::registerClass<Homogeneous2dVertexModifierClass>            ("Homogeneous2dVertexModifier"),
        zek::registerClass<GeometryLayerUserClass>                      ("GeometryLayerUser"),
        zek::registerClass<ReferenceGeometryLayerUserClass>             ("ReferenceGeometryLayerUser"),
        zek::registerClass<GroupGeometryLayerUserClass>                 ("GroupGeometryLayerUser"),
        zek::registerClass<GeometryRendererClass>                       ("GeometryRenderer"),
        zek::registerClass<FocusParametersClass>                        ("FocusParameters"),
        zek::registerClass<MakeCurrentCameraTriggerClass>               ("MakeCurrentCameraTrigger"),
        zek::registerClass<CameraClass>                                 ("Camera"),
        zek::registerClass<AffineCameraClass>                           ("AffineCamera"),
        zek::registerClass<SurfaceStateClass>                           ("SurfaceState"),
        zek::registerClass<LightShaderClass>                            ("LightShader"),
        zek::registerClass<StandardLightShaderClass>                    ("StandardLightShader"),
        zek::registerClass<DefaultLightShaderClass>                     ("DefaultLightShader"),
        zek::registerClass<GroupLightShaderClass>                       ("GroupLightShader"),
        zek::registerClass<LightShaderSelectionClass>                   ("LightShaderSelection"),
        zek::registerClass<LightFragmentColorShaderClass>               ("LightFragmentColorShader"),
        zek::registerClass<LightVisibilityScopeClass>                   ("LightVisibilityScope"),
        zek::registerClass<LightClass>                                  ("Light"),
        zek::registerClass<LightComponentParametersClass>               ("LightComponentParameters"),
        zek::registerClass<LightSpecularParametersClass>                ("LightSpecularParameters"),
        zek::registerClass<StandardLightClass>                          ("StandardLight"),
        zek::registerClass<ParticleAttributesClass>                     ("ParticleAttributes"),
        zek::registerClass<FieldClass>                                  ("Field"),
        zek::registerClass<PositionSamplerClass>                        ("PositionSampler"),
        zek::registerClass<GeometryMaskClass>                           ("GeometryMask"),
        zek::registerClass<FullGeometryMaskClass>                       ("FullGeometryMask"),
        zek::registerClass<MultiplyGeometryMaskClass>                   ("MultiplyGeometryMask"),
        zek::registerClass<CompositeGeometryMaskClass>                  ("CompositeGeometryMask"),
    };

    /** After the table above, whose masks the modifiers hold: the generators of geometries and their
        modifiers, each class generator right after the class of its name. */
    const zek::LibraryRegistration layerGeometryGeneratorRegistrations[] =
    {
        zek::registerClass<GeometryGeneratorClass>                      ("GeometryGenerator"),
        zek::registerClass<ParametricGeometryGeneratorClass>            ("ParametricGeometryGenerator"),
        zek::registerGenerator<ParametricGeometryGeneratorClassGenerator> ("ParametricGeometryGenerator"),
        zek::registerClass<OwnedGeometryGeneratorClass>                 ("OwnedGeometryGenerator"),
        zek::registerClass<PlaneGeometryGeneratorClass>                 ("PlaneGeometryGenerator"),
        zek::registerClass<GeometryModifierClass>                       ("GeometryModifier"),
        zek::registerClass<ApplyTextureMaskVertexModifierClass>         ("ApplyTextureMaskVertexModifier"),
        zek::registerClass<VertexGeometryModifierClass>                 ("VertexGeometryModifier"),
        zek::registerClass<ShaderVertexGeometryModifierClass>           ("ShaderVertexGeometryModifier"),
        zek::registerGenerator<ShaderVertexGeometryModifierClassGenerator> ("ShaderVertexGeometryModifier"),
        zek::registerClass<TextureBasedVertexModifierClass>             ("TextureBasedVertexModifier"),
        zek::registerClass<TextureLayerBasedVertexGeometryModifierClass> ("TextureLayerBasedVertexGeometryModifier"),
        zek::registerGenerator<TextureLayerBasedVertexGeometryModifierClassGenerator> ("TextureLayerBasedVertexGeometryModifier"),
    };

    /** After the table above: the placement whose matrix is given whole, which a composition makes by
        name to look through an element that is not a camera. */
    const zek::LibraryRegistration layerGeometryLateRegistrations[] =
    {
        zek::registerClass<Matrix3dPlacementClass>                      ("Matrix3dPlacement"),
        zek::registerClass<PBRBasedGeometryRendererClass>               ("PBRBasedGeometryRenderer"),
        // Last of the module: the base of mask-weighed fragment modifiers.
        zek::registerClass<GeometryMaskBasedFragmentModifierClass>      ("GeometryMaskBasedFragmentModifier"),
    };
}

PalvoSDKLayerGeometryLibrary::PalvoSDKLayerGeometryLibrary()
{
    addRegistrations (layerGeometryRegistrations);
    addRegistrations (layerGeometryGeneratorRegistrations);
    addRegistrations (layerGeometryLateRegistrations);
    layerservices::getPlacementMatrix.install (&getPlacement3dMatrix);
}

PalvoSDKLayerGeometryLibrary::~PalvoSDKLayerGeometryLibrary()
{
    layerservices::getPlacementMatrix.remove (&getPlacement3dMatrix);
    removeRegistrations (layerGeometryLateRegistrations);
    removeRegistrations (layerGeometryGeneratorRegistrations);
    removeRegistrations (layerGeometryRegistrations);
}

} // namespace palvo
