/*
 * Draws and questions layers that another object holds: no list is kept here, each call asks the
 * parent again and finds the vector by name. forEachLayer is the shared loop under drawing, the
 * content kinds, the targets and the depth buffer question, and its callback answers true to stop
 * it. render first puts the owner's placement or lights into the renderer, then draws, and a scope
 * guard takes them out. The three questions open a LayerWalkDepth scope before they go down.
 */
#include "PalvoSDK/Layer/LayerVectorScene.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/Layer/LayerWalkDepth.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Standard/ColorWithAlpha.h"

namespace palvo
{

namespace
{
    bool isActiveElement (const Element& element)
    {
        return element.activation.getValue() == zek::ActivationState::active;
    }

    /** Puts the light shaders of lights into the renderer; how many it put. */
    int pushLightShaders (GraphicsRenderer& graphicsRenderer, const LightList& lights)
    {
        // An empty list pushes nothing and answers 0, so the caller has nothing to pop.
        if (lights.empty())
            return 0;

        std::vector<LightShader*> shaders;
        shaders.reserve (lights.size());

        for (const auto& light : lights)
            shaders.push_back (light.second);

        // The count returned must be the number pushed here, as popLights is later called with it.
        graphicsRenderer.pushLights (shaders);
        return (int) shaders.size();
    }
}

LayerVectorScene::LayerVectorScene() = default;
LayerVectorScene::~LayerVectorScene() = default;

zek::ObjectOwnedVector* LayerVectorScene::getLayers() const
{
    auto* owner = getParent();
    return owner != nullptr ? dynamic_cast<zek::ObjectOwnedVector*> (owner->findVariable ("layers")) : nullptr;
}

// Elements that are no Layer are passed over, and fn is not called for a layer left out by its
// activation: with three layers, the second inactive and allLayers false, fn sees the first and
// the third.
template <class Function>
bool LayerVectorScene::forEachLayer (bool allLayers, Function&& fn) const
{
    auto* layers = getLayers();

    if (layers == nullptr)
        return false;

    // Read the size again at each step: a layer may change the list while it is asked.
    for (int i = 0; i < layers->getNumElements(); ++i)
        if (auto* layer = dynamic_cast<Layer*> (layers->getElement (i)))
            if ((allLayers || isActiveElement (*layer)) && fn (*layer))
                return true;

    return false;
}

void LayerVectorScene::render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter)
{
    // What the owner put into the renderer comes out again, also when a layer's draw throws.
    struct OwnerState
    {
        explicit OwnerState (GraphicsRenderer& target) : renderer (target) {}

        // Undoes in the reverse order of the pushes. Both fields keep their start values until a
        // push has returned, so a push that throws is not popped.
        ~OwnerState()
        {
            if (numLights > 0)
                renderer.popLights (numLights);

            if (pushedPlacement)
                renderer.popModelMatrix();
        }

        GraphicsRenderer& renderer;
        int numLights = 0;
        bool pushedPlacement = false;
    };

    auto* owner = getParent();
    OwnerState state (graphicsRenderer);

    if (auto* group = dynamic_cast<Group3dLayer*> (owner); group != nullptr && group->placement.get() != nullptr)
    {
        glm::mat4 matrix (1.0f);

        // Without an answer the matrix is set to identity again, whatever the call left in it. It
        // is pushed all the same, which keeps the pop below balanced.
        if (! layerservices::getPlacementMatrix.callOr (false, *group->placement.get(), matrix))
            matrix = glm::mat4 (1.0f);

        graphicsRenderer.pushModelMatrix (matrix);
        state.pushedPlacement = true;
    }

    if (auto* compo = dynamic_cast<Compo*> (owner))
    {
        // Only the lights depend on skipsLights; the camera helpers below are recorded either way.
        if (! interpreter.skipsLights())
            state.numLights = compo->applyLights (graphicsRenderer);

        // The cameras draw their helpers inside the camera space.
        if (auto* cameras = dynamic_cast<zek::ObjectOwnedVector*> (compo->findVariable ("cameras")))
        {
            // The camera is left only if it was entered here, so a composition drawn inside an
            // enclosing camera does not close that one.
            const auto entered = ! graphicsRenderer.isInsideCamera();

            if (entered)
                graphicsRenderer.enterCamera();

            for (int i = 0; i < cameras->getNumElements(); ++i)
                if (auto* camera = dynamic_cast<Element*> (cameras->getElement (i)); camera != nullptr && isActiveElement (*camera))
                    graphicsRenderer.addHelper (*camera);

            if (entered)
                graphicsRenderer.leaveCamera();
        }
    }
    else if (auto* scene = dynamic_cast<Scene*> (owner); scene != nullptr && ! interpreter.skipsLights())
    {
        state.numLights = pushLightShaders (graphicsRenderer, scene->getLightList());
    }

    forEachLayer (false, [&] (Layer& layer)
    {
        // The callback answers false so that the loop goes on to the last layer.
        renderLayer (interpreter, graphicsRenderer, layer);
        return false;
    });
}

void LayerVectorScene::collectContentKinds (bool& has2dContent, bool& has3dContent)
{
    // Must be a named variable: the level counts until the function returns, so the calls to the
    // children below are counted as deeper. A refused level leaves both flags as they were.
    const LayerWalkDepth depth;

    if (depth.isRefused())
        return;

    forEachLayer (true, [&] (Layer& layer)
    {
        layer.collectContentKinds (has2dContent, has3dContent);
        return false;
    });
}

void LayerVectorScene::collectTargets (SceneTargetSet& targets, bool activeOnly)
{
    // The level equal to maxNestingDepth is still walked; the next one adds no targets.
    const LayerWalkDepth depth;

    if (depth.isRefused())
        return;

    forEachLayer (! activeOnly, [&] (Layer& layer)
    {
        layer.collectTargets (targets, activeOnly);
        return false;
    });
}

bool LayerVectorScene::usesDepthBuffer()
{
    const LayerWalkDepth depth;

    // A refused level answers like a scene without layers.
    if (depth.isRefused())
        return false;

    return forEachLayer (false, [] (Layer& layer) { return layer.usesDepthBuffer(); });
}

glm::vec4 LayerVectorScene::getBackgroundColor()
{
    auto* owner = getParent();

    if (auto* background = owner != nullptr ? dynamic_cast<zek::ColorWithAlpha*> (owner->findVariable ("background")) : nullptr)
        return { (float) background->red.getValue(), (float) background->green.getValue(),
                 (float) background->blue.getValue(), (float) background->alpha.getValue() };

    return {};
}

juce::int64 LayerVectorScene::computeChangeCount()
{
    // A parent that is no Element counts as no owner.
    auto* owner = dynamic_cast<Element*> (getParent());
    return owner != nullptr ? owner->getChangeCount() : 0;
}

PALVO_DEFINE_STATIC_CLASS (LayerVectorScene)

LayerVectorSceneClass::LayerVectorSceneClass() : CppClassOf ({ "Layer", false, { { "creatableInteractively", "false" } }, {} }) {}

} // namespace palvo
