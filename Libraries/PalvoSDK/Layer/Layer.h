#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Tool/Animation/MainAnimationOwnedPointer.h"
#include "PalvoSDK/Type/Box2d.h"
#include "Zek/Container/ObjectOwnedVector.h"

#include <glm/vec4.hpp>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace palvo
{

class GraphicsRenderer;
class LayerInterpreter;
class LayerVectorScene;
class Light;
class LightShader;
class PipelineRenderer;
class SceneTarget;

/** The scene targets that layers draw to, as collectTargets gathers them. */
using SceneTargetSet = std::set<SceneTarget*>;

/** The lights placed in a composition, a scene or a 3D group, in the order the pre-pass met them,
    each with its light shader. Only the pre-pass writes it, emptying it first; drawing reads it. Its
    pointers hold until the tree changes: every pre-pass builds the list again. */
using LightList = std::vector<std::pair<Light*, LightShader*>>;

//==============================================================================
/**
    An element that draws into a picture: the base of every layer of a scene or a composition, and
    the content of a layer document (".layer", its class attribute "documentExtension"). Abstract.

    A layer never decides alone what it draws: whoever draws a tree of layers hands every layer a
    LayerInterpreter, which says what kinds of content the pass admits and performs the final
    texture and geometry draws. A child layer is drawn only through renderLayer. Its `worldMatrix`
    (read-only) is written by the pre-pass (runPrePass) and by nothing else.

    Layers are updated, pre-passed and drawn on the thread of the rendering service that owns them;
    no locks.
*/
class Layer : public AnnotatedElement
{
public:
    Layer();
    ~Layer() override;

    /** The product of the enclosing placements' matrices and the layer's own 3D placement's. */
    graphics::Matrix4d worldMatrix;

    //==============================================================================
    /** Sets has2dContent when the layer has 2D content and has3dContent when it has 3D content;
        never clears a flag. Containers ask all their children, active or not. */
    virtual void collectContentKinds (bool& has2dContent, bool& has3dContent) = 0;
    /** Draws the layer through graphicsRenderer as interpreter admits. Nothing here. */
    virtual void render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter);
    /** Adds the scene targets that the layer's texture renderers draw to; with activeOnly,
        containers skip the children that are not active. Nothing here. */
    virtual void collectTargets (SceneTargetSet& targets, bool activeOnly);
    /** Whether drawing the layer needs a depth buffer. False here. */
    virtual bool usesDepthBuffer();
    /** The colour (red, green, blue, alpha) a consumer clears to: transparent black here. */
    virtual glm::vec4 getBackgroundColor();
    /** The 2D box the content covers, in normalised canvas coordinates: the unit box (the whole
        canvas) here. */
    virtual Box2d getBoundingBox();

    /** Runs the pre-pass over the layer and everything below it: the world matrices of the layers
        and lights from startMatrix, and the light lists of the compositions, scenes and 3D groups
        that collect them (LayerPrePassElementVisitor). */
    void runPrePass (const glm::mat4& startMatrix);

    //==============================================================================
    /** The owned pointer "generator", when the layer has one, then the element's dependencies. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override;
    bool isRenderable() const override              { return true; }
    /** The name of what the owned pointer "generator" holds, when it holds something; else the
        element's rule. */
    juce::String getDefaultName() const override;
    /** Only the rendering root of a tree preloads, and it preloads the whole tree: a throw-away
        renderer on the element's graphics context, at gamma 1, that binds every program the tree
        draws with without drawing, walks the layer with a PreloadLayerInterpreter. Always true. */
    bool preload() override;

    static zek::Class* getStaticClass() noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE (Layer)
};

/**
    Draws layer through graphicsRenderer under interpreter, inside the layer's profiling bracket
    (closed also when the draw throws). The way every caller draws a child layer. Draws nested
    deeper than zek::State::maxNestingDepth levels (deeper than a document can hold) are refused:
    nothing is drawn below that depth.
*/
void renderLayer (LayerInterpreter& interpreter, GraphicsRenderer& graphicsRenderer, Layer& layer);

//==============================================================================
/** The meta-class "Layer": abstract, base "AnnotatedElement", "documentExtension" "layer";
    worldMatrix (Matrix4d, read-only, not displayed in parameters). */
class LayerClass : public zek::CppClassOf<Layer, LayerClass>
{ public: LayerClass(); };

} // namespace palvo
