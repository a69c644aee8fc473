#pragma once

#include "PalvoSDK/Layer/Layer.h"

namespace palvo
{

//==============================================================================
/**
    The content layer of its owner (its parent: a composition, a scene or a 3D group): it draws the
    owner's vector of layers, found by its name "layers" each time it is needed, with the lights the
    pre-pass collected for the owner, and answers the layer questions for them. Its change count is
    its owner's. The owner owns it as a member (not a declared variable). Not creatable
    interactively. Rendering thread.
*/
class LayerVectorScene : public Layer
{
public:
    LayerVectorScene();
    ~LayerVectorScene() override;

    /** The owner's "layers", or null without an owner or such a vector. */
    zek::ObjectOwnedVector* getLayers() const;

    /**
        Inside the owner's 3D placement when the owner is a 3D group with one; with the lights of the
        owner (a composition's, or a scene's) unless the interpreter skips lights, the active cameras
        of a composition recording their helpers inside the camera; then every active layer, in
        order, through renderLayer. The lights and the placement are taken off again after.
    */
    void render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter) override;
    /** Every layer, active or not. */
    void collectContentKinds (bool& has2dContent, bool& has3dContent) override;
    /** Every layer; with activeOnly, only the active ones. */
    void collectTargets (SceneTargetSet& targets, bool activeOnly) override;
    /** True as soon as an active layer answers true. */
    bool usesDepthBuffer() override;
    /** The owner's "background" when it is a ColorWithAlpha (a composition's), else transparent black. */
    glm::vec4 getBackgroundColor() override;

    /** The owner's change count; 0 without an owner. */
    juce::int64 computeChangeCount() override;

    static zek::Class* getStaticClass() noexcept;

private:
    /** Calls fn for each layer of the owner's "layers" (those not active too when allLayers is set),
        in order; stops when fn answers true, and answers whether one did. */
    template <class Function>
    bool forEachLayer (bool allLayers, Function&& fn) const;
};

/** The meta-class "LayerVectorScene": base "Layer", not creatable interactively, no variables. */
class LayerVectorSceneClass : public zek::CppClassOf<LayerVectorScene, LayerVectorSceneClass>
{ public: LayerVectorSceneClass(); };

} // namespace palvo
