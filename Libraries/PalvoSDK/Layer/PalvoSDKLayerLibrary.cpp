/*
 * Registers the layer classes and sub-libraries, and lends the engine functions that answer
 * questions about objects it knows only as zek::Object. Each function finds out by dynamic_cast
 * what it was given and has an answer for objects of other kinds: false, null or a default value.
 * The constructor registers classes, then sub-libraries, then installs the functions; the
 * destructor undoes these steps in the opposite order. The two lists of functions must therefore
 * be kept in step.
 */
#include "PalvoSDK/Layer/PalvoSDKLayerLibrary.h"

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Geometry/PalvoSDKLayerGeometryLibrary.h"
#include "PalvoSDK/Layer/GroupLayer.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/LayerBasedLayer.h"
#include "PalvoSDK/Layer/LayerVectorScene.h"
#include "PalvoSDK/Layer/LayerWithTextureModifiers.h"
#include "PalvoSDK/Layer/NonRenderedLayer.h"
#include "PalvoSDK/Layer/RayTracedLayer.h"
#include "PalvoSDK/Layer/RayTracedTexture.h"
#include "PalvoSDK/Layer/ReferenceLayer.h"
#include "PalvoSDK/Layer/ReferenceScene.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/SceneDocument.h"
#include "PalvoSDK/Layer/SceneDocumentImportOptions.h"
#include "PalvoSDK/Layer/SceneTarget.h"
#include "PalvoSDK/Layer/Shape/PalvoSDKLayerShapeLibrary.h"
#include "PalvoSDK/Layer/Texture/PalvoSDKLayerTextureLibrary.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/LayerServices.h"

namespace palvo
{

namespace
{
    /** The layer core and the declared ray-traced classes, in registration order; removal walks it
        backwards, after the sub-libraries have gone. Names in declarations resolve when the whole
        tree is declared, so a class may come before the classes it names. */
    const zek::LibraryRegistration layerRegistrations[] =
    {
        zek::registerClass<SceneTargetWeakPointerClass>       ("SceneTargetWeakPointer"),
        zek::registerClass<LayerClass>                        ("Layer"),
        zek::registerClass<NonRenderedLayerClass>             ("NonRenderedLayer"),
        zek::registerClass<RayTracedTextureClass>             ("RayTracedTexture"),
        zek::registerClass<RayTracedLayerClass>               ("RayTracedLayer"),
        zek::registerClass<DepthReadRayTracedLayerClass>      ("DepthReadRayTracedLayer"),
        zek::registerClass<LayerVectorSceneClass>             ("LayerVectorScene"),
        zek::registerClass<LayerWithTextureModifiersClass>    ("LayerWithTextureModifiers"),
        zek::registerClass<LayerBasedLayerClass>              ("LayerBasedLayer"),
        zek::registerClass<GroupLayerClass>                   ("GroupLayer"),
        zek::registerClass<SceneBakerClass>                   ("SceneBaker"),
        zek::registerClass<SceneClass>                        ("Scene"),
        zek::registerClass<SceneImportMappingClass>           ("SceneImportMapping"),
        zek::registerClass<SceneDocumentImportOptionsClass>   ("SceneDocumentImportOptions"),
        zek::registerClass<SceneTargetInformationClass>       ("SceneTargetInformation"),
        zek::registerClass<SceneDocumentClass>                ("SceneDocument"),
        zek::registerClass<ReferenceLayerClass>               ("ReferenceLayer"),
        zek::registerClass<ReferenceSceneClass>               ("ReferenceScene"),
    };

    /** In adding order, after the classes above; removal walks it backwards, first of all. */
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
        // On false, width and height are left as the caller set them, so the result must be
        // checked before they are used.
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
        // Null stands both for an object that is not a texture generator and for whatever null
        // generateTexture itself returns.
        auto* generator = dynamic_cast<TextureGenerator*> (&object);
        return generator != nullptr ? generateTexture (*generator) : nullptr;
    }

    bool isOpaqueOutput (zek::Object& object)
    {
        // The order of the cases matters for a rasterizer that belongs to a compo: the compo
        // decides, and the rasterizer's own alphaLayer is not read.
        if (auto* compo = dynamic_cast<Compo*> (&object))
            return compo->isOpaqueOutput();

        // A rasterizer whose parent is not a compo answers for itself: with alphaLayer set its
        // output is not opaque, otherwise it is.
        if (auto* rasterizer = dynamic_cast<VideoRasterizer*> (&object))
        {
            if (auto* compo = dynamic_cast<Compo*> (rasterizer->getParent()))
                return compo->isOpaqueOutput();

            return ! rasterizer->alphaLayer.getValue();
        }

        // Objects that are neither compo nor rasterizer count as opaque.
        return true;
    }

    bool getCameraMatrices (zek::Object& object, glm::mat4& projection, glm::mat4& view)
    {
        // Only a compo has a camera to offer here; for other objects both matrices stay untouched
        // and the result is false.
        auto* compo = dynamic_cast<Compo*> (&object);

        if (compo == nullptr)
            return false;

        // The camera is asked for at each call and held by reference, so both matrices come from
        // the same camera.
        auto& camera = compo->getCurrentCamera();
        projection = camera.getProjectionMatrix();
        view = camera.getViewMatrix();
        return true;
    }

    bool runBakerProxyStep (zek::Object& object, layerservices::ProxyStep step)
    {
        // The baker is looked up through the element, so an object that is no element ends in the
        // same false as an element without a baker.
        auto* element = dynamic_cast<Element*> (&object);
        auto* baker = element != nullptr ? ElementBaker::getElementBaker (*element) : nullptr;

        if (baker == nullptr)
            return false;

        // There is no default case: a new ProxyStep needs its own line here, or it would do
        // nothing and still return true.
        switch (step)
        {
            case layerservices::ProxyStep::preload:     baker->preloadProxy(); break;
            case layerservices::ProxyStep::unload:      baker->unloadProxy(); break;
            case layerservices::ProxyStep::activate:    baker->activateProxy(); break;
            case layerservices::ProxyStep::deactivate:  baker->deactivateProxy(); break;
        }

        // True says that a baker was found and handed the step, not that the step succeeded; the
        // proxy calls' results are not looked at.
        return true;
    }

    double getRenderingGamma (zek::Object& object)
    {
        // The first matching kind wins. A rasterizer uses its own quality setting, a layer the
        // targets it is drawn for, and a provider is asked only if the object is neither.
        if (auto* rasterizer = dynamic_cast<VideoRasterizer*> (&object))
            return rasterizer->quality.gammaValue.getValue();

        if (auto* layer = dynamic_cast<Layer*> (&object))
        {
            // The set starts empty and is filled by the layer; the layer is passed on as well, so
            // that the gamma function has it at hand beside the targets.
            SceneTargetSet targets;
            layer->collectTargets (targets, true);
            return getTargetsRenderingGamma (targets, *layer);
        }

        if (auto* provider = dynamic_cast<graphics::RenderingGammaProvider*> (&object))
            return provider->getRenderingGamma();

        // An object of no known kind gets the default gamma, so the caller always receives a value
        // and no failure flag.
        return graphics::GammaValue::defaultGamma;
    }
}

PalvoSDKLayerLibrary::PalvoSDKLayerLibrary()
{
    // The functions are installed last, once the classes and sub-libraries are registered.
    addRegistrations (layerRegistrations);
    addSubLibraries (*this, layerSubLibraries);
    layerservices::getCanvasSize.install (&getCanvasSize);
    layerservices::generateTexture.install (&generateLayerTexture);
    layerservices::getRenderingGamma.install (&getRenderingGamma);
    layerservices::isOpaqueOutput.install (&isOpaqueOutput);
    layerservices::getCameraMatrices.install (&getCameraMatrices);
    layerservices::runBakerProxyStep.install (&runBakerProxyStep);
}

PalvoSDKLayerLibrary::~PalvoSDKLayerLibrary()
{
    // The functions are withdrawn before any class is removed. Each removal names the same
    // function that was installed, so a function added to the constructor needs its matching line
    // here.
    layerservices::runBakerProxyStep.remove (&runBakerProxyStep);
    layerservices::getCameraMatrices.remove (&getCameraMatrices);
    layerservices::isOpaqueOutput.remove (&isOpaqueOutput);
    layerservices::getRenderingGamma.remove (&getRenderingGamma);
    layerservices::generateTexture.remove (&generateLayerTexture);
    layerservices::getCanvasSize.remove (&getCanvasSize);
    removeSubLibraries (*this, layerSubLibraries);
    // The layer classes go last, because the sub-libraries were added after them.
    removeRegistrations (layerRegistrations);
}

} // namespace palvo
