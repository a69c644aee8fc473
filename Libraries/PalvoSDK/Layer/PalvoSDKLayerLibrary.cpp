#include "PalvoSDK/Layer/PalvoSDKLayerLibrary.h"

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/CompoBaker.h"
#include "PalvoSDK/Layer/ElementWithMappingWeakPointer.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/GroupLayer.h"
#include "PalvoSDK/Layer/LayerBasedLayer.h"
#include "PalvoSDK/Layer/LayerWithTextureModifiers.h"
#include "PalvoSDK/Layer/Geometry/PalvoSDKLayerGeometryLibrary.h"
#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "PalvoSDK/Layer/Geometry/RendererDepthSettings.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/Layer/LayerVectorScene.h"
#include "PalvoSDK/Layer/MaterialBank.h"
#include "PalvoSDK/Layer/NonRenderedLayer.h"
#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Layer/ReferenceLayer.h"
#include "PalvoSDK/Layer/ReferenceScene.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/SceneDocument.h"
#include "PalvoSDK/Layer/SceneDocumentImportOptions.h"
#include "PalvoSDK/Layer/SceneTarget.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/Layer/Shape/PalvoSDKLayerShapeLibrary.h"
#include "PalvoSDK/Layer/TestPatternTextureGenerator.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Layer/Texture/FragmentModifier.h"
#include "PalvoSDK/Layer/Texture/ColorSelector.h"
#include "PalvoSDK/Layer/Texture/FullMaskTexture.h"
#include "PalvoSDK/Layer/Texture/NormalizeMaskTexture.h"
#include "PalvoSDK/Layer/Texture/TextureMask.h"
#include "PalvoSDK/Layer/Texture/TextureMaskMixedTexture.h"
#include "PalvoSDK/Layer/Texture/TextureMaskTexture.h"
#include "PalvoSDK/Layer/Texture/GroupTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/Leaf3dTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/PalvoSDKLayerTextureLibrary.h"
#include "PalvoSDK/Layer/Texture/PreRasterizableTextureModifier.h"
#include "PalvoSDK/Layer/Texture/Single3dTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/TextureModifier.h"
#include "PalvoSDK/Layer/Texture/ExternalImageTextureGenerator.h"
#include "PalvoSDK/Layer/Texture/RenderedTextureGenerator.h"
#include "PalvoSDK/Layer/Texture/ShaderBasedTextureGenerator.h"
#include "PalvoSDK/Layer/TextureRenderer.h"
#include "PalvoSDK/Layer/TextureRendererEffect.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"

namespace palvo
{

namespace
{
    /** In registration order, each class after the classes its variables and base name (a class
        expression is resolved when its class registers); removal walks it backwards. */
    const zek::LibraryRegistration layerRegistrations[] =
    {
        zek::registerClass<SceneTargetWeakPointerClass>       ("SceneTargetWeakPointer"),
        zek::registerClass<Placement2dClass>                  ("Placement2d"),
        // The 3D renderers and the placed elements of the geometry module name the 3D placement
        // base and the depth settings; the kinds of placements come with that module.
        zek::registerClass<Placement3dClass>                  ("Placement3d"),
        zek::registerClass<RendererDepthSettingsClass>        ("RendererDepthSettings"),
        zek::registerClass<LayerClass>                        ("Layer"),
        zek::registerClass<LayerVectorSceneClass>             ("LayerVectorScene"),
        zek::registerClass<NonRenderedLayerClass>             ("NonRenderedLayer"),
        // The layers' and the generators' modifiers name the modifier class, of the texture module,
        // and the modifiers their masks.
        zek::registerClass<TextureMaskBlendingModeClass>      ("TextureMaskBlendingMode"),
        zek::registerClass<TextureMaskClass>                  ("TextureMask"),
        zek::registerClass<TextureModifierClass>              ("TextureModifier"),
        zek::registerClass<PreRasterizableTextureModifierClass> ("PreRasterizableTextureModifier"),
        zek::registerClass<GroupLayerClass>                   ("GroupLayer"),
        zek::registerClass<LayerWithTextureModifiersClass>    ("LayerWithTextureModifiers"),
        zek::registerClass<LayerBasedLayerClass>              ("LayerBasedLayer"),
        zek::registerClass<SceneBakerClass>                   ("SceneBaker"),
        zek::registerClass<SceneClass>                        ("Scene"),
        zek::registerClass<SceneImportMappingClass>           ("SceneImportMapping"),
        zek::registerClass<SceneDocumentImportOptionsClass>   ("SceneDocumentImportOptions"),
        zek::registerClass<SceneTargetInformationClass>       ("SceneTargetInformation"),
        zek::registerClass<SceneDocumentClass>                ("SceneDocument"),
        zek::registerClass<ReferenceLayerClass>               ("ReferenceLayer"),
        zek::registerClass<ReferenceSceneClass>               ("ReferenceScene"),
        zek::registerClass<GeometryLayerClass>                ("GeometryLayer"),
        zek::registerClass<MaterialBankClass>                 ("MaterialBank"),
        zek::registerClass<VideoRasterizerClass>              ("VideoRasterizer"),
        zek::registerClass<CompoVideoRasterizerClass>         ("CompoVideoRasterizer"),
        zek::registerClass<TextureGeneratorClass>             ("TextureGenerator"),
        zek::registerClass<ReferenceTextureGeneratorClass>    ("ReferenceTextureGenerator"),
        zek::registerClass<ImageFileTextureGeneratorClass>    ("ImageFileTextureGenerator"),
        zek::registerClass<TestPatternTextureGeneratorClass>  ("TestPatternTextureGenerator"),
        zek::registerClass<ExternalResolutionTextureGeneratorClass> ("ExternalResolutionTextureGenerator"),
        zek::registerClass<ExternalImageTextureGeneratorClass> ("ExternalImageTextureGenerator"),
        zek::registerClass<ConfigurableResolutionTextureGeneratorClass> ("ConfigurableResolutionTextureGenerator"),
        zek::registerClass<ShaderBasedTextureGeneratorClass>  ("ShaderBasedTextureGenerator"),
        zek::registerGenerator<ShaderBasedTextureGeneratorClassGenerator> ("ShaderBasedTextureGenerator"),
        zek::registerClass<RenderedTextureGeneratorClass>     ("RenderedTextureGenerator"),
        zek::registerClass<JuceBasedTextureGeneratorClass>    ("JuceBasedTextureGenerator"),
        zek::registerClass<TextureRendererClass>              ("TextureRenderer"),
        zek::registerClass<GroupTextureRendererClass>         ("GroupTextureRenderer"),
        zek::registerClass<TextureRendererEffectClass>        ("TextureRendererEffect"),
        zek::registerClass<LeafTextureRendererClass>          ("LeafTextureRenderer"),
        zek::registerClass<Leaf3dTextureRendererClass>        ("Leaf3dTextureRenderer"),
        zek::registerClass<SingleTextureRendererClass>        ("SingleTextureRenderer"),
        zek::registerClass<Single3dTextureRendererClass>      ("Single3dTextureRenderer"),
        zek::registerClass<MaskTextureClass>                  ("MaskTexture"),
        zek::registerClass<FullMaskTextureClass>              ("FullMaskTexture"),
        zek::registerClass<NormalizeMaskTextureClass>         ("NormalizeMaskTexture"),
        zek::registerClass<TextureMaskTextureClass>           ("TextureMaskTexture"),
        zek::registerClass<TextureMaskMixedTextureClass>      ("TextureMaskMixedTexture"),
        zek::registerClass<ColorSelectorClass>                ("ColorSelector"),
        zek::registerClass<FragmentModifierClass>             ("FragmentModifier"),
    };

    /** After the sub-libraries, whose cameras and lights their variables name; removal walks it
        backwards, before the sub-libraries go. */
    const zek::LibraryRegistration layerLateRegistrations[] =
    {
        zek::registerClass<Group3dLayerClass>                 ("Group3dLayer"),
        zek::registerClass<CompoBakerClass>                   ("CompoBaker"),
        zek::registerClass<ElementWithMappingWeakPointerClass> ("ElementWithMappingWeakPointer"),
        zek::registerClass<CompoClass>                        ("Compo"),
    };

    /** In adding order, after the classes above, which theirs name; removal walks it backwards. */
    const SubLibraryRegistration layerSubLibraries[] =
    {
        registerSubLibrary<PalvoSDKLayerTextureLibrary>       ("Texture"),
        registerSubLibrary<PalvoSDKLayerShapeLibrary>         ("Shape"),
        registerSubLibrary<PalvoSDKLayerGeometryLibrary>      ("Geometry"),
    };

    //==============================================================================
    // What the engine asks of generators, layers and rasterizers.

    bool getCanvasSize (zek::Object& object, double& width, double& height)
    {
        auto* canvas = dynamic_cast<Canvas*> (&object);

        if (canvas == nullptr || ! canvas->hasResolution())
            return false;

        const auto resolution = canvas->getResolution();
        width = resolution.x;
        height = resolution.y;
        return true;
    }

    zek::Object* generateLayerTexture (zek::Object& object)
    {
        auto* generator = dynamic_cast<TextureGenerator*> (&object);
        return generator != nullptr ? generateTexture (*generator) : nullptr;
    }

    bool isOpaqueOutput (zek::Object& object)
    {
        if (auto* compo = dynamic_cast<Compo*> (&object))
            return compo->isOpaqueOutput();

        if (auto* rasterizer = dynamic_cast<VideoRasterizer*> (&object))
        {
            if (auto* compo = dynamic_cast<Compo*> (rasterizer->getParent()))
                return compo->isOpaqueOutput();

            return ! rasterizer->alphaLayer.getValue();
        }

        return true;
    }

    bool getCameraMatrices (zek::Object& object, glm::mat4& projection, glm::mat4& view)
    {
        auto* compo = dynamic_cast<Compo*> (&object);

        if (compo == nullptr)
            return false;

        auto& camera = compo->getCurrentCamera();
        projection = camera.getProjectionMatrix();
        view = camera.getViewMatrix();
        return true;
    }

    bool runBakerProxyStep (zek::Object& object, layerservices::ProxyStep step)
    {
        auto* element = dynamic_cast<Element*> (&object);
        auto* baker = element != nullptr ? ElementBaker::getElementBaker (*element) : nullptr;

        if (baker == nullptr)
            return false;

        switch (step)
        {
            case layerservices::ProxyStep::preload:     baker->preloadProxy(); break;
            case layerservices::ProxyStep::unload:      baker->unloadProxy(); break;
            case layerservices::ProxyStep::activate:    baker->activateProxy(); break;
            case layerservices::ProxyStep::deactivate:  baker->deactivateProxy(); break;
        }

        return true;
    }

    double getRenderingGamma (zek::Object& object)
    {
        if (auto* rasterizer = dynamic_cast<VideoRasterizer*> (&object))
            return rasterizer->quality.gammaValue.getValue();

        if (auto* layer = dynamic_cast<Layer*> (&object))
        {
            SceneTargetSet targets;
            layer->collectTargets (targets, true);
            return getTargetsRenderingGamma (targets, *layer);
        }

        if (auto* provider = dynamic_cast<graphics::RenderingGammaProvider*> (&object))
            return provider->getRenderingGamma();

        return graphics::GammaValue::defaultGamma;
    }
}

PalvoSDKLayerLibrary::PalvoSDKLayerLibrary()
{
    addRegistrations (layerRegistrations);
    addSubLibraries (*this, layerSubLibraries);
    addRegistrations (layerLateRegistrations);
    layerservices::getCanvasSize.install (&getCanvasSize);
    layerservices::generateTexture.install (&generateLayerTexture);
    layerservices::getRenderingGamma.install (&getRenderingGamma);
    layerservices::isOpaqueOutput.install (&isOpaqueOutput);
    layerservices::getCameraMatrices.install (&getCameraMatrices);
    layerservices::runBakerProxyStep.install (&runBakerProxyStep);
}

PalvoSDKLayerLibrary::~PalvoSDKLayerLibrary()
{
    layerservices::runBakerProxyStep.remove (&runBakerProxyStep);
    layerservices::getCameraMatrices.remove (&getCameraMatrices);
    layerservices::isOpaqueOutput.remove (&isOpaqueOutput);
    layerservices::getRenderingGamma.remove (&getRenderingGamma);
    layerservices::generateTexture.remove (&generateLayerTexture);
    layerservices::getCanvasSize.remove (&getCanvasSize);
    removeRegistrations (layerLateRegistrations);
    removeSubLibraries (*this, layerSubLibraries);
    removeRegistrations (layerRegistrations);
}

} // namespace palvo
