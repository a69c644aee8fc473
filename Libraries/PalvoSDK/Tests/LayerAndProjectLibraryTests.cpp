/*
 * Checks the classes that the layer and project modules register against hand-written tables, one
 * row per class, then checks how new objects of those classes behave. The registration test walks
 * the seven tables, one per library; the removal tests use the same rows, apart from the stage
 * table, to see which classes are left while the SDK is taken down and afterwards. The other tests
 * make objects by class name and look at their defaults, their owners, the variables they answer
 * for and the order in which a visitor reaches their parts. Rows hold a function that fetches the
 * class instead of a class pointer, so one row can be asked before, during and after removal. Two
 * tests remove the whole SDK library, so each test needs it registered afresh when it starts.
 */
#include "PalvoSDK/Layer/Geometry/AffineCamera.h"
#include "PalvoSDK/Layer/Geometry/DefaultLightShader.h"
#include "PalvoSDK/Layer/Geometry/Field.h"
#include "PalvoSDK/Layer/Geometry/FieldOfViewPerspectiveFrustum.h"
#include "PalvoSDK/Layer/Geometry/FlatShadingGeometryShader.h"
#include "PalvoSDK/Layer/Geometry/ReferenceGeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/PBRBasedGeometryRenderer.h"
#include "PalvoSDK/Layer/Geometry/GroupGeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/GeometryRenderer.h"
#include "PalvoSDK/Layer/Geometry/GeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/TextureLayerBasedSurfaceComponent.h"
#include "PalvoSDK/Layer/Geometry/ShaderDirectionalMapGenerator.h"
#include "PalvoSDK/Layer/Geometry/DirectionalMapBasedSurfaceComponent.h"
#include "PalvoSDK/Layer/Geometry/PBRSurfaceColorizer.h"
#include "PalvoSDK/Layer/Geometry/FocusParameters.h"
#include "PalvoSDK/Layer/Geometry/GroupLightShader.h"
#include "PalvoSDK/Layer/Geometry/LightComponentParameters.h"
#include "PalvoSDK/Layer/Geometry/LightFragmentColorShader.h"
#include "PalvoSDK/Layer/Geometry/LightShaderSelection.h"
#include "PalvoSDK/Layer/Geometry/LightSpecularParameters.h"
#include "PalvoSDK/Layer/Geometry/LightVisibilityScope.h"
#include "PalvoSDK/Layer/Geometry/Matrix3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/OrthographicFrustum.h"
#include "PalvoSDK/Layer/Geometry/ParticleAttributes.h"
#include "PalvoSDK/Layer/Geometry/Placed3dLayer.h"
#include "PalvoSDK/Layer/Geometry/PositionSampler.h"
#include "PalvoSDK/Layer/Geometry/StandardLight.h"
#include "PalvoSDK/Layer/Geometry/StandardLightShader.h"
#include "PalvoSDK/Layer/Geometry/SurfaceState.h"
#include "PalvoSDK/Layer/Geometry/UVMapping.h"
#include "PalvoSDK/Layer/Geometry/ClippingDistanceInterval.h"
#include "PalvoSDK/Layer/Geometry/CompositeGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/FullGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/GeometryMask.h"
#include "PalvoSDK/Layer/Geometry/GeometryMaskBasedFragmentModifier.h"
#include "PalvoSDK/Layer/Geometry/MultiplyGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/Mapping3d.h"
#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/Layer/Geometry/LightShader.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/CompoBaker.h"
#include "PalvoSDK/Layer/ElementWithMappingWeakPointer.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/GroupLayer.h"
#include "PalvoSDK/Layer/LayerBasedLayer.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/LayerVectorScene.h"
#include "PalvoSDK/Layer/Geometry/Light.h"
#include "PalvoSDK/Layer/MaterialBank.h"
#include "PalvoSDK/Layer/NonRenderedLayer.h"
#include "PalvoSDK/Layer/NullLayer.h"
#include "PalvoSDK/Layer/ReferenceLayer.h"
#include "PalvoSDK/Layer/RayTracedLayer.h"
#include "PalvoSDK/Layer/RayTracedTexture.h"
#include "PalvoSDK/Layer/ReferenceScene.h"
#include "PalvoSDK/Layer/OwnedGeometryGenerator.h"
#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Layer/SceneDocument.h"
#include "PalvoSDK/Layer/SceneDocumentImportOptions.h"
#include "PalvoSDK/Layer/SceneTarget.h"
#include "PalvoSDK/Layer/Texture/FragmentModifier.h"
#include "PalvoSDK/Layer/Texture/ColorSelector.h"
#include "PalvoSDK/Layer/Texture/FullMaskTexture.h"
#include "PalvoSDK/Layer/Texture/NormalizeMaskTexture.h"
#include "PalvoSDK/Layer/Texture/TextureMask.h"
#include "PalvoSDK/Layer/Texture/TextureMaskMixedTexture.h"
#include "PalvoSDK/Layer/Texture/TextureMaskTexture.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Layer/Texture/TextureModifier.h"
#include "PalvoSDK/Layer/TestPatternTextureGenerator.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/Layer/TextureRendererEffect.h"
#include "PalvoSDK/Layer/Geometry/Placed3dElement.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientationSize3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/PositionTargetRoll3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/RendererDepthSettings.h"
#include "PalvoSDK/Layer/Geometry/TargetOrientationDistance3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/ApplyTextureMaskVertexModifier.h"
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/GeometryModifier.h"
#include "PalvoSDK/Layer/Geometry/Homogeneous2dVertexModifier.h"
#include "PalvoSDK/Layer/Geometry/ParametricGeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/PlaneGeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/ShaderVertexGeometryModifier.h"
#include "PalvoSDK/Layer/Geometry/TextureBasedVertexModifier.h"
#include "PalvoSDK/Layer/Geometry/TextureLayerBasedVertexGeometryModifier.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/Texture/GroupTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/Texture/ExternalImageTextureGenerator.h"
#include "PalvoSDK/Layer/Texture/RenderedTextureGenerator.h"
#include "PalvoSDK/Layer/Texture/ShaderBasedTextureGenerator.h"
#include "PalvoSDK/Layer/Texture/Placement2dPreset.h"
#include "PalvoSDK/Layer/Texture/PreRasterizableTextureModifier.h"
#include "PalvoSDK/Layer/Texture/ScaleFactorPlacement2dScale.h"
#include "PalvoSDK/Layer/Texture/Single3dTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/SizePlacement2dScale.h"
#include "PalvoSDK/Project/Stage/ColorStoredPixelLocator.h"
#include "PalvoSDK/Project/Stage/FixtureStageElement.h"
#include "PalvoSDK/Project/Stage/FixtureType.h"
#include "PalvoSDK/Project/Stage/FixtureTypeSelection.h"
#include "PalvoSDK/Project/Stage/GroupStageElement.h"
#include "PalvoSDK/Project/Stage/LedScreen.h"
#include "PalvoSDK/Project/Stage/LocatorDetection.h"
#include "PalvoSDK/Project/Stage/LocatorIdentifier.h"
#include "PalvoSDK/Project/Stage/MapperPoint.h"
#include "PalvoSDK/Project/Stage/MappingStageElement.h"
#include "PalvoSDK/Project/Stage/Placement3dInvalidator.h"
#include "PalvoSDK/Project/Stage/PointLocator.h"
#include "PalvoSDK/Project/Stage/RootStageElement.h"
#include "PalvoSDK/Project/Stage/StageDisplay.h"
#include "PalvoSDK/Project/Stage/StageDisplayColorizer.h"
#include "PalvoSDK/Project/Stage/StageDisplaySelection.h"
#include "PalvoSDK/Project/Stage/StageRenderingMode.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Project/Stage/Surface.h"
#include "PalvoSDK/Project/Stage/Surface3dMappingFragmentColorShader.h"
#include "PalvoSDK/Project/Stage/SurfaceLightShader.h"
#include "PalvoSDK/Project/Stage/TrackerIdentifier.h"
#include "PalvoSDK/Project/Stage/TrackingSystem.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/Layer/Texture/BorderParameters.h"
#include "PalvoSDK/Layer/Shape/PathInterpolation.h"
#include "PalvoSDK/Layer/Shape/Path2dTangents.h"
#include "PalvoSDK/Layer/Shape/Path2dControlPoint.h"
#include "PalvoSDK/Layer/Shape/Path2d.h"
#include "PalvoSDK/Layer/Shape/ShapeContext.h"
#include "PalvoSDK/Layer/Shape/Shape.h"
#include "PalvoSDK/Layer/Shape/EmptyShape.h"
#include "PalvoSDK/Layer/Shape/DecoratorShape.h"
#include "PalvoSDK/Layer/Shape/PlacedShape.h"
#include "PalvoSDK/Layer/Shape/MergedShape.h"
#include "PalvoSDK/Layer/Shape/RenderShapeShader.h"
#include "PalvoSDK/Layer/Shape/RenderedShape.h"
#include "PalvoSDK/Layer/Shape/ShapeList.h"
#include "PalvoSDK/Layer/Shape/SingleShapeList.h"
#include "PalvoSDK/Layer/Shape/PlacedShapeList.h"
#include "PalvoSDK/Layer/Shape/RenderedShapeList.h"
#include "PalvoSDK/Layer/Shape/MergedShapeList.h"
#include "PalvoSDK/Layer/Shape/ShapeModifier.h"
#include "PalvoSDK/Layer/Shape/ParallelModifiedShapeList.h"
#include "PalvoSDK/Layer/Shape/ParallelShapeModifier.h"
#include "PalvoSDK/Layer/Shape/ShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/AtomicShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/ShaderBasedShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/ShapeJoinerOptions.h"
#include "PalvoSDK/Layer/Shape/GroupShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/ShapeRenderer.h"
#include "PalvoSDK/Layer/Shape/AtomicShapeRenderer.h"
#include "PalvoSDK/Layer/Shape/ShapeColorizer.h"
#include "PalvoSDK/Layer/Shape/ShaderBasedShapeRenderer.h"
#include "PalvoSDK/Layer/Shape/GroupShapeRenderer.h"
#include "PalvoSDK/Layer/Shape/ShapeLayer.h"
#include "PalvoSDK/Layer/Texture/AlphaTestFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/ColorFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/ColorModifier.h"
#include "PalvoSDK/Layer/Texture/ColorTextureModifier.h"
#include "PalvoSDK/Layer/Texture/DashedFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/ExposureColorModifier.h"
#include "PalvoSDK/Layer/Texture/ExposureFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/HomogeneousClipFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/ModifiedTexture.h"
#include "PalvoSDK/Layer/Texture/ModifyColorTexture.h"
#include "PalvoSDK/Layer/Texture/SimpleModifiedTexture.h"
#include "PalvoSDK/Project/Pipeline/Channel.h"
#include "PalvoSDK/Project/Pipeline/Channel3d.h"
#include "PalvoSDK/Project/Pipeline/Channel3dSelection.h"
#include "PalvoSDK/Project/Pipeline/ChannelData.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/ContentAreaSelection.h"
#include "PalvoSDK/Project/Pipeline/ContentAreaTargetFragmentModifier.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Mapping.h"
#include "PalvoSDK/Project/Pipeline/ModifierStackChannel.h"
#include "PalvoSDK/Project/Pipeline/MouseCrossVideoPostProcessor.h"
#include "PalvoSDK/Project/Pipeline/PipelineSourceWeakPointer.h"
#include "PalvoSDK/Project/Pipeline/PixelizedTexture.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Pipeline/RenderedVideoPostProcessor.h"
#include "PalvoSDK/Project/Pipeline/VideoOutput.h"
#include "PalvoSDK/Project/Pipeline/VideoPostProcessor.h"
#include "PalvoSDK/Project/Pipeline/VideoRasterizerInfo.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/ProjectCreationWizard.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "PalvoSDK/Element/ElementVisitor.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/Tests/ClassTableTestSupport.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tool/Animation/MainAnimationOwnedPointer.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"

#include <algorithm>

namespace palvo
{
namespace
{

/** The classes of the layer and project modules, in their libraries' order: name, base, abstract,
    the extension of the documents that hold them, own variables with their classes, static class. */
struct LayerAndProjectRow
{
    // The name is the key for zek::findClass, which must give the same class object as staticClass
    // below. It also labels failures, and the removal tests look it up once more to see that
    // nothing answers to it.
    const char* name;
    // Compared with the text of the base class's expression after its spaces are taken out, so a
    // parametric base is written here without spaces, as in "WeakPointer(Element)" or
    // "HierarchicalSelection(ContentArea)". A space typed in a row would make that row fail.
    const char* base;
    // Checked in two ways: against what the class says of itself, and against whether
    // createObject() gives an object. A row marked true therefore also demands that making the
    // class by name yields null.
    bool abstract;
    // A null here means that the extension is not checked for this class; it does not state that
    // the class has none. A row with text demands exactly that text, also where the base class has
    // another: Scene expects "scene" although its base LayerBasedLayer expects "layer".
    const char* documentExtension;
    // Only what the class adds to its base goes here, as name and class. LayerWithTextureModifiers
    // lists modifiers, opacity and blendingMode, and LayerBasedLayer, which derives from it and
    // adds nothing, has an empty list. A variable moved up or down the hierarchy must move between
    // rows as well.
    std::vector<std::pair<const char*, const char*>> ownVariables;
    // A function and not a stored pointer, because the tables outlive the classes: the rows stay
    // while the library is removed, and asking again then has to give null. A lambda converts to
    // this pointer only when it returns exactly zek::Class*, so a row whose call yields another
    // pointer type spells the return type out, as the getInstance() rows do.
    zek::Class* (*staticClass)();
};

// Row r describes the class at index r of the "PalvoSDK/Layer" library itself; the classes of its
// sub-libraries have tables of their own. The order is that of registration, not of inheritance:
// RayTracedLayer is row 4 and its base LayerWithTextureModifiers is row 7. A new class goes in at
// the place where the library registers it, as the position is checked too.
const LayerAndProjectRow layerLibraryRows[] =
{
    { "SceneTargetWeakPointer", "WeakPointer(Element)", false, nullptr, {}, [] { return SceneTargetWeakPointer::getStaticClass(); } },
    { "Layer", "AnnotatedElement", true, "layer", { { "worldMatrix", "Matrix4d" } }, [] { return Layer::getStaticClass(); } },
    { "NonRenderedLayer", "Layer", true, "layer", {}, [] { return NonRenderedLayer::getStaticClass(); } },
    { "RayTracedTexture", "Texture", true, nullptr,
      { { "inverseProjectionMatrix", "Matrix4d" }, { "inverseModelViewMatrix", "Matrix4d" } },
      [] { return RayTracedTexture::getStaticClass(); } },
    { "RayTracedLayer", "LayerWithTextureModifiers", true, "layer", {},
      [] () -> zek::Class* { return RayTracedLayerClass::getInstance(); } },
    { "DepthReadRayTracedLayer", "RayTracedLayer", true, "layer", {},
      [] () -> zek::Class* { return DepthReadRayTracedLayerClass::getInstance(); } },
    { "LayerVectorScene", "Layer", false, "layer", {}, [] { return LayerVectorScene::getStaticClass(); } },
    { "LayerWithTextureModifiers", "Layer", true, "layer",
      { { "modifiers", "OwnedVector(TextureModifier)" }, { "opacity", "Percentage" }, { "blendingMode", "BlendingMode" } },
      [] { return LayerWithTextureModifiers::getStaticClass(); } },
    { "LayerBasedLayer", "LayerWithTextureModifiers", true, "layer", {}, [] { return LayerBasedLayer::getStaticClass(); } },
    { "GroupLayer", "Layer", false, "layer", { { "placement", "OwnedPointer(Placement2d)" }, { "layers", "OwnedVector(Layer)" } },
      [] { return GroupLayer::getStaticClass(); } },
    { "SceneBaker", "ElementBaker", true, nullptr, {}, [] { return SceneBaker::getStaticClass(); } },
    { "Scene", "LayerBasedLayer", false, "scene", { { "mainAnimation", "MainAnimationOwnedPointer" }, { "layers", "OwnedVector(Layer)" } },
      [] { return Scene::getStaticClass(); } },
    { "SceneImportMapping", "Object", false, nullptr,
      { { "sourceTarget", "SceneTargetWeakPointer" }, { "label", "String" }, { "localTarget", "SceneTargetWeakPointer" },
        { "error", "String" }, { "warnings", "StringVector" } },
      [] { return SceneImportMapping::getStaticClass(); } },
    { "SceneDocumentImportOptions", "DocumentImportOptions", false, nullptr, { { "mappings", "OwnedVector(SceneImportMapping)" } },
      [] { return SceneDocumentImportOptions::getStaticClass(); } },
    { "SceneTargetInformation", "Object", false, nullptr,
      { { "target", "SceneTargetWeakPointer" }, { "label", "String" }, { "resolution", "PixelSize" } },
      [] { return SceneTargetInformation::getStaticClass(); } },
    { "SceneDocument", "Document(Scene)", false, nullptr, { { "targets", "OwnedVector(SceneTargetInformation)" } },
      [] { return SceneDocument::getStaticClass(); } },
    { "ReferenceLayer", "Layer", false, "layer", { { "referencer", "Referencer(Layer)" } }, [] { return ReferenceLayer::getStaticClass(); } },
    { "ReferenceScene", "Layer", false, "layer",
      { { "referencer", "Referencer(Scene)" }, { "opacity", "Percentage" }, { "blendingMode", "BlendingMode" } },
      [] { return ReferenceScene::getStaticClass(); } },
};

/** The pipeline library's classes, in its order. */
const LayerAndProjectRow pipelineLibraryRows[] =
{
    { "VideoRasterizerInfo", "Object", false, nullptr, {}, [] { return VideoRasterizerInfo::getStaticClass(); } },
    { "VideoPostProcessor", "Element", true, nullptr, {}, [] { return VideoPostProcessor::getStaticClass(); } },
    { "RenderedVideoPostProcessor", "VideoPostProcessor", true, nullptr, {}, [] { return RenderedVideoPostProcessor::getStaticClass(); } },
    { "MouseCrossVideoPostProcessor", "RenderedVideoPostProcessor", false, nullptr, {},
      [] { return MouseCrossVideoPostProcessor::getStaticClass(); } },
    { "Mapping", "AnnotatedElement", true, nullptr, { { "isDefaultTarget", "Boolean" }, { "resolution", "ImageResolution" } },
      [] { return Mapping::getStaticClass(); } },
    { "ContentAreaTargetFragmentModifier", "FragmentModifier", false, nullptr,
      { { "inverseWindowMatrix", "Matrix4d" }, { "maskTexture", "WeakPointer(Texture)" } },
      [] { return ContentAreaTargetFragmentModifier::getStaticClass(); } },
    { "ContentArea", "Element", false, nullptr,
      { { "isDefaultTarget", "Boolean" }, { "resolution", "InheritableImageResolution" }, { "displayHelperWireframe", "Boolean" },
        { "placement", "OwnedPointer(Placement2d)" }, { "placementTransform", "Homogeneous2dTransform" },
        { "masks", "OwnedVector(TextureMask)" }, { "areas", "OwnedVector(ContentArea)" } },
      [] { return ContentArea::getStaticClass(); } },
    { "ContentMapVideoRasterizer", "VideoRasterizer", false, nullptr, {},
      [] { return ContentMapVideoRasterizer::getStaticClass(); } },
    { "ContentMap", "AnnotatedElement", false, nullptr,
      { { "rasterizer", "ContentMapVideoRasterizer" }, { "rootArea", "ContentArea" }, { "modifiers", "OwnedVector(TextureModifier)" },
        { "opacity", "Percentage" }, { "signalMonitor", "VideoSignalMonitor" }, { "prepassRendering", "Boolean" },
        { "isRequiredLocally", "Boolean" }, { "currentCamera", "WeakPointer(Camera)" }, { "additionalOversize", "Option(Percentage)" },
        { "discardCameraDataDelay", "Boolean" } },
      [] { return ContentMap::getStaticClass(); } },
    { "ProcessorCompo", "Compo", false, "compo",
      { { "opacity", "Percentage" }, { "signalMonitor", "VideoSignalMonitor" }, { "customPostProcessor", "OwnedPointer(VideoPostProcessor)" },
        { "mousePosition", "Vector2d" }, { "prepassRendering", "Boolean" }, { "isRequiredLocally", "Boolean" } },
      [] { return ProcessorCompo::getStaticClass(); } },
    { "PixelizedTexture", "DecoratorTexture", false, nullptr, { { "resolution", "PixelSize" }, { "displayPixelEdges", "Boolean" } },
      [] { return PixelizedTexture::getStaticClass(); } },
    { "PipelineSourceWeakPointer", "WeakPointer(Element)", false, nullptr, {},
      [] { return PipelineSourceWeakPointer::getStaticClass(); } },
    { "VideoOutput", "Element", false, nullptr, { { "source", "PipelineSourceWeakPointer" }, { "outputDevice", "VideoOutputDeviceSelector" } },
      [] { return VideoOutput::getStaticClass(); } },
    { "PipelineParameters", "Element", false, nullptr,
      { { "defaultTarget", "SceneTargetWeakPointer" }, { "default3dChannel", "WeakPointer(Channel3d)" },
        { "defaultContentQuality", "RenderingParameters" }, { "defaultProcessorQuality", "RenderingParameters" },
        { "timeBase", "VideoTimeBase" }, { "disableAutomaticVideoOutput", "Boolean" } },
      [] { return PipelineParameters::getStaticClass(); } },
    { "Channel", "AnnotatedElement", true, nullptr,
      { { "opacity", "Percentage" }, { "signalMode", "VideoSignalMode" }, { "isDefaultTarget", "Boolean" }, { "isRequiredLocally", "Boolean" } },
      [] { return Channel::getStaticClass(); } },
    { "Channel3d", "Channel", false, nullptr,
      { { "currentCamera", "WeakPointer(Camera)" }, { "additionalOversize", "Option(Percentage)" }, { "discardCameraDataDelay", "Boolean" },
        { "deprojectionDistance", "PositiveMeters" }, { "channels", "OwnedVector(Channel3d)" } },
      [] { return Channel3d::getStaticClass(); } },
    { "ModifierStackChannel", "Channel", false, nullptr, { { "resolution", "ImageResolution" } },
      [] { return ModifierStackChannel::getStaticClass(); } },
    { "ChannelData", "Object", true, nullptr, { { "channel", "WeakPointer(Channel)" } }, [] { return ChannelData::getStaticClass(); } },
    { "Pipeline", "AnnotatedElement", false, nullptr,
      { { "parameters", "PipelineParameters" }, { "channels", "OwnedVector(Channel)" }, { "virtualScreens", "OwnedVector(Mapping)" },
        { "contentMaps", "OwnedVector(ContentMap)" }, { "processors", "OwnedVector(ProcessorCompo)" }, { "stage", "RootStageElement" },
        { "outputs", "OwnedVector(VideoOutput)" }, { "pipelineDirty", "AsyncTrigger" }, { "manualVideoOutputsCreation", "Trigger" } },
      [] { return Pipeline::getStaticClass(); } },
    { "PipelineNodeType", "Enumeration", false, nullptr, {}, [] { return PipelineNodeType::getStaticClass(); } },
    { "ContentAreaSelection", "HierarchicalSelection(ContentArea)", false, nullptr, {},
      [] { return ContentAreaSelection::getStaticClass(); } },
    { "Channel3dSelection", "HierarchicalSelection(Channel3d)", false, nullptr, {}, [] { return Channel3dSelection::getStaticClass(); } },
};

// The classes that sit directly in "PalvoSDK/Project"; those of its pipeline and stage
// sub-libraries are listed apart. The removal test of the pipeline counts these rows too, to show
// that they are gone by the time the pipeline goes.
const LayerAndProjectRow projectLibraryRows[] =
{
    { "Project", "AnnotatedElement", false, "project", { { "pipeline", "Pipeline" }, { "masterScene", "Scene" } },
      [] { return Project::getStaticClass(); } },
    { "ProjectDocument", "Document(Project)", false, nullptr, { { "editedFiles", "OwnedVector(FileReference)" } },
      [] { return ProjectDocument::getStaticClass(); } },
    { "ProjectCreationWizard", "Object", true, nullptr, {}, [] { return ProjectCreationWizard::getStaticClass(); } },
};

// The classes of "PalvoSDK/Project/Stage", used by the registration test alone. Several rows have
// bases that another library registers, such as VideoProjectorFrustum, whose base
// PerspectiveFrustum is a row of the geometry table; the variables of that base are listed there
// and not again here.
const LayerAndProjectRow projectStageLibraryRows[] =
{
    { "StageRenderingMode", "Enumeration", false, nullptr, {}, [] { return StageRenderingMode::getStaticClass(); } },
    { "StageRenderingOptions", "Object", false, nullptr,
      { { "renderingMode", "StageRenderingMode" }, { "videoProjectorLights", "Boolean" }, { "ledLights", "Boolean" },
        { "displayedChannels", "Channel3dSelection" }, { "maxIllumination", "Illuminance" }, { "maxBrightness", "Brightness" },
        { "defaultGammaValue", "GammaValue" } },
      [] { return StageRenderingOptions::getStaticClass(); } },
    { "StageElement", "Placed3dElement", true, nullptr, { { "worldMatrix", "Matrix4d" } }, [] { return StageElement::getStaticClass(); } },
    { "Placement3dInvalidator", "Object", false, nullptr, { { "dirtyStageElements", "Selection(StageElement)" } },
      [] { return Placement3dInvalidator::getStaticClass(); } },
    { "StageDisplay", "StageElement", true, nullptr,
      { { "source", "PipelineSourceWeakPointer" }, { "processor", "ProcessorCompo" }, { "displayLocators", "Boolean" },
        { "locators", "OwnedVector(Locator)" }, { "connectedSides", "QuadrilateralSides" } },
      [] { return StageDisplay::getStaticClass(); } },
    { "StageDisplayColorizer", "FragmentColorShader", true, nullptr,
      { { "displayMatrix", "Matrix4d" }, { "pixelLocator", "WeakPointer(PixelLocator)" } },
      [] { return StageDisplayColorizer::getStaticClass(); } },
    { "SurfaceLightShader", "LightShader", false, nullptr, { { "texture", "WeakPointer(Texture)" } },
      [] { return SurfaceLightShader::getStaticClass(); } },
    { "FixtureType", "Element", true, nullptr, { { "dmxFootprint", "PositiveInteger" } }, [] { return FixtureType::getStaticClass(); } },
    { "FixtureStageElement", "StageElement", true, nullptr,
      { { "type", "WeakPointer(FixtureType)" }, { "dmxAddress", "Option(UniverseComponentSelector)" }, { "dmxFootprint", "PositiveInteger" } },
      [] { return FixtureStageElement::getStaticClass(); } },
    { "GroupStageElement", "StageElement", false, "stage",
      { { "defaultCameraResolution", "ImageResolution" }, { "cameras", "OwnedVector(Camera)" }, { "elements", "OwnedVector(StageElement)" },
        { "dontUpdateSubTree", "Boolean" }, { "dontRenderSubTree", "Boolean" }, { "dontComputeLayerVersion", "Boolean" } },
      [] { return GroupStageElement::getStaticClass(); } },
    { "RootStageElement", "GroupStageElement", false, nullptr, {}, [] { return RootStageElement::getStaticClass(); } },
    { "PixelLocator", "Object", false, nullptr, {}, [] { return PixelLocator::getStaticClass(); } },
    { "ColorStoredPixelLocator", "PixelLocator", false, nullptr, {}, [] { return ColorStoredPixelLocator::getStaticClass(); } },
    { "LedScreen", "StageDisplay", true, nullptr, { { "resolution", "InheritableImageResolution" } },
      [] { return LedScreen::getStaticClass(); } },
    { "Surface", "StageDisplay", false, nullptr,
      { { "geometry", "OwnedPointer(GeometryGenerator)" }, { "renderer", "OwnedPointer(GeometryLayerUser)" } },
      [] { return Surface::getStaticClass(); } },
    { "Surface3dMappingFragmentColorShader", "FragmentColorShader", false, nullptr,
      { { "mapping", "WeakPointer(Mapping3d)" }, { "texture", "WeakPointer(Texture)" }, { "mappingInverseModelMatrix", "Matrix4d" } },
      [] { return Surface3dMappingFragmentColorShader::getStaticClass(); } },
    { "MappingStageElement", "StageDisplay", false, nullptr,
      { { "mapping", "OwnedPointer(Mapping3d)" }, { "elements", "Selection(StageElement)" }, { "exclude", "Boolean" } },
      [] { return MappingStageElement::getStaticClass(); } },
    { "VideoProjectorFrustum", "PerspectiveFrustum", false, nullptr,
      { { "throwRatio", "PositiveMeters" }, { "focalDistance", "PositiveMeters" }, { "autoFocalDistance", "Boolean" } },
      [] { return VideoProjectorFrustum::getStaticClass(); } },
    { "VideoProjectorLuminance", "Object", false, nullptr,
      { { "intensity", "LuminousPower" }, { "intensityMultiplier", "PositiveReal" }, { "contrast", "Rational" } },
      [] { return VideoProjectorLuminance::getStaticClass(); } },
    { "VideoProjector", "StageElement", false, nullptr,
      { { "optics", "VideoProjectorFrustum" }, { "luminance", "VideoProjectorLuminance" }, { "processor", "ProcessorCompo" },
        { "mirror", "Option(PositionOrientation3dPlacement)" } },
      [] { return VideoProjector::getStaticClass(); } },
    { "LocatorIdentifier", "Object", true, nullptr, {}, [] { return LocatorIdentifier::getStaticClass(); } },
    { "Locator", "Placed3dElement", true, nullptr, {}, [] { return Locator::getStaticClass(); } },
    { "PointLocator", "Locator", false, nullptr, {}, [] { return PointLocator::getStaticClass(); } },
    { "LocatorDetection", "Element", true, nullptr, { { "locator", "WeakPointer(Locator)" }, { "error", "PositivePixels" } },
      [] { return LocatorDetection::getStaticClass(); } },
    { "MapperPoint", "Object", false, nullptr,
      { { "locator", "WeakPointer(PointLocator)" }, { "input", "Canvas2dPosition" }, { "output", "Canvas2dPosition" } },
      [] { return MapperPoint::getStaticClass(); } },
    { "TrackerIdentifier", "ControllerIdentifier", true, nullptr, { { "name", "String" } },
      [] { return TrackerIdentifier::getStaticClass(); } },
    { "TrackerData", "Object", false, nullptr,
      { { "frameNumber", "PositiveInteger" }, { "frameTime", "Seconds" }, { "position", "Position3d" }, { "orientation", "EulerAngles" },
        { "data", "ObjectOwnedPointer" } },
      [] { return TrackerData::getStaticClass(); } },
    { "TrackerDataHistory", "Object", false, nullptr,
      { { "historySize", "StrictlyPositiveInteger" }, { "lastFrameTime", "Seconds" }, { "history", "OwnedVector(TrackerData)" },
        { "historyPosition", "PositiveInteger" } },
      [] { return TrackerDataHistory::getStaticClass(); } },
    { "Tracker", "Placed3dElement", false, nullptr,
      { { "identifier", "String" }, { "data", "ObjectOwnedPointer" }, { "correctionPosition", "Position3d" },
        { "correctionOrientation", "EulerAngles" }, { "noTranslationThreshold", "Option(PositiveMeters)" },
        { "noRotationThreshold", "Option(PositiveAngle)" } },
      [] { return Tracker::getStaticClass(); } },
    { "TrackingSystem", "StageElement", false, nullptr,
      { { "device", "ControlDeviceSelector" }, { "trackers", "OwnedVector(Tracker)" }, { "autoRemoveTimeout", "Option(Seconds)" } },
      [] { return TrackingSystem::getStaticClass(); } },
    { "StageDisplaySelection", "HierarchicalSelection(StageDisplay)", false, nullptr, {},
      [] { return StageDisplaySelection::getStaticClass(); } },
    { "FixtureTypeSelection", "HierarchicalSelection(FixtureType)", false, nullptr, {},
      [] { return FixtureTypeSelection::getStaticClass(); } },
};

// The classes of "PalvoSDK/Layer/Texture". The library decides the table, not the folder of the
// header: Compo, CompoBaker and VideoRasterizer are included from the layer folder and still
// belong here. ExternalResolutionTextureGenerator and ConfigurableResolutionTextureGenerator both
// list a resolution because they are siblings under TextureGenerator, which has none.
const LayerAndProjectRow layerTextureLibraryRows[] =
{
    { "BorderParameters", "Object", false, nullptr,
      { { "link", "FrameSidesLink" }, { "top", "ClampedVerticalCanvasValue" }, { "bottom", "ClampedVerticalCanvasValue" },
        { "left", "ClampedHorizontalCanvasValue" }, { "right", "ClampedHorizontalCanvasValue" } },
      [] { return BorderParameters::getStaticClass(); } },
    { "FeatherParameters", "BorderParameters", false, nullptr, { { "exponent", "PositiveReal" }, { "centralBrightness", "Percentage" } },
      [] { return FeatherParameters::getStaticClass(); } },
    { "Placement2d", "Element", true, nullptr, { { "anchor", "Canvas2dPosition" } }, [] { return Placement2d::getStaticClass(); } },
    { "Placement2dPreset", "Enumeration", false, nullptr, {}, [] { return Placement2dPreset::getStaticClass(); } },
    { "Placement2dOrientation", "Enumeration", false, nullptr, {}, [] { return Placement2dOrientation::getStaticClass(); } },
    { "Placement2dScale", "Object", true, nullptr, {}, [] { return Placement2dScale::getStaticClass(); } },
    { "Placement2dScaleOwnedPointer", "OwnedPointer(Placement2dScale)", false, nullptr, {},
      [] { return Placement2dScaleOwnedPointer::getStaticClass(); } },
    { "Parametric2dPlacement", "Placement2d", false, nullptr,
      { { "position", "Canvas2dPosition" }, { "scale", "Placement2dScaleOwnedPointer" }, { "rotation", "Angle" },
        { "orientation", "Placement2dOrientation" }, { "horizontalFlip", "Boolean" }, { "verticalFlip", "Boolean" },
        { "linkTo", "WeakPointer(TextureRenderer)" }, { "linkToMatrix", "Matrix4d" }, { "previousMatrix", "Matrix4d" } },
      [] { return Parametric2dPlacement::getStaticClass(); } },
    { "MaskTexture", "Texture", false, nullptr, { { "inverse", "Boolean" } }, [] { return MaskTexture::getStaticClass(); } },
    { "FullMaskTexture", "MaskTexture", false, nullptr, { { "opacity", "Percentage" } }, [] { return FullMaskTexture::getStaticClass(); } },
    { "NormalizeMaskTexture", "MaskTexture", false, nullptr, { { "maskTexture", "WeakPointer(MaskTexture)" }, { "opacity", "Percentage" } },
      [] { return NormalizeMaskTexture::getStaticClass(); } },
    { "TextureMaskTexture", "MaskTexture", false, nullptr, { { "texture", "WeakPointer(Texture)" }, { "opacity", "Percentage" } },
      [] { return TextureMaskTexture::getStaticClass(); } },
    { "TextureMaskMixedTexture", "Texture", false, nullptr,
      { { "inputTexture1", "WeakPointer(Texture)" }, { "inputTexture2", "WeakPointer(Texture)" }, { "maskTexture", "WeakPointer(Texture)" },
        { "sourceLevel", "Percentage" } },
      [] { return TextureMaskMixedTexture::getStaticClass(); } },
    { "TextureMaskBlendingMode", "Enumeration", false, nullptr, {}, [] { return TextureMaskBlendingMode::getStaticClass(); } },
    { "TextureMask", "AnnotatedElement", true, nullptr,
      { { "resolution", "InheritableImageResolution" }, { "blendingMode", "TextureMaskBlendingMode" }, { "opacity", "Percentage" },
        { "inverse", "Boolean" } },
      [] { return TextureMask::getStaticClass(); } },
    { "ColorSelector", "Element", true, nullptr, {}, [] { return ColorSelector::getStaticClass(); } },
    { "TextureGenerator", "AnnotatedElement", true, "compo", { { "modifiers", "OwnedVector(TextureModifier)" } },
      [] { return TextureGenerator::getStaticClass(); } },
    { "ExternalResolutionTextureGenerator", "TextureGenerator", true, "compo",
      { { "sourceResolution", "PixelSize" }, { "extractor", "OwnedPointer(Placement2d)" }, { "resolution", "InheritableImageResolution" } },
      [] { return ExternalResolutionTextureGenerator::getStaticClass(); } },
    { "ExternalImageTextureGenerator", "ExternalResolutionTextureGenerator", true, "compo",
      { { "interpretAlpha", "Option(OwnedPointer(AlphaInterpreter))" }, { "gammaValue", "Option(GammaValue)" }, { "alphaLayer", "Boolean" } },
      [] { return ExternalImageTextureGenerator::getStaticClass(); } },
    { "ConfigurableResolutionTextureGenerator", "TextureGenerator", true, "compo", { { "resolution", "InheritableImageResolution" } },
      [] { return ConfigurableResolutionTextureGenerator::getStaticClass(); } },
    { "ShaderBasedTextureGenerator", "ConfigurableResolutionTextureGenerator", true, "compo", {},
      [] { return ShaderBasedTextureGenerator::getStaticClass(); } },
    { "RenderedTextureGenerator", "ConfigurableResolutionTextureGenerator", true, "compo", {},
      [] { return RenderedTextureGenerator::getStaticClass(); } },
    { "TextureModifier", "AnnotatedElement", true, "2dm", { { "intensity", "Percentage" }, { "masks", "OwnedVector(TextureMask)" } },
      [] { return TextureModifier::getStaticClass(); } },
    { "PreRasterizableTextureModifier", "TextureModifier", true, "2dm",
      { { "autoPreRasterize", "Boolean" }, { "preRasterize", "Boolean" }, { "preRasterizeQuality", "RenderingParameters" } },
      [] { return PreRasterizableTextureModifier::getStaticClass(); } },
    { "ModifiedTexture", "Texture", true, nullptr, { { "inputTexture", "WeakPointer(Texture)" }, { "maskTexture", "WeakPointer(Texture)" } },
      [] { return ModifiedTexture::getStaticClass(); } },
    { "SimpleModifiedTexture", "ModifiedTexture", false, nullptr, { { "modifiedTexture", "WeakPointer(Texture)" } },
      [] { return SimpleModifiedTexture::getStaticClass(); } },
    { "ModifyColorTexture", "Texture", false, nullptr,
      { { "inputTexture", "WeakPointer(Texture)" }, { "maskTexture", "WeakPointer(Texture)" }, { "colorModifier", "WeakPointer(ColorModifier)" } },
      [] { return ModifyColorTexture::getStaticClass(); } },
    { "ColorTextureModifier", "TextureModifier", true, "2dm", {}, [] { return ColorTextureModifier::getStaticClass(); } },
    { "TextureRenderer", "AnnotatedElement", true, nullptr, { { "opacity", "Percentage" }, { "modifiers", "OwnedVector(TextureModifier)" } },
      [] { return TextureRenderer::getStaticClass(); } },
    { "GroupTextureRenderer", "TextureRenderer", false, nullptr,
      { { "placement", "OwnedPointer(Placement2d)" }, { "renderers", "OwnedVector(TextureRenderer)" } },
      [] { return GroupTextureRenderer::getStaticClass(); } },
    { "TextureRendererEffect", "Element", true, nullptr, {}, [] { return TextureRendererEffect::getStaticClass(); } },
    { "LeafTextureRenderer", "TextureRenderer", true, nullptr, { { "blendingMode", "BlendingMode" }, { "wrapModes", "FrameWrapModes" } },
      [] { return LeafTextureRenderer::getStaticClass(); } },
    { "Leaf3dTextureRenderer", "LeafTextureRenderer", true, nullptr, { { "depthBuffer", "RendererDepthSettings" } },
      [] { return Leaf3dTextureRenderer::getStaticClass(); } },
    { "SingleTextureRenderer", "LeafTextureRenderer", false, nullptr,
      { { "placement", "OwnedPointer(Placement2d)" }, { "target", "SceneTargetWeakPointer" }, { "effects", "OwnedVector(TextureRendererEffect)" } },
      [] { return SingleTextureRenderer::getStaticClass(); } },
    { "Single3dTextureRenderer", "Leaf3dTextureRenderer", false, nullptr,
      { { "pitch", "Size2d(PositiveMillimeters)" }, { "placement", "OwnedPointer(Placement3d)" }, { "anchor", "Canvas2dPosition" },
        { "texturePlacement", "OwnedPointer(Placement2d)" } },
      [] { return Single3dTextureRenderer::getStaticClass(); } },
    { "TextureLayer", "Layer", false, "layer", { { "generator", "OwnedPointer(TextureGenerator)" }, { "renderer", "OwnedPointer(TextureRenderer)" } },
      [] { return TextureLayer::getStaticClass(); } },
    { "VideoRasterizer", "Element", true, nullptr,
      { { "resolution", "InheritableImageResolution" }, { "quality", "RenderingParameters" }, { "alphaLayer", "Boolean" },
        { "metadata", "VideoFrameMetadata" } },
      [] { return VideoRasterizer::getStaticClass(); } },
    { "CompoVideoRasterizer", "VideoRasterizer", false, nullptr, {}, [] { return CompoVideoRasterizer::getStaticClass(); } },
    { "CompoBaker", "ElementBaker", true, nullptr, {}, [] { return CompoBaker::getStaticClass(); } },
    { "ElementWithMappingWeakPointer", "WeakPointer(Element)", false, nullptr, {},
      [] { return ElementWithMappingWeakPointer::getStaticClass(); } },
    { "Compo", "TextureGenerator", false, "compo",
      { { "rasterizer", "CompoVideoRasterizer" }, { "background", "ColorWithAlpha" }, { "currentCamera", "ElementWithMappingWeakPointer" },
        { "mainAnimation", "MainAnimationOwnedPointer" }, { "cameras", "OwnedVector(Camera)" }, { "defaultCamera", "AffineCamera" },
        { "layers", "OwnedVector(Layer)" }, { "baker", "OwnedPointer(CompoBaker)" } },
      [] { return Compo::getStaticClass(); } },
    { "FragmentModifier", "AnnotatedElement", true, nullptr, {}, [] { return FragmentModifier::getStaticClass(); } },
    { "AlphaTestFragmentModifier", "FragmentModifier", false, nullptr, { { "threshold", "Percentage" } },
      [] { return AlphaTestFragmentModifier::getStaticClass(); } },
    { "DashedFragmentModifier", "FragmentModifier", false, nullptr, { { "size", "Canvas2dSize" } },
      [] { return DashedFragmentModifier::getStaticClass(); } },
    { "HomogeneousClipFragmentModifier", "FragmentModifier", false, nullptr, { { "inverseWindowMatrix", "Matrix4d" } },
      [] { return HomogeneousClipFragmentModifier::getStaticClass(); } },
    { "ColorModifier", "Object", true, nullptr, {}, [] { return ColorModifier::getStaticClass(); } },
    { "ColorFragmentModifier", "FragmentModifier", true, nullptr,
      { { "colorModifier", "WeakPointer(ColorModifier)" }, { "intensity", "Percentage" } },
      [] { return ColorFragmentModifier::getStaticClass(); } },
    { "ExposureColorModifier", "ColorModifier", false, nullptr,
      { { "exposure", "Real" }, { "offset", "SignedPercentage" }, { "gamma", "GammaCorrection" } },
      [] { return ExposureColorModifier::getStaticClass(); } },
    // An exposure fragment modifier takes over the variables of the exposure colour modifier it hosts.
    { "ExposureFragmentModifier", "ColorFragmentModifier(ExposureColorModifier)", false, nullptr,
      { { "exposure", "Real" }, { "offset", "SignedPercentage" }, { "gamma", "GammaCorrection" } },
      [] { return ExposureFragmentModifier::getStaticClass(); } },
    { "JuceBasedTextureGenerator", "ConfigurableResolutionTextureGenerator", true, "compo", {},
      [] () -> zek::Class* { return JuceBasedTextureGeneratorClass::getInstance(); } },
    // Then the classes that code and older documents make by name.
    { "ScaleFactorPlacement2dScale", "Placement2dScale", false, nullptr, { { "scaleFactor", "Size2d(UnboundedPercentage)" } },
      [] { return ScaleFactorPlacement2dScale::getStaticClass(); } },
    { "SizePlacement2dScale", "Placement2dScale", false, nullptr, { { "size", "Canvas2dSize" } },
      [] { return SizePlacement2dScale::getStaticClass(); } },
    { "ReferenceTextureGenerator", "TextureGenerator", false, "compo", { { "referencer", "Referencer(TextureGenerator)" } },
      [] { return ReferenceTextureGenerator::getStaticClass(); } },
    { "ImageFileTextureGenerator", "TextureGenerator", false, "compo", { { "file", "FileReference(Color2dBuffer)" } },
      [] { return ImageFileTextureGenerator::getStaticClass(); } },
    { "TestPatternTextureGenerator", "TextureGenerator", false, "compo",
      { { "resolutionText", "Option(ColorWithAlpha)" }, { "horizontalBar", "Option(ColorWithAlpha)" },
        { "verticalBar", "Option(ColorWithAlpha)" } },
      [] { return TestPatternTextureGenerator::getStaticClass(); } },
};

// The classes of "PalvoSDK/Layer/Geometry", among them the 3D placements, lights, cameras and
// masks. Sibling classes may repeat a variable name, as Placed3dLayer, Placed3dElement and
// GeometryLayer do with placement, since each declares its own. In the removal test this table
// comes first, because its library is the first of the layer module to go.
const LayerAndProjectRow layerGeometryLibraryRows[] =
{
    { "Placement3d", "Element", true, nullptr, { { "anchor", "Anchor3d" } }, [] { return Placement3d::getStaticClass(); } },
    { "Placed3dElement", "AnnotatedElement", true, nullptr, { { "placement", "OwnedPointer(Placement3d)" } },
      [] { return Placed3dElement::getStaticClass(); } },
    { "Placed3dLayer", "Layer", true, "layer", { { "placement", "OwnedPointer(Placement3d)" } },
      [] { return Placed3dLayer::getStaticClass(); } },
    { "Placement3dTargetAxis", "Enumeration", false, nullptr, {}, [] { return Placement3dTargetAxis::getStaticClass(); } },
    { "Placement3dTarget", "Object", false, nullptr,
      { { "axis", "Placement3dTargetAxis" }, { "targetObject", "WeakPointer(Layer)" }, { "upVector", "WeakPointer(Layer)" } },
      [] { return Placement3dTarget::getStaticClass(); } },
    { "PositionOrientation3dPlacement", "Placement3d", false, nullptr,
      { { "position", "Position3d" }, { "orientation", "EulerAngles" }, { "target", "Placement3dTarget" } },
      [] { return PositionOrientation3dPlacement::getStaticClass(); } },
    { "PositionOrientationSize3dPlacement", "PositionOrientation3dPlacement", false, nullptr, { { "size", "Size3d(Real)" } },
      [] { return PositionOrientationSize3dPlacement::getStaticClass(); } },
    { "PositionTargetRoll3dPlacement", "Placement3d", false, nullptr,
      { { "position", "Position3d" }, { "target", "Position3d" }, { "roll", "SignedAngle" } },
      [] { return PositionTargetRoll3dPlacement::getStaticClass(); } },
    { "TargetOrientationDistance3dPlacement", "Placement3d", false, nullptr,
      { { "target", "Position3d" }, { "orientation", "EulerAngles" }, { "distance", "PositiveReal" } },
      [] { return TargetOrientationDistance3dPlacement::getStaticClass(); } },
    { "NullLayerDisplay", "Enumeration", false, nullptr, {}, [] { return NullLayerDisplay::getStaticClass(); } },
    { "NullLayer", "Placed3dLayer", false, "layer", { { "display", "NullLayerDisplay" }, { "radius", "PositiveMeters" } },
      [] { return NullLayer::getStaticClass(); } },
    { "Group3dLayer", "LayerBasedLayer", false, "layer",
      { { "mainAnimation", "MainAnimationOwnedPointer" }, { "placement", "OwnedPointer(Placement3d)" }, { "fields", "OwnedVector(Field)" },
        { "cameras", "OwnedVector(Camera)" }, { "layers", "OwnedVector(Layer)" }, { "modifiers3d", "OwnedVector(GeometryModifier)" },
        { "effects", "OwnedVector(FragmentModifier)" } },
      [] { return Group3dLayer::getStaticClass(); } },
    { "LightShader", "Object", true, nullptr, {}, [] { return LightShader::getStaticClass(); } },
    { "StandardLightShader", "LightShader", true, nullptr,
      { { "lightWorldMatrix", "Matrix4d" }, { "inverseLightWorldMatrix", "Matrix4d" }, { "diffuseColor", "Vector3d(Real)" },
        { "specularColor", "Vector3d(Real)" }, { "specularShininess", "PositiveReal" }, { "volumetricColor", "Vector3d(Real)" } },
      [] { return StandardLightShader::getStaticClass(); } },
    { "DefaultLightShader", "LightShader", false, nullptr, { { "direction", "Position3d" } },
      [] { return DefaultLightShader::getStaticClass(); } },
    { "LightShaderSelection", "Selection(LightShader)", false, nullptr, {}, [] { return LightShaderSelection::getStaticClass(); } },
    { "LightFragmentColorShader", "FragmentColorShader", true, nullptr,
      { { "opacity", "Percentage" }, { "autoIlluminate", "Percentage" }, { "lights", "LightShaderSelection" } },
      [] { return LightFragmentColorShader::getStaticClass(); } },
    { "LightVisibilityScope", "Enumeration", false, nullptr, {}, [] { return LightVisibilityScope::getStaticClass(); } },
    { "Light", "Placed3dLayer", true, "light", { { "intensity", "Percentage" }, { "visibilityScope", "LightVisibilityScope" } },
      [] { return Light::getStaticClass(); } },
    { "LightComponentParameters", "Object", false, nullptr, { { "enable", "Boolean" }, { "level", "PositiveReal" }, { "color", "Color" } },
      [] { return LightComponentParameters::getStaticClass(); } },
    { "LightSpecularParameters", "LightComponentParameters", false, nullptr, { { "shininess", "PositiveReal" } },
      [] { return LightSpecularParameters::getStaticClass(); } },
    { "StandardLight", "Light", true, "light",
      { { "diffuse", "LightComponentParameters" }, { "specular", "LightSpecularParameters" }, { "volumetric", "LightComponentParameters" } },
      [] { return StandardLight::getStaticClass(); } },
    { "GroupLightShader", "LightShader", false, nullptr, { { "intensity", "Percentage" }, { "lights", "Selection(LightShader)" } },
      [] { return GroupLightShader::getStaticClass(); } },
    { "ParticleAttributes", "Object", false, nullptr, {}, [] { return ParticleAttributes::getStaticClass(); } },
    { "Field", "AnnotatedElement", true, "3df", { { "intensity", "Percentage" }, { "masks", "OwnedVector(GeometryMask)" } },
      [] { return Field::getStaticClass(); } },
    { "PositionSampler", "AnnotatedElement", true, nullptr, {}, [] { return PositionSampler::getStaticClass(); } },
    { "Mapping3d", "Element", true, nullptr, {}, [] { return Mapping3d::getStaticClass(); } },
    { "UVMapping", "Mapping3d", false, nullptr, {}, [] { return UVMapping::getStaticClass(); } },
    { "ClippingDistanceInterval", "Interval(Meters)", false, nullptr, { { "automatic", "Boolean" } },
      [] { return ClippingDistanceInterval::getStaticClass(); } },
    { "Frustum", "Mapping3d", true, nullptr,
      { { "clippingDistances", "ClippingDistanceInterval" }, { "projectionMatrix", "Matrix4d" },
        { "inheritedAspectRatio", "Option(PositiveReal)" }, { "customAspectRatio", "Option(Rational)" } },
      [] { return Frustum::getStaticClass(); } },
    { "OrthographicFrustum", "Frustum", false, nullptr, { { "size", "Size2d(PositiveMeters)" } },
      [] { return OrthographicFrustum::getStaticClass(); } },
    { "PerspectiveFrustum", "Frustum", true, nullptr,
      { { "shift", "Canvas2dPosition" }, { "rotation", "Angle" }, { "horizontal", "PositiveAngle" }, { "vertical", "PositiveAngle" } },
      [] { return PerspectiveFrustum::getStaticClass(); } },
    { "FieldOfViewPerspectiveFrustum", "PerspectiveFrustum", false, nullptr, {},
      [] { return FieldOfViewPerspectiveFrustum::getStaticClass(); } },
    { "Homogeneous2dVertexModifier", "VertexModifier", false, nullptr, { { "windowMatrix", "Matrix3d" } },
      [] { return Homogeneous2dVertexModifier::getStaticClass(); } },
    { "GeometryLayerUser", "AnnotatedElement", true, "3dr",
      { { "opacity", "Percentage" }, { "placement", "OwnedPointer(Placement3d)" }, { "modifiers", "OwnedVector(GeometryModifier)" },
        { "effects", "OwnedVector(FragmentModifier)" } },
      [] { return GeometryLayerUser::getStaticClass(); } },
    { "ReferenceGeometryLayerUser", "GeometryLayerUser", false, "3dr", { { "referencer", "Referencer(GeometryLayerUser)" } },
      [] { return ReferenceGeometryLayerUser::getStaticClass(); } },
    { "GroupGeometryLayerUser", "GeometryLayerUser", false, "3dr", { { "renderers", "OwnedVector(GeometryLayerUser)" } },
      [] { return GroupGeometryLayerUser::getStaticClass(); } },
    { "MaterialBank", "Bank", false, nullptr, { { "materials", "OwnedVector(GeometryLayerUser)" } }, [] { return MaterialBank::getStaticClass(); } },
    { "RendererDepthSettings", "Object", false, nullptr,
      { { "test", "Boolean" }, { "write", "Boolean" }, { "alphaThreshold", "Percentage" } },
      [] { return RendererDepthSettings::getStaticClass(); } },
    { "GeometryRenderer", "GeometryLayerUser", true, "3dr",
      { { "blendingMode", "BlendingMode" }, { "depthBuffer", "RendererDepthSettings" }, { "autoIlluminate", "Percentage" },
        { "defaultMapResolution", "ImageResolution" } },
      [] { return GeometryRenderer::getStaticClass(); } },
    { "SurfaceState", "Object", false, nullptr, {}, [] { return SurfaceState::getStaticClass(); } },
    { "SurfaceComponentShader", "Object", true, nullptr, { { "mask", "WeakPointer(GeometryMask)" } },
      [] { return SurfaceComponentShader::getStaticClass(); } },
    { "SurfaceComponent", "AnnotatedElement", true, nullptr, { { "level", "Percentage" }, { "masks", "OwnedVector(GeometryMask)" } },
      [] { return SurfaceComponent::getStaticClass(); } },
    { "TextureLayerBasedSurfaceComponentShader", "SurfaceComponentShader", true, nullptr,
      { { "scale", "Size2d(Real)" }, { "wrapModes", "FrameWrapModes" }, { "texture", "WeakPointer(Texture)" } },
      [] { return TextureLayerBasedSurfaceComponentShader::getStaticClass(); } },
    { "TextureLayerBasedSurfaceComponent", "SurfaceComponent", true, nullptr,
      { { "map", "OwnedPointer(TextureGenerator)" }, { "scale", "Size2d(Real)" }, { "wrapModes", "FrameWrapModes" } },
      [] { return TextureLayerBasedSurfaceComponent::getStaticClass(); } },
    { "DirectionalMapGenerator", "AnnotatedElement", true, nullptr, { { "orientation", "EulerAngles" } },
      [] { return DirectionalMapGenerator::getStaticClass(); } },
    { "ShaderDirectionalMapGenerator", "DirectionalMapGenerator", true, nullptr, {},
      [] { return ShaderDirectionalMapGenerator::getStaticClass(); } },
    { "DirectionalMapBasedSurfaceComponentShader", "SurfaceComponentShader", true, nullptr, { { "map", "WeakPointer(DirectionalMap)" } },
      [] { return DirectionalMapBasedSurfaceComponentShader::getStaticClass(); } },
    { "DirectionalMapBasedSurfaceComponent", "SurfaceComponent", true, nullptr, { { "map", "OwnedPointer(DirectionalMapGenerator)" } },
      [] { return DirectionalMapBasedSurfaceComponent::getStaticClass(); } },
    { "FocusParameters", "Object", false, nullptr,
      { { "automatic", "Boolean" }, { "overridePlacementDistance", "Boolean" }, { "distance", "PositiveMeters" },
        { "focalRegion", "PositiveMeters" }, { "nearTransition", "PositiveMeters" }, { "farTransition", "PositiveMeters" },
        { "targetPlacement", "WeakPointer(OwnedPointer(Placement3d))" } },
      [] { return FocusParameters::getStaticClass(); } },
    { "MakeCurrentCameraTrigger", "Trigger", false, nullptr, {}, [] { return MakeCurrentCameraTrigger::getStaticClass(); } },
    { "Camera", "Placed3dElement", true, nullptr,
      { { "numComposReferencingThisAsCurrentCamera", "PositiveInteger" }, { "makeCurrent", "MakeCurrentCameraTrigger" },
        { "focusParameters", "FocusParameters" }, { "cameraId", "PositiveInteger" } },
      [] { return Camera::getStaticClass(); } },
    { "AffineCamera", "Camera", false, nullptr, { { "frustum", "OwnedPointer(Frustum)" } }, [] { return AffineCamera::getStaticClass(); } },
    { "GeometryMask", "AnnotatedElement", true, nullptr,
      { { "blendingMode", "TextureMaskBlendingMode" }, { "opacity", "Percentage" }, { "inverse", "Boolean" } },
      [] { return GeometryMask::getStaticClass(); } },
    { "FullGeometryMask", "GeometryMask", false, nullptr, {}, [] { return FullGeometryMask::getStaticClass(); } },
    { "MultiplyGeometryMask", "GeometryMask", false, nullptr,
      { { "first", "WeakPointer(GeometryMask)" }, { "second", "WeakPointer(GeometryMask)" } },
      [] { return MultiplyGeometryMask::getStaticClass(); } },
    { "CompositeGeometryMask", "GeometryMask", false, nullptr, { { "masks", "Selection(GeometryMask)" } },
      [] { return CompositeGeometryMask::getStaticClass(); } },
    { "GeometryGenerator", "AnnotatedElement", true, "3dg",
      { { "modifiers", "OwnedVector(GeometryModifier)" }, { "placement", "OwnedPointer(Placement3d)" } },
      [] { return GeometryGenerator::getStaticClass(); } },
    { "ParametricGeometryGenerator", "GeometryGenerator", true, "3dg", {}, [] { return ParametricGeometryGenerator::getStaticClass(); } },
    { "OwnedGeometryGenerator", "GeometryGenerator", false, "3dg", { { "geometry", "OwnedBufferArrayGeometry" } },
      [] { return OwnedGeometryGenerator::getStaticClass(); } },
    // A plane generator takes over the variables of the plane it owns.
    { "PlaneGeometryGenerator", "ParametricGeometryGenerator(PlaneGeometry)", false, "3dg",
      { { "anchor", "Canvas2dPosition" }, { "size", "Size2d(PositiveMeters)" }, { "positions", "OwnedPointer(Vector3Buffer)" },
        { "texCoords", "OwnedPointer(Vector2Buffer)" }, { "samplingTriangles", "UInt32Buffer" }, { "vertexToPositionIndices", "UInt32Buffer" },
        { "positionToUvwMatrix", "Matrix4d" }, { "precision", "Precision2d" }, { "widthSlice", "Interval(Percentage)" },
        { "heightSlice", "Interval(Percentage)" }, { "wireframe", "Wireframe" } },
      [] { return PlaneGeometryGenerator::getStaticClass(); } },
    { "GeometryModifier", "AnnotatedElement", true, "3dm", { { "intensity", "Percentage" }, { "masks", "OwnedVector(GeometryMask)" } },
      [] { return GeometryModifier::getStaticClass(); } },
    { "ApplyTextureMaskVertexModifier", "VertexModifier", false, nullptr,
      { { "modifier", "WeakPointer(VertexModifier)" }, { "mask", "WeakPointer(GeometryMask)" }, { "normalsSmoothing", "Percentage" } },
      [] { return ApplyTextureMaskVertexModifier::getStaticClass(); } },
    { "VertexGeometryModifier", "GeometryModifier", true, "3dm", {}, [] { return VertexGeometryModifier::getStaticClass(); } },
    { "ShaderVertexGeometryModifier", "VertexGeometryModifier", true, "3dm", {}, [] { return ShaderVertexGeometryModifier::getStaticClass(); } },
    { "TextureBasedVertexModifier", "VertexModifier", false, nullptr,
      { { "horizontal", "WeakPointer(GeometryMask)" }, { "vertical", "WeakPointer(GeometryMask)" }, { "texture", "WeakPointer(Texture)" } },
      [] { return TextureBasedVertexModifier::getStaticClass(); } },
    { "TextureLayerBasedVertexGeometryModifier", "VertexGeometryModifier", true, "3dm",
      { { "horizontal", "OwnedPointer(GeometryMask)" }, { "vertical", "OwnedPointer(GeometryMask)" }, { "map", "OwnedPointer(TextureGenerator)" } },
      [] { return TextureLayerBasedVertexGeometryModifier::getStaticClass(); } },
    { "GeometryLayer", "Layer", false, "layer",
      { { "generator", "OwnedPointer(GeometryGenerator)" }, { "placement", "OwnedPointer(Placement3d)" }, { "renderer", "OwnedPointer(GeometryLayerUser)" } },
      [] { return GeometryLayer::getStaticClass(); } },
    { "FlatShadingGeometryShader", "GeometryShader", false, nullptr, {}, [] { return FlatShadingGeometryShader::getStaticClass(); } },
    { "PBRSurfaceColorizer", "FragmentColorShader", true, nullptr, { { "opacity", "Percentage" }, { "lights", "LightShaderSelection" } },
      [] { return PBRSurfaceColorizer::getStaticClass(); } },
    { "PBRBasedGeometryRenderer", "GeometryRenderer", true, "3dr", { { "side", "SurfaceSide" }, { "flatShading", "Boolean" } },
      [] { return PBRBasedGeometryRenderer::getStaticClass(); } },
    { "GeometryMaskBasedFragmentModifier", "FragmentModifier", true, nullptr, { { "masks", "OwnedVector(GeometryMask)" } },
      [] { return GeometryMaskBasedFragmentModifier::getStaticClass(); } },
    // Then the classes that code and older documents make by name.
    { "Matrix3dPlacement", "Placement3d", false, nullptr, { { "matrix", "Matrix4d" } }, [] { return Matrix3dPlacement::getStaticClass(); } },
};

/** The shape module's classes, in its library's order. */
const LayerAndProjectRow layerShapeLibraryRows[] =
{
    { "ShapeContext", "Object", false, nullptr, { { "shapeIndex", "PositiveInteger" }, { "numShapes", "PositiveInteger" }, { "shapeEdgePosition", "PositivePixels" }, { "shapeLength", "PositivePixels" }, { "overallLength", "PositivePixels" }, { "distanceType", "PositiveInteger" }, { "maxAbsDistance", "PositivePixels" } },
      [] { return ShapeContext::getStaticClass(); } },
    { "Shape", "Object", true, nullptr, { { "placement", "Matrix4d" }, { "edgeLength", "PositivePixels" } },
      [] { return Shape::getStaticClass(); } },
    { "EmptyShape", "Shape", false, nullptr, {},
      [] { return EmptyShape::getStaticClass(); } },
    { "DecoratorShape", "Shape", true, nullptr, { { "shape", "WeakPointer(Shape)" } },
      [] { return DecoratorShape::getStaticClass(); } },
    { "PlacedShape", "DecoratorShape", false, nullptr, { { "transform", "Matrix4d" } },
      [] { return PlacedShape::getStaticClass(); } },
    { "MergedShape", "Shape", false, nullptr, { { "existingShape", "WeakPointer(Shape)" }, { "existingShapePlacement", "Matrix4d" }, { "addedShape", "WeakPointer(Shape)" }, { "addedShapePlacement", "Matrix4d" }, { "options", "SdfMergeOptions" } },
      [] { return MergedShape::getStaticClass(); } },
    { "RenderShapeShader", "FragmentShader", false, nullptr, { { "shape", "WeakPointer(Shape)" }, { "boundingBoxMinimum", "Canvas2dPosition" }, { "boundingBoxMaximum", "Canvas2dPosition" }, { "edgeLength", "PositivePixels" } },
      [] { return RenderShapeShader::getStaticClass(); } },
    { "RenderedShape", "Shape", false, nullptr, { { "sourceShape", "WeakPointer(Shape)" }, { "attributesSampler", "Sampler2d" }, { "edgeColorSampler", "Sampler2d" }, { "fillColorSampler", "Sampler2d" }, { "boundingBoxMinimum", "Canvas2dPosition" }, { "boundingBoxMaximum", "Canvas2dPosition" }, { "referenceTransform", "Matrix4d" }, { "closed", "Boolean" }, { "debugPosition", "Canvas2dPosition" } },
      [] { return RenderedShape::getStaticClass(); } },
    { "ShapeList", "Object", true, nullptr, {},
      [] { return ShapeList::getStaticClass(); } },
    { "SingleShapeList", "ShapeList", false, nullptr, { { "placement", "Matrix4d" }, { "shape", "WeakPointer(Shape)" } },
      [] { return SingleShapeList::getStaticClass(); } },
    { "PlacedShapeList", "ShapeList", false, nullptr, { { "placement", "Matrix4d" }, { "subList", "WeakPointer(ShapeList)" } },
      [] { return PlacedShapeList::getStaticClass(); } },
    { "RenderedShapeList", "ShapeList", false, nullptr, {},
      [] { return RenderedShapeList::getStaticClass(); } },
    { "MergedShapeList", "ShapeList", false, nullptr, { { "existingShapes", "WeakPointer(ShapeList)" }, { "addedShapes", "WeakPointer(ShapeList)" } },
      [] { return MergedShapeList::getStaticClass(); } },
    { "ShapeModifier", "AnnotatedElement", true, "shm", {},
      [] { return ShapeModifier::getStaticClass(); } },
    { "ParallelModifiedShapeList", "ShapeList", false, nullptr, {},
      [] { return ParallelModifiedShapeList::getStaticClass(); } },
    { "ParallelShapeModifier", "ShapeModifier", true, "shm", {},
      [] { return ParallelShapeModifier::getStaticClass(); } },
    { "ShapeGenerator", "AnnotatedElement", true, "shg", { { "modifiers", "OwnedVector(ShapeModifier)" }, { "placement", "OwnedPointer(Placement2d)" }, { "edgeLength", "PositivePixels" }, { "merger", "SdfMerger" }, { "mergeOpacity", "Percentage" }, { "rasterizeMergedShape", "Boolean" } },
      [] { return ShapeGenerator::getStaticClass(); } },
    { "AtomicShapeGenerator", "ShapeGenerator", true, "shg", {},
      [] { return AtomicShapeGenerator::getStaticClass(); } },
    { "ShaderBasedShapeGenerator", "AtomicShapeGenerator", true, "shg", {},
      [] { return ShaderBasedShapeGenerator::getStaticClass(); } },
    { "ShapeJoinerOptions", "SdfJoinerOptions", false, nullptr, { { "radius", "PositivePixels" } },
      [] { return ShapeJoinerOptions::getStaticClass(); } },
    { "GroupShapeGenerator", "ShapeGenerator", false, "shg", { { "joiner", "ShapeJoinerOptions" }, { "rasterizeShapes", "Boolean" }, { "shapes", "OwnedVector(ShapeGenerator)" } },
      [] { return GroupShapeGenerator::getStaticClass(); } },
    { "ShapeRenderer", "AnnotatedElement", true, "shr", { { "opacity", "Percentage" }, { "modifiers", "OwnedVector(ShapeModifier)" }, { "placement", "OwnedPointer(Placement2d)" } },
      [] { return ShapeRenderer::getStaticClass(); } },
    { "AtomicShapeRenderer", "ShapeRenderer", true, "shr", { { "blendingMode", "BlendingMode" }, { "enableAntiAliasing", "Boolean" } },
      [] { return AtomicShapeRenderer::getStaticClass(); } },
    { "ShapeColorizer", "FragmentColorShader", true, nullptr, { { "opacity", "Percentage" }, { "shape", "WeakPointer(Shape)" }, { "shapeContext", "WeakPointer(ShapeContext)" }, { "enableAntiAliasing", "Boolean" } },
      [] { return ShapeColorizer::getStaticClass(); } },
    { "ShaderBasedShapeRenderer", "AtomicShapeRenderer", true, "shr", {},
      [] { return ShaderBasedShapeRenderer::getStaticClass(); } },
    { "GroupShapeRenderer", "ShapeRenderer", false, "shr", { { "interleaveRenderers", "Boolean" }, { "renderers", "OwnedVector(ShapeRenderer)" } },
      [] { return GroupShapeRenderer::getStaticClass(); } },
    { "ShapeLayer", "Layer", false, "layer",
      { { "generator", "OwnedPointer(ShapeGenerator)" }, { "renderer", "OwnedPointer(ShapeRenderer)" } },
      [] { return ShapeLayer::getStaticClass(); } },
    { "PathInterpolation", "Enumeration", false, nullptr, {},
      [] { return PathInterpolation::getStaticClass(); } },
    { "Path2dTangents", "Canvas2dTangent", false, nullptr, { { "inputInterpolation", "PathInterpolation" }, { "outputInterpolation", "PathInterpolation" } },
      [] { return Path2dTangents::getStaticClass(); } },
    { "Path2dControlPoint", "Object", false, nullptr, { { "position", "Canvas2dPosition" }, { "tangents", "Path2dTangents" } },
      [] { return Path2dControlPoint::getStaticClass(); } },
    { "Path2d", "Object", false, nullptr, { { "closed", "Boolean" }, { "points", "OwnedVector(Path2dControlPoint)" } },
      [] { return Path2d::getStaticClass(); } },
};

// Two of the tests below take the whole SDK library out of the registry and the next ones look its
// classes up again, so nothing registered may be kept from one test to another. Googletest makes a
// new fixture object for each test, which is where a fresh registration belongs.
class PalvoSDKLayerAndProjectLibraryTest : public test::SdkObjectModelTest
{
protected:
    // Holds one library against its table: first the number of classes, then each row by name, by
    // static class, by position, by base, by extension and by a trial object. It returns void
    // because the ASSERT macros leave by a plain return. Such a failure ends this call alone, so
    // the calling test goes on to the next library. It is static, as it needs nothing of the
    // fixture's state.
    static void expectLibrary (const juce::String& path, const LayerAndProjectRow* rows, size_t numRows)
    {
        // The path names the library from the top, with a slash between levels, so
        // "PalvoSDK/Layer/Shape" is the Shape library inside Layer. The result is used without
        // another test below, which is why a missing library must stop the call on the next line.
        auto* library = zek::TopLevelLibrary::getInstance()->findLibraryByPath (path);
        ASSERT_NE (library, nullptr);
        // Has to come before the loop. The loop goes by the rows, so a class registered beyond the
        // last row would escape it, and with fewer classes than rows getClassAt() would be asked
        // for an index that the library does not have. With equal numbers both cases are excluded.
        ASSERT_EQ (library->getNumClasses(), (int) numRows) << "the library registers these, in this order";

        for (size_t r = 0; r < numRows; ++r)
        {
            const auto& row = rows[r];
            // Puts the class name on the failures reported in this turn of the loop, which would
            // otherwise show the same source lines for each row. The label ends with the turn.
            SCOPED_TRACE (row.name);
            // A name that finds nothing ends the call here, because the checks below go through
            // this pointer. The rows after it are then not checked, so after a fix in a table or a
            // library the test may report a later row for the first time.
            auto* cls = zek::findClass (row.name);
            ASSERT_NE (cls, nullptr);
            // The name, the static class and, on the next line, the position in the library must
            // lead to one and the same object. Comparing pointers catches a second class
            // registered under an equal name, which a comparison of names would let through.
            EXPECT_EQ (cls, row.staticClass());
            // This is what fixes the order of the tables. Two rows swapped by mistake pass the
            // look-up by name and fail here, both of them, under their own names.
            EXPECT_EQ (library->getClassAt ((int) r), cls);
            // A class without a base cannot be given a row: this stops the call before the base is
            // read. The tables fit this, since each row names a base, "Object" at the least.
            ASSERT_NE (cls->getBaseClass(), nullptr);
            // The expression text of a parametric class may have a space before its bracket, so
            // the spaces go before the comparison: "WeakPointer (Element)" and
            // "WeakPointer(Element)" both match a row that says the latter. The text is taken from
            // the base that the class holds, so a base of the right name but with another
            // parameter fails.
            EXPECT_EQ (cls->getBaseClass()->getClassExpressionText().removeCharacters (" "), row.base);
            EXPECT_EQ (cls->isAbstract(), row.abstract);

            // Rows with a null extension skip the check altogether. Giving such a row a text is
            // enough to have its class checked as well.
            if (row.documentExtension != nullptr)
            {
                // The fallback is an empty string, so a class that has no such attribute fails
                // against a row that names an extension instead of passing unnoticed.
                EXPECT_EQ (cls->getStringAttribute ("documentExtension", {}), row.documentExtension);
            }

            // The loop owns the trial object, which is destroyed at the end of its turn, before
            // the next class is tried. For the abstract rows it stays null, and destroying a null
            // pointer does nothing.
            std::unique_ptr<zek::Object> created (cls->createObject());
            // An equality of two truths, so it fails both ways: for an abstract class that yields
            // an object and for a concrete class that yields none. For Layer both sides are true,
            // for GroupLayer both are false.
            EXPECT_EQ (created == nullptr, row.abstract);
            // The helper borrows the object and gets null for the abstract rows, where there is no
            // instance to look at and the class's own declarations have to do.
            test::expectOwnVariables (*cls, created.get(), row.ownVariables);
        }
    }
};

// Runs the same check for the seven libraries. They are independent look-ups by path, so their
// order does not matter here; the order that counts is the one inside each table.
TEST_F (PalvoSDKLayerAndProjectLibraryTest, EachClassIsMadeByNameWithItsBaseVariablesAndDocumentExtension)
{
    // std::size takes the row count from the array itself, so a row added to a table is counted
    // without a change here. It has to be taken at this point, since the function sees a plain
    // pointer and can no longer tell how long the array is.
    expectLibrary ("PalvoSDK/Layer", layerLibraryRows, std::size (layerLibraryRows));
    expectLibrary ("PalvoSDK/Layer/Texture", layerTextureLibraryRows, std::size (layerTextureLibraryRows));
    expectLibrary ("PalvoSDK/Layer/Shape", layerShapeLibraryRows, std::size (layerShapeLibraryRows));
    expectLibrary ("PalvoSDK/Layer/Geometry", layerGeometryLibraryRows, std::size (layerGeometryLibraryRows));
    // The pipeline and the stage are sub-libraries of the project library and are asked for by
    // their own paths. The three tables share no row, and a class that moved from one library to
    // another would upset the number of classes in both.
    expectLibrary ("PalvoSDK/Project/Pipeline", pipelineLibraryRows, std::size (pipelineLibraryRows));
    expectLibrary ("PalvoSDK/Project", projectLibraryRows, std::size (projectLibraryRows));
    expectLibrary ("PalvoSDK/Project/Stage", projectStageLibraryRows, std::size (projectStageLibraryRows));
}

/** The generators of each library of the layer module, in its order. */
const std::pair<const char*, std::vector<const char*>> layerModuleGenerators[] =
{
    { "PalvoSDK/Layer", {} },
    { "PalvoSDK/Layer/Texture", { "ShaderBasedTextureGenerator", "ColorTextureModifier", "ColorFragmentModifier" } },
    { "PalvoSDK/Layer/Shape", { "ShaderBasedShapeGenerator", "ShaderBasedShapeRenderer" } },
    { "PalvoSDK/Layer/Geometry", { "SurfaceComponent", "TextureLayerBasedSurfaceComponent", "ShaderDirectionalMapGenerator",
                                   "DirectionalMapBasedSurfaceComponent", "ParametricGeometryGenerator", "ShaderVertexGeometryModifier",
                                   "TextureLayerBasedVertexGeometryModifier" } },
};

// Looks at the structure around the classes: the sub-libraries of the layer library by position,
// the generators of each library by position and name, and classes that such a generator makes
// from an expression with a parameter.
TEST_F (PalvoSDKLayerAndProjectLibraryTest, TheLayerLibraryHoldsTextureShapeAndGeometryInOrderEachWithItsGenerators)
{
    auto* layer = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("PalvoSDK/Layer");
    ASSERT_NE (layer, nullptr);
    EXPECT_EQ (layer->getLibraryName(), "Layer");
    // The exact number comes first because the next lines ask for indices 0, 1 and 2. The order
    // matters beyond this test: the removal test expects these three to go backwards, Geometry
    // first and Texture last.
    ASSERT_EQ (layer->getNumSubLibraries(), 3);
    EXPECT_EQ (layer->getSubLibrary (0)->getLibraryName(), "Texture");
    EXPECT_EQ (layer->getSubLibrary (1)->getLibraryName(), "Shape");
    EXPECT_EQ (layer->getSubLibrary (2)->getLibraryName(), "Geometry");

    // Each entry pairs a library path with its generator names in order. The first entry has an
    // empty list, which states that the layer library itself registers no generator; its inner
    // loop then has nothing to do and the number alone is checked.
    for (const auto& [path, names] : layerModuleGenerators)
    {
        SCOPED_TRACE (path);
        auto* library = zek::TopLevelLibrary::getInstance()->findLibraryByPath (path);
        ASSERT_NE (library, nullptr);
        // The same guard as for classes: an equal count keeps getGeneratorAt() inside its range
        // and also shows up a generator that is registered and not listed.
        ASSERT_EQ (library->getNumGenerators(), (int) names.size());

        // The generator at a position and the one that the registry finds under the listed name
        // must be the same object, so this tests the order and the registration under that name at
        // once.
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ (library->getGeneratorAt ((int) i), zek::ClassRegistry::getInstance()->findGenerator (names[i])) << names[i];
    }

    // A parametric class comes from the generator registered under its abstract class's name.
    for (const auto* name : { "ShaderBasedTextureGenerator(MaskTexture)", "ShaderBasedShapeGenerator(EmptyShape)",
                              "SurfaceComponent(SurfaceComponentShader)" })
    {
        SCOPED_TRACE (name);
        // The whole expression is looked up, parameter included. For the first name, that is a
        // class of texture generators built around MaskTexture, which has no row in the tables,
        // because they list what the libraries register and not what the generators make.
        auto* generated = zek::findClass (name);
        ASSERT_NE (generated, nullptr);
        // Cuts the expression at its first bracket and leaves the bracket out:
        // "ShaderBasedShapeGenerator(EmptyShape)" gives "ShaderBasedShapeGenerator". The last
        // argument asks for a case-sensitive search, which makes no difference for a bracket.
        const auto bare = juce::String (name).upToFirstOccurrenceOf ("(", false, false);
        // One name thus stands for two things, an abstract class and the generator of its concrete
        // children, and a generated class must derive directly from the abstract class that shares
        // its generator's name. The rows with a parametric base, such as ExposureFragmentModifier,
        // have a class of this sort between themselves and the bare one.
        EXPECT_EQ (generated->getBaseClass(), zek::findClass (bare));
        EXPECT_TRUE (zek::findClass (bare)->isAbstract());
    }
}

// Checks values that a new object has before anyone sets them, which the tables do not cover: they
// give the names and classes of variables, not their contents.
TEST_F (PalvoSDKLayerAndProjectLibraryTest, NewLayersAndScenesTakeTheirDeclaredDefaults)
{
    // A group places its layers with a parametric placement of its own.
    auto group = create ("GroupLayer");
    auto* groupLayer = dynamic_cast<GroupLayer*> (group.get());
    ASSERT_NE (groupLayer, nullptr);
    // This points into the group, which owns the placement, so it is good for as long as the group
    // made above lives. It is not to be deleted here.
    auto* placement = dynamic_cast<Parametric2dPlacement*> (groupLayer->placement.get());
    ASSERT_NE (placement, nullptr);
    // The cast above also accepts a class derived from Parametric2dPlacement. Comparing the class
    // objects narrows this to the exact class.
    EXPECT_EQ (placement->getClass(), Parametric2dPlacement::getStaticClass());
    // The parent of an object held through an owned pointer is the pointer variable, not the layer
    // that has the variable. Going up from the placement thus takes two steps to reach the layer:
    // placement object, placement variable, group.
    EXPECT_EQ (placement->getParent(), &groupLayer->placement);

    // A scene passes its content through, a reference scene draws it in the normal mode.
    auto scene = create ("Scene");
    // The pointer form of the cast is tested first because the next line uses the reference form,
    // which throws std::bad_cast on an object of another class instead of giving a value that can
    // be tested.
    ASSERT_NE (dynamic_cast<Scene*> (scene.get()), nullptr);
    EXPECT_EQ (dynamic_cast<Scene&> (*scene).blendingMode.getValue(), BlendingMode::passThrough);
    // Scene does not declare blendingMode itself; it comes from LayerWithTextureModifiers, two
    // bases up. The question is therefore put to Scene's class about an inherited variable, and
    // the answer has to hold for Scene. With false as the fallback, an attribute that is not set
    // fails the check.
    EXPECT_TRUE (zek::findClass ("Scene")->getBooleanAttribute (zek::findClass ("Scene")->getVariableDeclaration ("blendingMode"),
                                                               "enablePassThrough", false));
    // ReferenceScene is not a kind of Scene: its base is Layer and it declares a blendingMode of
    // its own. The two defaults are therefore independent, and a change to the one of Scene does
    // not reach this one.
    auto reference = create ("ReferenceScene");
    ASSERT_NE (dynamic_cast<ReferenceScene*> (reference.get()), nullptr);
    EXPECT_EQ (dynamic_cast<ReferenceScene&> (*reference).blendingMode.getValue(), BlendingMode::normal);

    // The ray-traced texture is fed per draw, from its shader source beside the layer module.
    auto* rayTraced = RayTracedTexture::getStaticClass();
    // RayTracedTexture is abstract, so there is no object to look at. The checks below read the
    // attributes of the class instead.
    ASSERT_NE (rayTraced, nullptr);
    // Only the end of the path is compared, as what comes before it depends on where the sources
    // lie on the machine that built the test.
    EXPECT_TRUE (rayTraced->getStringAttribute ("shaderSourceCodeOrigin", {}).endsWith ("Libraries/PalvoSDK/Layer/RayTracedTexture.pglsl"));
    // The attribute before this one names the origin of the source and this one holds its text.
    // Looking for a name inside the text shows that the source itself is there, where a path alone
    // would not.
    EXPECT_TRUE (rayTraced->getStringAttribute ("shaderSourceCode", {}).contains ("renderRay"));

    // The two names are the matrices that the table lists as this class's own variables. The
    // fallback is false, so a declaration without the attribute fails, and the name at the end
    // tells which of the two it was.
    for (const auto* name : { "inverseProjectionMatrix", "inverseModelViewMatrix" })
        EXPECT_TRUE (rayTraced->getBooleanAttribute (rayTraced->getVariableDeclaration (name), "dynamic", false)) << name;
}

// Follows one shape layer from empty to complete. The layer has no opacity or blending mode of its
// own and passes such questions on to its renderer, so the same calls give different answers as
// the test goes on; the order of the steps is part of the test.
TEST_F (PalvoSDKLayerAndProjectLibraryTest, AShapeLayerStartsEmptyAndAnswersItsRenderersOpacityAndBlendingMode)
{
    // No library here brings the default renderer: a new shape layer has none, and no opacity.
    auto made = create ("ShapeLayer");
    auto* layer = dynamic_cast<ShapeLayer*> (made.get());
    ASSERT_NE (layer, nullptr);
    EXPECT_EQ (layer->getGenerator(), nullptr);
    EXPECT_EQ (layer->getRenderer(), nullptr);
    // By the table, ShapeLayer adds a generator and a renderer to Layer, and neither class lists
    // an opacity. With no renderer to ask, the answer has to be null, and callers must be ready
    // for that on a layer that is not yet set up.
    EXPECT_EQ (layer->findVariable ("opacity"), nullptr);
    EXPECT_EQ (layer->findVariable ("blendingMode"), nullptr);
    EXPECT_EQ (layer->getIntensityVariable(), nullptr);
    // The forwarding is limited to the renderer's names. A variable that the layer does have is
    // found in the layer itself, and the addresses are compared to show that it is the member and
    // not a copy.
    EXPECT_EQ (layer->findVariable ("generator"), &layer->generator) << "other names are the layer's own";
    // The fallback is true here, so false can only come from an attribute that the class really
    // carries. With false as the fallback a missing attribute would pass.
    EXPECT_FALSE (layer->getClass()->getBooleanAttribute (nullptr, "canHavePresets", true));

    // With a group renderer: its opacity, and no blending mode, which a group has not.
    auto* group = dynamic_cast<GroupShapeRenderer*> (zek::findClass ("GroupShapeRenderer")->createObject());
    // Stops before a null renderer is handed to the layer, where the checks below would read
    // through it.
    ASSERT_NE (group, nullptr);
    // From here on the layer holds the renderer, as the parent on the next line shows, and the
    // test keeps a bare pointer just for comparing. The test must not delete it.
    layer->setRenderer (group);
    EXPECT_EQ (group->getParent(), &layer->renderer);
    // The layer answers with the renderer's own variable, compared by address. Whoever changes the
    // opacity through the layer changes the renderer, and replacing the renderer leaves an address
    // obtained earlier pointing at the old one's variable.
    EXPECT_EQ (layer->findVariable ("opacity"), &group->opacity);
    EXPECT_EQ (layer->getIntensityVariable(), &group->opacity);
    // In the tables blendingMode belongs to AtomicShapeRenderer, while GroupShapeRenderer derives
    // straight from ShapeRenderer, which has opacity and no blending mode. A null is thus the
    // right answer even though a renderer is present.
    EXPECT_EQ (layer->findVariable ("blendingMode"), nullptr);

    // A new generator becomes the renderer's reference canvas and the element the layer stands for.
    auto* generator = dynamic_cast<GroupShapeGenerator*> (zek::findClass ("GroupShapeGenerator")->createObject());
    ASSERT_NE (generator, nullptr);
    // The generator is set after the renderer, so the layer has to give the link between the two
    // at the time of the question and cannot rely on the generator having been there first.
    layer->setGenerator (generator);
    // The question is put with the renderer variable, not with the renderer object, and the answer
    // is the generator. Placements in the renderer that refer to a second canvas thereby refer to
    // what the generator makes.
    EXPECT_EQ (layer->getSecondCanvasOfChild (layer->renderer), generator);
    EXPECT_EQ (layer->getProxiedElement(), generator);

    // Both flags are passed by reference and start as false, so a true found below was set by the
    // call. The 3D flag also shows that the call does not simply set the two.
    bool has2d = false, has3d = false;
    layer->collectContentKinds (has2d, has3d);
    EXPECT_TRUE (has2d);
    EXPECT_FALSE (has3d);
}

/** The four libraries of the layer module, in their removal order: Geometry, Shape, Texture, then
    the layer library's own classes. */
const std::pair<const LayerAndProjectRow*, size_t> layerModuleRowsInRemovalOrder[] =
{
    { layerGeometryLibraryRows, std::size (layerGeometryLibraryRows) },
    { layerShapeLibraryRows, std::size (layerShapeLibraryRows) },
    { layerTextureLibraryRows, std::size (layerTextureLibraryRows) },
    { layerLibraryRows, std::size (layerLibraryRows) },
};

/** A sub-library that notes, as it goes, how many of the layer module's classes still have their
    meta-class, library by library in removal order. */
struct LayerModuleRemovalProbe : public zek::Library
{
    // Keeps a reference to the caller's vector and not a copy. The vector has to outlive the
    // probe, which holds in the test below: the vectors are its locals and the probes are
    // destroyed inside its call to removeLibrary.
    explicit LayerModuleRemovalProbe (std::vector<size_t>& stillRegistered) : registered (stillRegistered) {}

    // The measurement is made in the destructor because that is the one moment at which the probe
    // is told how far the removal has come. It reads the registry through the rows' functions and
    // changes nothing there.
    ~LayerModuleRemovalProbe() override
    {
        // One count is added for each table, four in all, in the order Geometry, Shape, Texture,
        // Layer. The position in the result therefore tells which library a number belongs to.
        for (const auto& [rows, numRows] : layerModuleRowsInRemovalOrder)
        {
            // Starts again at zero for each table; the counts are per library and not a running
            // total.
            size_t count = 0;

            for (size_t r = 0; r < numRows; ++r)
                count += rows[r].staticClass() != nullptr ? 1 : 0;

            // Adds to the vector and does not replace it, so a vector given to two probes would
            // hold eight numbers. The test gives each probe a vector of its own and can compare
            // whole vectors.
            registered.push_back (count);
        }
    }

    juce::String getLibraryName() const override    { return "Probe"; }

    // The result lives outside the probe because the probe no longer exists when the test reads
    // it.
    std::vector<size_t>& registered;
};

// Removes the SDK once and looks at three moments on the way, by means of a probe placed in each
// sub-library, then at the state after the removal. The probes show the order; the loops at the
// end show that nothing stays behind.
TEST_F (PalvoSDKLayerAndProjectLibraryTest, RemovalTakesGeometryShapeAndTextureThenTheLayerClassesAndLeavesNoneOfThem)
{
    // Each probe goes with its library, after that library's own classes.
    std::vector<size_t> whenGeometryWent, whenShapeWent, whenTextureWent;
    auto* topLevel = zek::TopLevelLibrary::getInstance();
    // The library takes the probe as a unique_ptr and owns it from here, so the probe is destroyed
    // as part of that library's removal. This is what ties each vector to one library. The calls
    // go through the look-up result directly, with the paths that the tests above have checked.
    topLevel->findLibraryByPath ("PalvoSDK/Layer/Geometry")->addLibrary (std::make_unique<LayerModuleRemovalProbe> (whenGeometryWent));
    topLevel->findLibraryByPath ("PalvoSDK/Layer/Shape")->addLibrary (std::make_unique<LayerModuleRemovalProbe> (whenShapeWent));
    topLevel->findLibraryByPath ("PalvoSDK/Layer/Texture")->addLibrary (std::make_unique<LayerModuleRemovalProbe> (whenTextureWent));

    // The three generated classes must exist before the removal. Without this the null checks at
    // the end would pass for classes that had never been made, and would say nothing about whether
    // removal takes generated classes along.
    ASSERT_NE (zek::findClass ("ShaderBasedTextureGenerator(MaskTexture)"), nullptr);
    ASSERT_NE (zek::findClass ("ShaderBasedShapeGenerator(EmptyShape)"), nullptr);
    ASSERT_NE (zek::findClass ("SurfaceComponent(SurfaceComponentShader)"), nullptr);
    // Runs the three probes on the way. Pointers to libraries and classes obtained before this
    // line must not be used after it; the checks below go back to the registry and to the rows'
    // functions, which remain.
    topLevel->removeLibrary ("PalvoSDK");

    // Gives the number of rows of the table at a position of the removal order: 1 stands for
    // shapes with 31 rows, 2 for textures with 55 and 3 for the layer library's own 18. Taking the
    // numbers from the tables keeps the expectations right when a row is added.
    const auto all = [] (size_t i) { return layerModuleRowsInRemovalOrder[i].second; };
    // When the geometry library goes, its own classes are gone and the other three libraries are
    // still complete, in numbers 0, 31, 55, 18. The brackets around the vector keep the macro from
    // taking the commas inside the braces for its own.
    EXPECT_EQ (whenGeometryWent, (std::vector<size_t> { 0, all (1), all (2), all (3) }));
    // One step later, the shape classes have gone as well: 0, 0, 55, 18. A class removed too early
    // or too late changes a number between zero and the full count, which this comparison also
    // catches.
    EXPECT_EQ (whenShapeWent, (std::vector<size_t> { 0, 0, all (2), all (3) }));
    // Last of the three sub-libraries: 0, 0, 0, 18. The layer library's own classes are still
    // there, so the classes of the sub-libraries can count on bases such as Layer until they have
    // gone themselves.
    EXPECT_EQ (whenTextureWent, (std::vector<size_t> { 0, 0, 0, all (3) }));

    for (const auto& [rows, numRows] : layerModuleRowsInRemovalOrder)
    {
        // Goes through the same tables as the probes, now that the removal is complete, and names
        // the class in each message, since there is no trace label here.
        for (size_t r = 0; r < numRows; ++r)
        {
            // The name and the static class are two separate ways to a class, and both have to be
            // cut. A static pointer that kept its value would lead to a class object that the
            // registry no longer knows.
            EXPECT_EQ (zek::findClass (rows[r].name), nullptr) << rows[r].name;
            EXPECT_EQ (rows[r].staticClass(), nullptr) << rows[r].name;
        }
    }

    // Generators are kept in the registry under names of their own, so they are checked apart from
    // the classes. One left behind could still make classes for a library that is gone.
    for (const auto& generators : layerModuleGenerators)
        for (const auto* name : generators.second)
            EXPECT_EQ (zek::ClassRegistry::getInstance()->findGenerator (name), nullptr) << name;

    // These names were found before the removal. The class has to be gone and, with the generators
    // gone too, the look-up by expression has nothing to make it from again.
    EXPECT_EQ (zek::findClass ("ShaderBasedTextureGenerator(MaskTexture)"), nullptr);
    EXPECT_EQ (zek::findClass ("ShaderBasedShapeGenerator(EmptyShape)"), nullptr);
    EXPECT_EQ (zek::findClass ("SurfaceComponent(SurfaceComponentShader)"), nullptr);
    // Asked after the look-ups with a parameter, so this also shows that they did not bring the
    // abstract class back on the way.
    EXPECT_EQ (zek::findClass ("SurfaceComponent"), nullptr);
}

// The same idea as for the layer module, for the project library and its pipeline: first the
// structure, then one probe, then the state after removal. What is shown is the reverse order,
// with the project's own classes gone before those of the pipeline.
TEST_F (PalvoSDKLayerAndProjectLibraryTest, TheProjectLibraryAddsThePipelineFirstAndRemovesItAfterItsOwnClasses)
{
    auto* topLevel = zek::TopLevelLibrary::getInstance();
    auto* project = topLevel->findLibraryByPath ("PalvoSDK/Project");
    ASSERT_NE (project, nullptr);
    // Asks for at least one sub-library and not for an exact number, since this test is about the
    // first place alone. It makes index 0 valid for the lines below.
    ASSERT_GE (project->getNumSubLibraries(), 1);
    EXPECT_EQ (project->getSubLibrary (0)->getLibraryName(), "Pipeline");
    // Index and path must give the same library object. The probe is put in by index further down,
    // and this makes sure that it lands in the library meant.
    EXPECT_EQ (project->getSubLibrary (0), topLevel->findLibraryByPath ("PalvoSDK/Project/Pipeline"));

    // The abstract classes of the pipeline make nothing by name.
    for (const auto* name : { "Channel", "ChannelData", "VideoPostProcessor", "RenderedVideoPostProcessor", "Mapping" })
    {
        // An unknown name could also end in a null object. Finding the class first makes the null
        // on the next line mean that the class is there and yields no object.
        ASSERT_NE (zek::findClass (name), nullptr) << name;
        EXPECT_EQ (create (name), nullptr) << name;
    }

    // A probe in the pipeline library goes after the pipeline's classes; by then the project's own
    // classes are gone too.
    std::vector<size_t> whenPipelineWent;
    // A second probe type, local to this test, that counts two tables where the other one counts
    // the four of the layer module. It lives in the function because nothing else uses it, and it
    // can still see the tables, which are at namespace scope.
    struct Probe : public zek::Library
    {
        explicit Probe (std::vector<size_t>& s) : stillRegistered (s) {}
        ~Probe() override
        {
            // A generic lambda, as a local class may not have member templates. It takes the array
            // by reference, which keeps its length in the type; passed by value, it would arrive
            // as a pointer and std::begin and std::end would not work.
            const auto count = [] (const auto& rows)
            {
                // Counts the rows whose class can still be fetched. count_if gives a signed number
                // and the result vector holds size_t, hence the cast.
                return (size_t) std::count_if (std::begin (rows), std::end (rows), [] (auto& row) { return row.staticClass() != nullptr; });
            };
            // Assigns the pair as a whole, the pipeline first and the project second, so the
            // vector ends up with two numbers whatever it held before.
            stillRegistered = { count (pipelineLibraryRows), count (projectLibraryRows) };
        }
        juce::String getLibraryName() const override    { return "Probe"; }
        // Refers to the vector of the test, which is declared before the probe is made and is read
        // after the probe has been destroyed.
        std::vector<size_t>& stillRegistered;
    };
    // Passes ownership to the pipeline library, so the probe's destructor runs when that library
    // goes. A probe given to the project library would fire at another moment and could not tell
    // the two orders apart.
    project->getSubLibrary (0)->addLibrary (std::make_unique<Probe> (whenPipelineWent));

    topLevel->removeLibrary ("PalvoSDK");
    // The braces make a vector of two zeros, not one sized by the first number. An empty vector is
    // not equal to it, so this also fails when the probe did not run at all.
    EXPECT_EQ (whenPipelineWent, (std::vector<size_t> { 0, 0 }));

    // Looks up the pipeline's rows again after the end of the removal, in the two ways used for
    // the layer module. The name in each message stands in for a trace label.
    for (const auto& row : pipelineLibraryRows)
    {
        EXPECT_EQ (zek::findClass (row.name), nullptr) << row.name;
        EXPECT_EQ (row.staticClass(), nullptr) << row.name;
    }
}

/** An element that is a scene target, as a content area of a project will be. */
class LayerLibraryTestTarget : public Element, public SceneTarget
{
public:
    // The size is 4 by 3 and the resolution 400 by 300, the same proportion, so the two agree at
    // 100 pixels to the unit.
    glm::vec2 getSize() const override              { return { 4.0f, 3.0f }; }
    glm::vec2 getResolution() const override        { return { 400.0f, 300.0f }; }
    // Element and SceneTarget are separate bases of this class. Code that holds just the
    // SceneTarget side gets to the object through this call, which returns the same instance and
    // not a wrapper around it.
    zek::Object& asObject() override                { return *this; }
    juce::String getFullName() const override       { return "Area"; }
    double getRenderingGamma() const override       { return 2.2; }
    bool isRenderedBy (const Element&) const override    { return false; }
    void collectRenderRoots (std::set<Element*>&) override {}
    bool render (GraphicsRenderer&, PipelineRenderer*, Element&, TextureRenderer&, const TextureGenerationResult&, double) override
    {
        // Draws nothing and reports that. The tests use the target for its identity, as something
        // a renderer's target can point to, and do not render into it.
        return false;
    }
};

/** Records the elements a visit reaches, in order. */
class LayerLibraryTestRecorder : public AllElementVisitor
{
public:
    void onElement (Element& element) override      { visited.push_back (&element); }
    // Bare pointers to elements that others own. They are compared by address and stay good while
    // the visited tree lives, so a recording has to be checked before its root is destroyed.
    std::vector<Element*> visited;
};

// First asks the kind of a class without making an object, then builds small trees and compares
// the whole sequence that a visit records. The sequence is the subject: a visitor that depends on
// the order of parents and parts depends on what is fixed here.
TEST_F (PalvoSDKLayerAndProjectLibraryTest, EachLayerClassIsVisitedAsItsKindThroughItsOwnParts)
{
    struct Case { const char* className; ElementKind kind; };
    // The kind is found from the class, so abstract classes such as Layer and TextureGenerator can
    // be listed too. The nearest kind counts, not the broadest: Scene is a Layer by descent and
    // has a kind of its own, while ShapeLayer has none and is taken as Layer, and ProcessorCompo
    // is taken as the Compo it derives from.
    const Case kinds[] = {
        { "Layer", ElementKind::Layer },                    { "NonRenderedLayer", ElementKind::Layer },
        { "ShapeLayer", ElementKind::Layer },               { "ReferenceScene", ElementKind::Layer },
        { "RayTracedLayer", ElementKind::Layer },           { "NullLayer", ElementKind::Layer },
        { "Light", ElementKind::Layer },                    { "GroupLayer", ElementKind::GroupLayer },
        { "Group3dLayer", ElementKind::Group3dLayer },      { "Scene", ElementKind::Scene },
        { "GeometryLayer", ElementKind::GeometryLayer },    { "TextureLayer", ElementKind::TextureLayer },
        { "Compo", ElementKind::Compo },                    { "ProcessorCompo", ElementKind::Compo },
        { "TextureGenerator", ElementKind::TextureGenerator }, { "ReferenceTextureGenerator", ElementKind::TextureGenerator },
        { "TextureRenderer", ElementKind::TextureRenderer },   { "Single3dTextureRenderer", ElementKind::TextureRenderer },
        { "SingleTextureRenderer", ElementKind::SingleTextureRenderer },
        { "TextureModifier", ElementKind::TextureModifier },   { "TextureMask", ElementKind::TextureMask },
        { "CompoVideoRasterizer", ElementKind::VideoRasterizer }, { "AffineCamera", ElementKind::Camera },
        { "Field", ElementKind::Field },                    { "GeometryMask", ElementKind::GeometryMask },
        { "GeometryModifier", ElementKind::GeometryModifier }, { "GeometryGenerator", ElementKind::GeometryGenerator },
    };

    // Reports each mismatch under its class name and goes on, so one run shows all the classes
    // whose kind is wrong.
    for (const auto& c : kinds)
        EXPECT_EQ (getElementKind (zek::findClass (c.className)), c.kind) << c.className;

    // Returns a bare pointer that nobody owns yet. Each use below gives it at once to a
    // unique_ptr, or puts it into a container or a pointer variable of a tree whose root is held
    // by one.
    auto made = [] (const char* className) { return dynamic_cast<Element*> (zek::findClass (className)->createObject()); };
    // Makes a new recorder for each call, so the lists of two trees do not run together, and
    // returns the list by value, as the recorder ends with the call.
    auto visit = [] (Element& root)
    {
        LayerLibraryTestRecorder recorder;
        acceptElement (root, recorder);
        return recorder.visited;
    };

    // A group reaches its layers in order, each with its own parts.
    std::unique_ptr<GroupLayer> group (dynamic_cast<GroupLayer*> (made ("GroupLayer")));
    // The two plain layers are empty shape layers, with neither generator nor renderer, so each
    // adds itself and nothing more to a visit. This keeps the expected lists down to the elements
    // that the test made.
    auto* first = dynamic_cast<ShapeLayer*> (made ("ShapeLayer"));
    auto* inner = dynamic_cast<GroupLayer*> (made ("GroupLayer"));
    auto* nested = dynamic_cast<ShapeLayer*> (made ("ShapeLayer"));
    // The inner group is filled before it is put into the outer one. From the append on, the outer
    // group owns it together with its contents, and the unique_ptr of the outermost group frees
    // the lot.
    inner->layers.append (nested, true);
    group->layers.append (first, true);
    group->layers.append (inner, true);
    // Depth first: the nested layer follows its own group. Had inner been put in before first,
    // nested would come before first. The placements of the two groups are not in the list, unlike
    // those of the shape generator and renderer in the last case of this test.
    EXPECT_EQ (visit (*group), (std::vector<Element*> { group.get(), first, inner, nested }));

    // A scene its layers; a 3D group its cameras, then its layers.
    std::unique_ptr<Scene> scene (dynamic_cast<Scene*> (made ("Scene")));
    auto* inScene = dynamic_cast<ShapeLayer*> (made ("ShapeLayer"));
    scene->layers.append (inScene, true);
    // The scene itself comes first, as a visit starts with its root. Its main animation is one of
    // its own variables and is not expected here.
    EXPECT_EQ (visit (*scene), (std::vector<Element*> { scene.get(), inScene }));

    std::unique_ptr<Group3dLayer> group3d (dynamic_cast<Group3dLayer*> (made ("Group3dLayer")));
    auto* in3d = dynamic_cast<ShapeLayer*> (made ("ShapeLayer"));
    auto* camera = dynamic_cast<Camera*> (made ("AffineCamera"));
    // The layer goes in before the camera on purpose of the check below: the expected list has the
    // camera first, so the sequence must come from the visit and not from the time at which the
    // parts were added.
    group3d->layers.append (in3d, true);
    group3d->cameras.append (camera, true);
    // Cameras come before layers, so by the time a visitor gets to a layer it has seen the cameras
    // of the group that holds it.
    EXPECT_EQ (visit (*group3d), (std::vector<Element*> { group3d.get(), camera, in3d }));

    // A texture layer its generator, then its renderer.
    std::unique_ptr<TextureLayer> textureLayer (dynamic_cast<TextureLayer*> (made ("TextureLayer")));
    auto* generator = dynamic_cast<TextureGenerator*> (made ("ImageFileTextureGenerator"));
    // The pointer variable of the layer owns the generator from here on; the local pointer serves
    // for the comparison below.
    textureLayer->generator.set (generator, true);
    // The test sets no renderer, so the last entry is the one that a new texture layer has by
    // itself. A visit reports elements by reference and cannot list a null, so this also fails
    // when the layer comes without one.
    EXPECT_EQ (visit (*textureLayer), (std::vector<Element*> { textureLayer.get(), generator, textureLayer->getRenderer() }));

    // A geometry layer its generator, then its renderer (a group of users with the users it holds).
    std::unique_ptr<GeometryLayer> geometryLayer (dynamic_cast<GeometryLayer*> (made ("GeometryLayer")));
    auto* plane = dynamic_cast<GeometryGenerator*> (made ("PlaneGeometryGenerator"));
    auto* users = dynamic_cast<GroupGeometryLayerUser*> (made ("GroupGeometryLayerUser"));
    auto* user = dynamic_cast<GroupGeometryLayerUser*> (made ("GroupGeometryLayerUser"));
    ASSERT_NE (plane, nullptr);
    ASSERT_NE (users, nullptr);
    // A group of users inside another group gives the walk a second level below the renderer,
    // which is what the last two comparisons look at.
    users->renderers.append (user, true);
    geometryLayer->generator.set (plane, true);
    geometryLayer->renderer.set (users, true);
    // The complete list is kept instead of being compared as a whole, because the plane and the
    // users may bring further elements of their own, such as placements, whose places are not the
    // subject here.
    const auto walked = visit (*geometryLayer);
    // Four is the number of elements made above: the layer, the plane and the two groups. It also
    // makes sure that the list is not empty when its front is read on the next line.
    ASSERT_GE (walked.size(), 4u);
    EXPECT_EQ (walked.front(), geometryLayer.get());
    // Gives the index of an element in the walk, or the size of the walk when the element is not
    // in it, since std::find then returns the end. A missing element thus counts as later than all
    // the others.
    const auto at = [&walked] (Element* element) { return std::find (walked.begin(), walked.end(), element) - walked.begin(); };
    EXPECT_LT (at (plane), at (users));
    EXPECT_LT (at (users), at (user));
    // Completes the chain of comparisons. If user were missing, its index would be the size of the
    // walk and the line before would still pass; here it fails. As the earlier indices are smaller
    // still, this one check shows that the plane and both groups were reached.
    EXPECT_LT (at (user), (std::ptrdiff_t) walked.size());

    // A shape layer is a plain layer: its generator and renderer with what each holds.
    std::unique_ptr<ShapeLayer> shapes (dynamic_cast<ShapeLayer*> (made ("ShapeLayer")));
    auto* shapeGenerator = dynamic_cast<GroupShapeGenerator*> (made ("GroupShapeGenerator"));
    auto* shapeRenderer = dynamic_cast<GroupShapeRenderer*> (made ("GroupShapeRenderer"));
    // The setters hand the two objects to the layer, as in the test of the shape layer above, so
    // the unique_ptr of the layer frees them at the end.
    shapes->setGenerator (shapeGenerator);
    shapes->setRenderer (shapeRenderer);
    // Each part is followed by what it holds before the next part comes: the generator with its
    // placement, then the renderer with its placement. Neither placement was set here, so both are
    // the ones that the new objects bring with them.
    EXPECT_EQ (visit (*shapes), (std::vector<Element*> { shapes.get(), shapeGenerator, shapeGenerator->placement.get(),
                                                          shapeRenderer, shapeRenderer->placement.get() }));
}

// A series of small cases on who owns what and who points to whom. The composition made first is
// used again further down as an element that is not a scene target, so it has to stay alive to the
// end.
TEST_F (PalvoSDKLayerAndProjectLibraryTest, CompositionsRasterizersRenderersAndImportMappingsHoldWhatTheyName)
{
    // A composition is stored in a composition document; it owns its layers and its rasterizer,
    // which keeps the alpha channel and renders 16-bit floats at gamma 1.0 until told otherwise.
    auto made = create ("Compo");
    auto* compo = dynamic_cast<Compo*> (made.get());
    ASSERT_NE (compo, nullptr);
    // There is no document class for Compo in particular. It is kept in the document of its base,
    // TextureGenerator, so a composition and another texture generator are stored in the same kind
    // of document.
    EXPECT_EQ (Document::getDocumentClassForElementClass (compo->getClass()), zek::findClass ("Document(TextureGenerator)"));
    EXPECT_EQ (getElementKind (compo->getClass()), ElementKind::Compo);
    EXPECT_EQ (getElementKind (compo->rasterizer.getClass()), ElementKind::VideoRasterizer);
    // The rasterizer is a member held by value, so its parent is the composition itself. This
    // differs from parts held through an owned pointer or vector, whose parent is the variable
    // that holds them.
    EXPECT_EQ (compo->rasterizer.getParent(), compo);
    EXPECT_TRUE (compo->rasterizer.alphaLayer.getValue());
    EXPECT_EQ (compo->rasterizer.quality.pixelType.getValue(), graphics::PixelType::hdr16Bits);
    EXPECT_DOUBLE_EQ (compo->rasterizer.quality.gammaValue.getValue(), 1.0);
    EXPECT_EQ (compo->rasterizer.getRenderingParameters(), nullptr) << "outside a pipeline and a composition, none";
    // Casts from one base to the other through the real object, which finds the marker only if
    // Compo has it as a base. Comparing the result with compo shows that both lead to the same
    // object.
    EXPECT_EQ (dynamic_cast<CompoMarker*> (compo), compo) << "its rasterizer's quality finds it as its composition";

    compo->rasterizer.resolution.setSize (1024, 512);
    // Compares floats for equality, which is exact here, as whole numbers of this size have an
    // exact float value. The resolution set on the variable must come out unchanged, as this
    // rasterizer has nothing above it that would scale it.
    EXPECT_EQ (compo->rasterizer.getResolution(), glm::vec2 (1024.0f, 512.0f));
    // A Scene goes in through the Layer interface, since the vector takes any layer. The
    // composition owns it from here on, and the checks below find it by index, not by a pointer
    // kept in the test.
    compo->layers.append (dynamic_cast<Layer*> (zek::findClass ("Scene")->createObject()), true);
    ASSERT_EQ (compo->layers.getNumElements(), 1);
    // The scene's direct parent is the layers variable and not the composition, so the question is
    // whether it is a descendant. The false leaves the other form of the question, which this test
    // does not use.
    EXPECT_TRUE (compo->layers.getTypedElement (0)->isDescendantOf (*compo, false));

    // A visit of the composition reaches its layers, then its rasterizer.
    LayerLibraryTestRecorder recorder;
    acceptElement (*compo, recorder);
    // The scene is empty and adds one entry. The default camera of the composition is an element
    // as well and is not expected here, so a visit does not simply go through each variable that
    // holds an element.
    const std::vector<Element*> expectedVisits { compo, compo->layers.getTypedElement (0), &compo->rasterizer };
    EXPECT_EQ (recorder.visited, expectedVisits);

    // An image generator names its image through its file reference.
    auto image = create ("ImageFileTextureGenerator");
    auto* imageGenerator = dynamic_cast<ImageFileTextureGenerator*> (image.get());
    ASSERT_NE (imageGenerator, nullptr);
    // The generator gives out its own variable and not a copy, so a file chosen through this
    // pointer is the generator's file.
    EXPECT_EQ (imageGenerator->getFileReference(), &imageGenerator->file);
    // The class of the content comes from the parameter of the reference's class,
    // FileReference(Color2dBuffer) in the table, and is known without a file having been chosen.
    EXPECT_EQ (imageGenerator->file.getContentClass(), zek::findClass ("Color2dBuffer"));

    // A renderer's target is a scene target only when the element it points to is one.
    auto renderer = create ("SingleTextureRenderer");
    auto* single = dynamic_cast<SingleTextureRenderer*> (renderer.get());
    ASSERT_NE (single, nullptr);
    EXPECT_EQ (getElementKind (single->getClass()), ElementKind::SingleTextureRenderer);
    // A local object and not one made by name, as this class is not registered. It is destroyed
    // before the renderer, which was made earlier, so the target is moved to something else and
    // then cleared before the test ends.
    LayerLibraryTestTarget area;
    // Set through the SceneTarget side and then read back from both sides: once as the element
    // pointed to, once as a scene target. Both must give this one object, although the two bases
    // lie at different addresses within it.
    single->target.setSceneTarget (&area);
    EXPECT_EQ (single->target.get(), &area);
    EXPECT_EQ (single->target.getSceneTarget(), &area);
    // This way in takes any element, since the class derives from a weak pointer to Element. The
    // pointer is therefore valid and set, and it is getSceneTarget() that answers null. Whoever
    // reads a target must check that answer even when the pointer is not null.
    single->target.set (compo, true);
    EXPECT_EQ (single->target.getSceneTarget(), nullptr) << "a composition is no scene target";
    // Null is allowed here and clears the pointer itself, so the composition set just before is
    // gone from it too.
    single->target.setSceneTarget (nullptr);
    EXPECT_EQ (single->target.get(), nullptr);

    // The import options of a scene document own their mappings; what went wrong is only shown.
    auto options = create ("SceneDocumentImportOptions");
    auto* sceneOptions = dynamic_cast<SceneDocumentImportOptions*> (options.get());
    ASSERT_NE (sceneOptions, nullptr);
    EXPECT_NE (dynamic_cast<DocumentImportOptions*> (sceneOptions), nullptr);
    auto* mapping = dynamic_cast<SceneImportMapping*> (zek::findClass ("SceneImportMapping")->createObject());
    ASSERT_NE (mapping, nullptr);
    // The options take the mapping over and the test keeps a bare pointer for the checks below.
    // The options object must live that long, which it does as a local of the test.
    sceneOptions->mappings.append (mapping, true);
    EXPECT_EQ (mapping->getParent(), &sceneOptions->mappings);

    // Read-only is asked of the declaration, not of the value, so it applies to each mapping
    // alike. Code can still fill these two in; the mark is about who may edit them.
    for (const auto* name : { "error", "warnings" })
    {
        EXPECT_TRUE (mapping->findVariable (name)->getDeclaration()->isReadOnly()) << name;
    }

    // With the two names above, these make up the five variables that the table lists for
    // SceneImportMapping. A variable added there belongs in one of the two loops.
    for (const auto* name : { "sourceTarget", "label", "localTarget" })
    {
        EXPECT_FALSE (mapping->findVariable (name)->getDeclaration()->isReadOnly()) << name;
    }
}

// Two separate cases: the defaults of a new cue, then the pipeline of a new project and an output
// put into it. They share no object.
TEST_F (PalvoSDKLayerAndProjectLibraryTest, ATimelineCueCarriesItsDurationAndTimeBaseAndAProjectItsPipeline)
{
    auto cue = create ("TimelineCue");
    ASSERT_NE (cue, nullptr);
    auto* timeline = dynamic_cast<TimelineCue*> (cue.get());
    ASSERT_NE (timeline, nullptr);
    // An exact comparison is right for this double, because zero is a default that was stored and
    // not the result of a calculation.
    EXPECT_EQ (timeline->duration.getValue(), 0.0);
    EXPECT_EQ (timeline->timeBase.p.getValue(), 0);
    EXPECT_EQ (timeline->timeBase.q.getValue(), 1);

    // The contents of a project take their automatic quality from the project's pipeline.
    auto made = create ("Project");
    auto* project = dynamic_cast<Project*> (made.get());
    ASSERT_NE (project, nullptr);
    // The reference form of the cast throws if Project does not have the marker as a base, which
    // fails the test as well. The addresses are compared, so the marker must give the project's
    // own pipeline member and not a copy that would miss later changes.
    EXPECT_EQ (&dynamic_cast<ProjectMarker&> (*project).getProjectPipeline(), &project->pipeline);

    auto* output = dynamic_cast<VideoOutput*> (zek::findClass ("VideoOutput")->createObject());
    ASSERT_NE (output, nullptr);
    // The pipeline owns the output from here on, through the project. The pointer kept in the test
    // stays good as long as the project lives, so the last line may still read through it.
    project->pipeline.outputs.append (output, true);
    EXPECT_EQ (project->pipeline.outputs.getNumElements(), 1);
    // No machine was chosen for the output, so this is its default, read after the output has
    // joined the project: joining must not have changed it.
    EXPECT_TRUE (output->outputDevice.machine.isLocalMachine());
}

} // namespace
} // namespace palvo
