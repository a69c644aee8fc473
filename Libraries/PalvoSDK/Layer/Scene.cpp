/*
 * Runs a scene through its life cycle: loading its layers, creating and dropping its pipeline
 * renderers, and updating it every frame. A baker, when set, can put a baked proxy in the scene's
 * place, and isPlayingProxy decides which of the two a frame, a status check or a change count
 * concerns. The scene also decides which of its layers this machine has to load, from the targets
 * those layers draw into.
 */
#include "PalvoSDK/Layer/Scene.h"

#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/Layer/GroupLayer.h"
#include "PalvoSDK/Layer/LayerWalkDepth.h"
#include "PalvoSDK/Layer/SceneTarget.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Project/Pipeline/Mapping.h"
#include "Zek/Core/ObjectCast.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

Scene::Scene() : contentLayer (std::make_unique<LayerVectorScene>())
{
    layers.setParent (this);
    baker.setParent (this);
    contentLayer->setParent (this);
}

Scene::~Scene()
{
    // The pipeline renderers and the content layer point at the scene: they go first.
    pipelineRenderer.reset();
    contentLayer.reset();
}

void Scene::collectTargets (SceneTargetSet& targets, bool activeOnly)
{
    // Held until the method returns, so nested scenes add up; once refused, this scene adds no
    // targets and the recursion ends.
    const LayerWalkDepth depth;

    if (depth.isRefused())
        return;

    // Layers waiting for activation still count: they will draw into their targets.
    for (int i = 0; i < layers.getNumElements(); ++i)
        if (auto* layer = layers.getTypedElement (i))
            if (! activeOnly || layer->activation.getValue() != zek::ActivationState::inactive)
                layer->collectTargets (targets, activeOnly);
}

//==============================================================================
zek::Object* Scene::findVariable (const juce::String& name) const
{
    // Stored data calls the layers "renderables", so lookup and loading both map that name to the
    // member.
    if (name == "renderables")
        return const_cast<zek::OwnedVector<Layer>*> (&layers);

    if (name == "baker")
        return const_cast<zek::OwnedPointer<SceneBaker>*> (&baker);

    return MainAnimationElement<LayerBasedLayer>::findVariable (name);
}

bool Scene::load (zek::ObjectImporter& importer)
{
    // The base load is passed as a callback because the stored sound tracks must join the layers'
    // entry before it reads them.
    return loadWithStoredSoundTracksMerged (importer, [&] { return MainAnimationElement<LayerBasedLayer>::load (importer); });
}

bool Scene::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Already merged by load, so the entry is reported as handled without being read again.
    if (name == "soundTracks")
        return true;

    if (name == "renderables")
        return importer.importObject (layers);

    return MainAnimationElement<LayerBasedLayer>::loadVariable (importer, name);
}

juce::int64 Scene::computeChangeCount()
{
    // The change count is asked of the owning pointer, not of the baker, so it works with no baker
    // set. With 10 for the element, 2 for the pointer and 5 for a playing proxy, the result is 17.
    auto count = MainAnimationElement<LayerBasedLayer>::computeChangeCount() + baker.getNumChanges();

    if (isPlayingProxy())
        if (auto* proxy = baker->localSpace.getRootElement())
            count += proxy->getChangeCount();

    return count;
}

//==============================================================================
bool Scene::isLayerRequiredLocally (const Layer& layer) const
{
    auto* configuration = getEngineConfiguration (*this);

    // Content is split between machines only when this one runs as a server and per-server loading
    // is not disabled; otherwise every layer is required.
    if (configuration == nullptr || ! configuration->network.runServer.getValue()
         || configuration->network.disablePerServerContentLoading.getValue())
        return true;

    auto* root = getDataRootDirectory (this);
    auto* session = root != nullptr ? root->getSession() : nullptr;

    if (session == nullptr || session->servers.getNumElements() < 2)
        return true;

    // What a mapping holds is drawn by the mapping wherever it runs.
    if (zek::findAncestorOfType<Mapping> (layer, -1) != nullptr)
        return true;

    // Inactive layers are included, since one may be activated later and must already be loaded.
    // The cast is needed because collecting is not const.
    SceneTargetSet targets;
    const_cast<Layer&> (layer).collectTargets (targets, false);
    // A layer without targets cannot be tied to a content map, so it is kept on every server.
    return targets.empty() || isAnyContentMapRequiredLocally (targets);
}

bool Scene::isSubElementEnabled (const Element& sub) const
{
    if (! MainAnimationElement<LayerBasedLayer>::isSubElementEnabled (sub))
        return false;

    auto* layer = dynamic_cast<const Layer*> (&sub);

    // Only plain layers without tools can be left out; other elements, nested scenes and layers
    // holding tools stay enabled.
    if (layer == nullptr || dynamic_cast<const Scene*> (layer) != nullptr || ! layer->tools.isEmpty())
        return true;

    return isLayerRequiredLocally (*layer);
}

bool Scene::checkStatus (zek::SuccessStatus& status)
{
    if (! MainAnimationElement<LayerBasedLayer>::checkStatus (status))
        return false;

    // The baker is reached only while a proxy plays, which implies that it is not null.
    return ! isPlayingProxy() || baker->checkLocalElementStatus (status);
}

//==============================================================================
bool Scene::isPlayingProxy() const
{
    return baker.get() != nullptr && baker->localSpace.hasRootElement();
}

bool Scene::isRootScene() const
{
    auto* parent = getParent();

    if (parent == nullptr)
        return false;

    if (dynamic_cast<zek::ObjectSpaceBase*> (parent) != nullptr)
        return true;

    // A document is looked for two levels up, past the object that holds the scene. A missing
    // grandparent makes the cast null, so the answer is false.
    return dynamic_cast<Document*> (parent->getParent()) != nullptr;
}

void Scene::createPipelineRenderers (graphics::GraphicsContext* context)
{
    // The old renderer goes before a new one is made, and a null context leaves the scene with
    // none.
    pipelineRenderer.reset();

    if (context != nullptr)
        pipelineRenderer = std::make_unique<PipelineRenderer> (context, this);

    MainAnimationElement<LayerBasedLayer>::createPipelineRenderers (context);
}

bool Scene::preload()
{
    if (baker.get() != nullptr)
        baker->preloadProxy();

    return MainAnimationElement<LayerBasedLayer>::preload();
}

void Scene::unload()
{
    if (baker.get() != nullptr)
        baker->unloadProxy();

    // Dropped before the base unloads, because it points at this scene.
    pipelineRenderer.reset();
    MainAnimationElement<LayerBasedLayer>::unload();
}

bool Scene::activate()
{
    if (baker.get() != nullptr)
        baker->activateProxy();

    return true;
}

void Scene::deactivate()
{
    if (baker.get() != nullptr)
        baker->deactivateProxy();
}

void Scene::postUpdate (FrameInformation& frame)
{
    // A playing proxy replaces the whole update: no pre-pass, no pipeline renderer and no base
    // postUpdate runs for this frame.
    if (isPlayingProxy())
    {
        baker->updateLocalElement (frame);
        return;
    }

    // Asked again each frame until the proxy plays, so a bake file that appears later is still
    // picked up. The current frame goes on with the normal update.
    if (baker.get() != nullptr && baker->useProxy.getValue() && baker->hasBakeFile())
        baker->preloadProxy();

    // Runs before the renderers so that they find this frame's lights. The identity matrix is the
    // starting transform, as nothing lies above a root.
    if (isRootScene())
        runPrePass (glm::mat4 (1.0f));

    // Read once, so both renderers process the same frame number and on-air state.
    const auto frameNumber = getFrameNumber();
    const auto onAir = isEngineOnAir();

    if (pipelineRenderer != nullptr)
        pipelineRenderer->processFrame (frameNumber, onAir);

    if (auto* content = getContentPipelineRenderer())
        content->processFrame (frameNumber, onAir);

    MainAnimationElement<LayerBasedLayer>::postUpdate (frame);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (SceneBaker)
PALVO_DEFINE_STATIC_CLASS (Scene)

SceneBakerClass::SceneBakerClass() : CppClassOf ({ "ElementBaker", true, {}, {} }) {}

SceneClass::SceneClass()
    : CppClassOf ({ "LayerBasedLayer", false,
                    { { "documentExtension", "\"scene\"" }, { "secondValue", "\"blendingMode\"" }, { "requiresAncestorOfClass", "Scene" } },
                    { ZEK_VARIABLE (Scene, mainAnimation, "MainAnimationOwnedPointer", false),
                      ZEK_VARIABLE (Scene, layers, "OwnedVector(Layer)", false) } })
{
}

} // namespace palvo
