/*
 * Makes the module's classes and class generators known to the type system for as long as a
 * library object lives. The constructor adds two tables of registrations and then installs the
 * function that answers a placement's matrix as a layer service; the destructor undoes the three
 * steps in reverse. Order is the rule that holds this together: a base stands before the classes
 * derived from it, a generator follows its class, and the second table builds on the first. Both
 * ends use the same constant tables, so a new entry is registered and removed without any change
 * to the constructor or destructor.
 */
#include "PalvoSDK/Layer/Geometry/PalvoSDKLayerGeometryLibrary.h"

#include "PalvoSDK/Layer/Geometry/AffineCamera.h"
#include "PalvoSDK/Layer/Geometry/ApplyTextureMaskVertexModifier.h"
#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/Layer/Geometry/ClippingDistanceInterval.h"
#include "PalvoSDK/Layer/Geometry/CompositeGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/DefaultLightShader.h"
#include "PalvoSDK/Layer/Geometry/DirectionalMapBasedSurfaceComponent.h"
#include "PalvoSDK/Layer/Geometry/DirectionalMapBasedSurfaceComponentShader.h"
#include "PalvoSDK/Layer/Geometry/DirectionalMapGenerator.h"
#include "PalvoSDK/Layer/Geometry/Field.h"
#include "PalvoSDK/Layer/Geometry/FieldOfViewPerspectiveFrustum.h"
#include "PalvoSDK/Layer/Geometry/FlatShadingGeometryShader.h"
#include "PalvoSDK/Layer/Geometry/FocusParameters.h"
#include "PalvoSDK/Layer/Geometry/Frustum.h"
#include "PalvoSDK/Layer/Geometry/FullGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/GeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/GeometryMask.h"
#include "PalvoSDK/Layer/Geometry/GeometryMaskBasedFragmentModifier.h"
#include "PalvoSDK/Layer/Geometry/GeometryModifier.h"
#include "PalvoSDK/Layer/Geometry/GeometryRenderer.h"
#include "PalvoSDK/Layer/Geometry/GroupGeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/GroupLightShader.h"
#include "PalvoSDK/Layer/Geometry/Homogeneous2dVertexModifier.h"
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
#include "PalvoSDK/Layer/Geometry/ParametricGeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/ParticleAttributes.h"
#include "PalvoSDK/Layer/Geometry/PBRBasedGeometryRenderer.h"
#include "PalvoSDK/Layer/Geometry/PBRSurfaceColorizer.h"
#include "PalvoSDK/Layer/Geometry/PerspectiveFrustum.h"
#include "PalvoSDK/Layer/Geometry/Placed3dElement.h"
#include "PalvoSDK/Layer/Geometry/Placed3dLayer.h"
#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "PalvoSDK/Layer/Geometry/Placement3dTarget.h"
#include "PalvoSDK/Layer/Geometry/Placement3dTargetAxis.h"
#include "PalvoSDK/Layer/Geometry/PlaneGeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientationSize3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/PositionSampler.h"
#include "PalvoSDK/Layer/Geometry/PositionTargetRoll3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/ReferenceGeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/RendererDepthSettings.h"
#include "PalvoSDK/Layer/Geometry/ShaderDirectionalMapGenerator.h"
#include "PalvoSDK/Layer/Geometry/ShaderVertexGeometryModifier.h"
#include "PalvoSDK/Layer/Geometry/StandardLight.h"
#include "PalvoSDK/Layer/Geometry/StandardLightShader.h"
#include "PalvoSDK/Layer/Geometry/SurfaceComponent.h"
#include "PalvoSDK/Layer/Geometry/SurfaceComponentShader.h"
#include "PalvoSDK/Layer/Geometry/SurfaceState.h"
#include "PalvoSDK/Layer/Geometry/TargetOrientationDistance3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/TextureBasedVertexModifier.h"
#include "PalvoSDK/Layer/Geometry/TextureLayerBasedSurfaceComponent.h"
#include "PalvoSDK/Layer/Geometry/TextureLayerBasedSurfaceComponentShader.h"
#include "PalvoSDK/Layer/Geometry/TextureLayerBasedVertexGeometryModifier.h"
#include "PalvoSDK/Layer/Geometry/UVMapping.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/MaterialBank.h"
#include "PalvoSDK/Layer/NullLayer.h"
#include "PalvoSDK/Layer/OwnedGeometryGenerator.h"
#include "PalvoSDK/LayerServices.h"

namespace palvo
{

namespace
{
    /** The module's classes, enumerations and class generators in registration order, each generator
        right after the class of its name and each base of the module before the classes that derive
        from it; removal walks it backwards. */
    const zek::LibraryRegistration layerGeometryRegistrations[] =
    {
        zek::registerClass<Placement3dClass>                               ("Placement3d"),
        zek::registerClass<Placed3dElementClass>                           ("Placed3dElement"),
        zek::registerClass<Placed3dLayerClass>                             ("Placed3dLayer"),
        zek::registerClass<Placement3dTargetAxisClass>                     ("Placement3dTargetAxis"),
        zek::registerClass<Placement3dTargetClass>                         ("Placement3dTarget"),
        zek::registerClass<PositionOrientation3dPlacementClass>            ("PositionOrientation3dPlacement"),
        zek::registerClass<PositionOrientationSize3dPlacementClass>        ("PositionOrientationSize3dPlacement"),
        zek::registerClass<PositionTargetRoll3dPlacementClass>             ("PositionTargetRoll3dPlacement"),
        zek::registerClass<TargetOrientationDistance3dPlacementClass>      ("TargetOrientationDistance3dPlacement"),
        zek::registerClass<NullLayerDisplayClass>                          ("NullLayerDisplay"),
        zek::registerClass<NullLayerClass>                                 ("NullLayer"),
        zek::registerClass<Group3dLayerClass>                              ("Group3dLayer"),
        zek::registerClass<LightShaderClass>                               ("LightShader"),
        zek::registerClass<StandardLightShaderClass>                       ("StandardLightShader"),
        zek::registerClass<DefaultLightShaderClass>                        ("DefaultLightShader"),
        zek::registerClass<LightShaderSelectionClass>                      ("LightShaderSelection"),
        zek::registerClass<LightFragmentColorShaderClass>                  ("LightFragmentColorShader"),
        zek::registerClass<LightVisibilityScopeClass>                      ("LightVisibilityScope"),
        zek::registerClass<LightClass>                                     ("Light"),
        zek::registerClass<LightComponentParametersClass>                  ("LightComponentParameters"),
        zek::registerClass<LightSpecularParametersClass>                   ("LightSpecularParameters"),
        zek::registerClass<StandardLightClass>                             ("StandardLight"),
        zek::registerClass<GroupLightShaderClass>                          ("GroupLightShader"),
        zek::registerClass<ParticleAttributesClass>                        ("ParticleAttributes"),
        zek::registerClass<FieldClass>                                     ("Field"),
        zek::registerClass<PositionSamplerClass>                           ("PositionSampler"),
        zek::registerClass<Mapping3dClass>                                 ("Mapping3d"),
        zek::registerClass<UVMappingClass>                                 ("UVMapping"),
        zek::registerClass<ClippingDistanceIntervalClass>                  ("ClippingDistanceInterval"),
        zek::registerClass<FrustumClass>                                   ("Frustum"),
        zek::registerClass<OrthographicFrustumClass>                       ("OrthographicFrustum"),
        zek::registerClass<PerspectiveFrustumClass>                        ("PerspectiveFrustum"),
        zek::registerClass<FieldOfViewPerspectiveFrustumClass>             ("FieldOfViewPerspectiveFrustum"),
        zek::registerClass<Homogeneous2dVertexModifierClass>               ("Homogeneous2dVertexModifier"),
        zek::registerClass<GeometryLayerUserClass>                         ("GeometryLayerUser"),
        zek::registerClass<ReferenceGeometryLayerUserClass>                ("ReferenceGeometryLayerUser"),
        zek::registerClass<GroupGeometryLayerUserClass>                    ("GroupGeometryLayerUser"),
        zek::registerClass<MaterialBankClass>                              ("MaterialBank"),
        zek::registerClass<RendererDepthSettingsClass>                     ("RendererDepthSettings"),
        zek::registerClass<GeometryRendererClass>                          ("GeometryRenderer"),
        zek::registerClass<SurfaceStateClass>                              ("SurfaceState"),
        zek::registerClass<SurfaceComponentShaderClass>                    ("SurfaceComponentShader"),
        zek::registerClass<SurfaceComponentClass>                          ("SurfaceComponent"),
        zek::registerGenerator<SurfaceComponentClassGenerator>             ("SurfaceComponent"),
        zek::registerClass<TextureLayerBasedSurfaceComponentShaderClass>   ("TextureLayerBasedSurfaceComponentShader"),
        zek::registerClass<TextureLayerBasedSurfaceComponentClass>         ("TextureLayerBasedSurfaceComponent"),
        zek::registerGenerator<TextureLayerBasedSurfaceComponentClassGenerator> ("TextureLayerBasedSurfaceComponent"),
        zek::registerClass<DirectionalMapGeneratorClass>                   ("DirectionalMapGenerator"),
        zek::registerClass<ShaderDirectionalMapGeneratorClass>             ("ShaderDirectionalMapGenerator"),
        zek::registerGenerator<ShaderDirectionalMapGeneratorClassGenerator> ("ShaderDirectionalMapGenerator"),
        zek::registerClass<DirectionalMapBasedSurfaceComponentShaderClass> ("DirectionalMapBasedSurfaceComponentShader"),
        zek::registerClass<DirectionalMapBasedSurfaceComponentClass>       ("DirectionalMapBasedSurfaceComponent"),
        zek::registerGenerator<DirectionalMapBasedSurfaceComponentClassGenerator> ("DirectionalMapBasedSurfaceComponent"),
        zek::registerClass<FocusParametersClass>                           ("FocusParameters"),
        zek::registerClass<MakeCurrentCameraTriggerClass>                  ("MakeCurrentCameraTrigger"),
        zek::registerClass<CameraClass>                                    ("Camera"),
        zek::registerClass<AffineCameraClass>                              ("AffineCamera"),
        zek::registerClass<GeometryMaskClass>                              ("GeometryMask"),
        zek::registerClass<FullGeometryMaskClass>                          ("FullGeometryMask"),
        zek::registerClass<MultiplyGeometryMaskClass>                      ("MultiplyGeometryMask"),
        zek::registerClass<CompositeGeometryMaskClass>                     ("CompositeGeometryMask"),
        zek::registerClass<GeometryGeneratorClass>                         ("GeometryGenerator"),
        zek::registerClass<ParametricGeometryGeneratorClass>               ("ParametricGeometryGenerator"),
        zek::registerGenerator<ParametricGeometryGeneratorClassGenerator> ("ParametricGeometryGenerator"),
        zek::registerClass<OwnedGeometryGeneratorClass>                    ("OwnedGeometryGenerator"),
        zek::registerClass<PlaneGeometryGeneratorClass>                    ("PlaneGeometryGenerator"),
        zek::registerClass<GeometryModifierClass>                          ("GeometryModifier"),
        zek::registerClass<ApplyTextureMaskVertexModifierClass>            ("ApplyTextureMaskVertexModifier"),
        zek::registerClass<VertexGeometryModifierClass>                    ("VertexGeometryModifier"),
        zek::registerClass<ShaderVertexGeometryModifierClass>              ("ShaderVertexGeometryModifier"),
        zek::registerGenerator<ShaderVertexGeometryModifierClassGenerator> ("ShaderVertexGeometryModifier"),
        zek::registerClass<TextureBasedVertexModifierClass>                ("TextureBasedVertexModifier"),
        zek::registerClass<TextureLayerBasedVertexGeometryModifierClass>   ("TextureLayerBasedVertexGeometryModifier"),
        zek::registerGenerator<TextureLayerBasedVertexGeometryModifierClassGenerator> ("TextureLayerBasedVertexGeometryModifier"),
        zek::registerClass<GeometryLayerClass>                             ("GeometryLayer"),
        zek::registerClass<FlatShadingGeometryShaderClass>                 ("FlatShadingGeometryShader"),
        zek::registerClass<PBRSurfaceColorizerClass>                       ("PBRSurfaceColorizer"),
        zek::registerClass<PBRBasedGeometryRendererClass>                  ("PBRBasedGeometryRenderer"),
        zek::registerClass<GeometryMaskBasedFragmentModifierClass>         ("GeometryMaskBasedFragmentModifier"),
    };

    /** After the table above, removed before it: the placement whose matrix is given whole, which a
        composition makes by name to look through an element that is not a camera. */
    const zek::LibraryRegistration layerGeometryNamedRegistrations[] =
    {
        zek::registerClass<Matrix3dPlacementClass>                         ("Matrix3dPlacement"),
    };
}

// Some names the module's meta-classes refer to are in neither table: the bases "Trigger" of
// MakeCurrentCameraTrigger, "Element" of Mapping3d and "FragmentColorShader" of
// PBRSurfaceColorizer, and the variable type "SurfaceSide" of PBRBasedGeometryRenderer. They have
// to be provided from elsewhere, so the ordering inside the tables covers only dependencies within
// the module. A class added here whose base belongs to another library depends on that library in
// the same way.
PalvoSDKLayerGeometryLibrary::PalvoSDKLayerGeometryLibrary()
{
    // The entries are taken in table order, so a new class belongs below its base. "Frustum"
    // precedes "OrthographicFrustum", and "GeometryMask" precedes "MultiplyGeometryMask"; with
    // either pair swapped, the derived class would name a base that is not registered yet. Types
    // used by variables are placed early too: "LightShaderSelection" comes well before
    // "PBRSurfaceColorizer", whose `lights` has that type. A name that occurs twice, such as
    // "SurfaceComponent", is no duplicate: one entry is the class, the next its generator.
    addRegistrations (layerGeometryRegistrations);
    // Has to follow the call above: Matrix3dPlacement names "Placement3d" as its base, and that is
    // the first entry of the first table. Because this table is added only after the whole of the
    // other, it suits classes on which nothing in the first table depends; a class that serves as
    // a base there has to stand in the first table, above the classes derived from it.
    addRegistrations (layerGeometryNamedRegistrations);
    // Installed last, so that by the time the service can answer, the placement classes of both
    // tables are registered, Matrix3dPlacement among them. Callers then reach the placement code
    // through the layerservices entry instead of naming this module's function. The destructor
    // hands over the same function pointer again to take it out, so a different function installed
    // here has to be changed there as well.
    layerservices::getPlacementMatrix.install (&getPlacement3dMatrix);
}

// The exact mirror of the constructor. Setting up runs first table, second table, service; taking
// down runs service, second table, first table. A step added to the constructor therefore needs
// its counterpart at the opposite end here: one added after the service goes before the first line
// of this body. The body runs before the members and bases of the library object are destroyed, so
// the object is still whole while the registrations are withdrawn.
PalvoSDKLayerGeometryLibrary::~PalvoSDKLayerGeometryLibrary()
{
    // Withdrawn before any class is, so that no request comes in through the service while the
    // placement classes are being removed. The argument is the function the constructor installed,
    // which names the provider to take out.
    layerservices::getPlacementMatrix.remove (&getPlacement3dMatrix);
    // Matrix3dPlacement goes while its base "Placement3d" is still registered; with the two
    // removals swapped, the base would disappear first. The table has one entry now, but the
    // backward walk matters as soon as it has more: entries A, B are added as A, B and removed as
    // B, A, so a class placed here may derive from an earlier one in the same table.
    removeRegistrations (layerGeometryNamedRegistrations);
    // Walked from the end, the table gives up "GeometryMaskBasedFragmentModifier" first and
    // "Placement3d" last. Derived classes so leave before their bases, for instance
    // "MultiplyGeometryMask" before "GeometryMask" and "OrthographicFrustum" before "Frustum".
    // Generators leave before their classes: for "SurfaceComponent" the generator goes, then the
    // class, then "SurfaceComponentShader", which stands above it. No separate removal list is
    // needed, since the order that is right for adding is right for removing when reversed.
    removeRegistrations (layerGeometryRegistrations);
}

} // namespace palvo
