#pragma once

#include "PalvoSDK/Element/ElementBaker.h"
#include "PalvoSDK/Layer/LayerBasedLayer.h"
#include "PalvoSDK/Layer/LayerVectorScene.h"
#include "PalvoSDK/Tool/Animation/MainAnimationOwnedPointer.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/** What bakes a scene into a video and plays it in its place: an element baker no class of the
    system makes; a scene calls it only through the baker's operations. Abstract. */
class SceneBaker : public ElementBaker
{
public:
    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    A layer that holds a whole scene: the content of a scene document (".scene"), placed only inside
    another scene. It owns its `mainAnimation` and its `layers`, draws them through its content layer
    (a LayerVectorScene) passed through, or composited as a layer-based layer; it keeps the light list
    the pre-pass fills. Layers inside a scene draw into scene targets, each into the one its renderers
    name. A scene at the root of its tree runs the pre-pass itself every frame.

    Between preload and unload it owns two pipeline renderers, both processing every frame after the
    pre-pass: the scene's own, rooted at the scene (the master scene of a project answers it as the
    project's), and the layer-based one of its content. On a server of a session of several, a layer
    whose scene targets are all drawn by content maps this machine does not render is not loaded
    (isSubElementEnabled). A baker set by code (`baker`, not declared) preloads, activates and plays
    its proxy in place of the scene's update while it has one. Rendering thread, except editing.
*/
class Scene : public MainAnimationElement<LayerBasedLayer>
{
public:
    Scene();
    ~Scene() override;

    zek::OwnedVector<Layer> layers;
    /** Not declared; null unless code sets it. Its changes count as the scene's. */
    zek::OwnedPointer<SceneBaker> baker;

    /** The layer that draws `layers` (a LayerVectorScene owned by the scene). */
    LayerVectorScene& getContentLayer() override            { return *contentLayer; }
    /** The lights of the scene, as the last pre-pass found them. */
    LightList& getLightList() noexcept                      { return lightList; }
    /** The pipeline renderer rooted at the scene, or null outside preload and unload. */
    PipelineRenderer* getPipelineRenderer() const noexcept  { return pipelineRenderer.get(); }

    /** Every layer of `layers` is asked; with activeOnly only those that are not inactive. */
    void collectTargets (SceneTargetSet& targets, bool activeOnly) override;

    /** "renderables" finds `layers`; "baker" the baker; then the main animation's names. */
    zek::Object* findVariable (const juce::String& name) const override;
    /** Stored "soundTracks" join "renderables" first, as for groups. */
    bool load (zek::ObjectImporter& importer) override;
    /** "renderables" loads `layers`. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** The element's count, the baker's, and while it plays its proxy the proxy's. */
    juce::int64 computeChangeCount() override;
    /** Per-server content loading (see the class). */
    bool isSubElementEnabled (const Element& sub) const override;
    /** The layer-based rule, then the baker's proxy's while it plays one. */
    bool checkStatus (zek::SuccessStatus& status) override;

    /** The scene's pipeline renderer (rooted at the scene), then the content's. */
    void createPipelineRenderers (graphics::GraphicsContext* context) override;
    /** The baker's proxy first, then the layer-based preload (which makes the pipeline renderers). */
    bool preload() override;
    /** The baker's proxy, the scene's pipeline renderer, then the layer-based unload. */
    void unload() override;
    bool activate() override;
    void deactivate() override;
    /** The proxy's frame while the baker plays one; else the pre-pass at a root, both pipeline
        renderers' frames and the element's postUpdate. */
    void postUpdate (FrameInformation& frame) override;

    /** Whether the scene is the root of its tree: its parent is an object space, or its parent's
        parent is a document. */
    bool isRootScene() const;

    static zek::Class* getStaticClass() noexcept;

private:
    std::unique_ptr<LayerVectorScene> contentLayer;
    LightList lightList;
    std::unique_ptr<PipelineRenderer> pipelineRenderer;

    bool isPlayingProxy() const;
    bool isLayerRequiredLocally (const Layer& layer) const;
};

//==============================================================================
/** The meta-class "SceneBaker": abstract, base "ElementBaker". */
class SceneBakerClass : public zek::CppClassOf<SceneBaker, SceneBakerClass>
{ public: SceneBakerClass(); };
/** The meta-class "Scene": base "LayerBasedLayer", documentExtension "scene", secondValue
    "blendingMode", requiresAncestorOfClass Scene; mainAnimation (MainAnimationOwnedPointer), layers
    (OwnedVector(Layer)). */
class SceneClass : public zek::CppClassOf<Scene, SceneClass>
{ public: SceneClass(); };

} // namespace palvo
