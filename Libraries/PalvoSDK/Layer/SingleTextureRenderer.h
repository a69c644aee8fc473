#pragma once

#include "PalvoSDK/Graphics/HitTestable.h"
#include "PalvoSDK/Graphics/Texture/HelpersTexture.h"
#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/Layer/Texture/CanvasProviderInvalidator.h"
#include "PalvoSDK/Layer/Texture/LeafTextureRenderer.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <memory>

namespace palvo
{

class FloatSegment3d;

//==============================================================================
/**
    The renderer that draws its texture once, flat in 2D: through its `placement` (a new
    Parametric2dPlacement by default; its changes count as the renderer's), into the scene target
    `target` (inside a scene, where one is required; a composition takes renderers without one) and
    through its `effects` (only inside a processor composition). Each draw applies its modifiers to a
    copy of the generation result and hands the texture to the pass's interpreter.

    Its placement lives in the target's canvas when there is a target, else in the composition's;
    the renderer follows the target's canvas changes through its invalidator. It is hit-tested on
    the placed texture. The texture layer built around a generator gets one. Rendering thread, except
    editing.
*/
class SingleTextureRenderer : public LeafTextureRenderer,
                              public HitTestable
{
public:
    SingleTextureRenderer();
    ~SingleTextureRenderer() override;

    zek::OwnedPointer<Placement2d> placement;
    SceneTargetWeakPointer target;
    zek::OwnedVector<TextureRendererEffect> effects;

    /** Replaces the placement (the renderer takes it; null clears it), notified. */
    void setPlacement (Placement2d* newPlacement);
    /** The camera through which the renderer was last drawn, or null. */
    Camera* getLastCamera()                                         { return lastCamera.get(); }

    /** The placement's `anchor` through matrix × the placement's matrix (a point of the plane z = 0,
        with the perspective divide) into point; false without a placement. */
    bool getAnchor (const glm::mat4& matrix, glm::vec3& point);

    //==============================================================================
    // Texture renderer.
    /** `target` := target, notified. */
    void setTarget (SceneTarget* newTarget) override;
    /** Its target, when it resolves; declares `target`. */
    void collectSceneTargets (SceneTargetSet& targets, bool onlyActive, zek::VariableDependenciesDeclarator& dependencies) override;
    /** In a pass that draws 2D content, when the target admits the pass. */
    bool isRenderedBy (LayerInterpreter& interpreter) override;
    /** Records the camera, then: not drawn in this pass, false; the modifiers on a copy of result
        (a failure: false; no texture left: true, nothing drawn); with helpers, the texture in the
        renderer's helpers texture with the modifiers' helpers; the interpreter's renderTexture. */
    bool render (GraphicsRenderer& graphicsRenderer, const TextureGenerationResult& result, double opacityFactor,
                 LayerInterpreter& interpreter) override;
    /** canvasBox through the placement's matrix (as it is without a placement). */
    Box2d computeBoundingBox (const Box2d& canvasBox) override;
    SceneTarget* getSceneTarget() override                          { return target.getSceneTarget(); }

    // Leaf renderer.
    Placement2d* getPlacement2d() const override                    { return placement.get(); }
    zek::OwnedVector<TextureRendererEffect>* getEffects() override  { return &effects; }

    // Hit testing: the placed texture, in the renderer's local plane z = 0.
    /** Whether segment, brought into the placement's coordinates, meets the plane z = 0 inside the
        bounds of the layer's generator (the unit box without one), edges included; the point hit
        (x, y, 0) into position. */
    bool rayHitTest (const FloatSegment3d& segment, glm::vec3& position) override;
    bool hasBoundingBox() const override                            { return true; }
    /** The bounds of the layer's generator (the unit box without one) through the placement's matrix. */
    Box3d getBoundingBox() override;

    // Canvas provider.
    /** The target itself for the placement while there is a target; else as every texture renderer. */
    Canvas* getCanvasOfChild (zek::Object& child) override;
    /** The placement first (its matrix follows the new canvas), then the renderer's trigger. */
    void signalCanvasChanged() override;

    // Helpers.
    /** The placement's helpers, when there is one. */
    void renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled) override;
    /** The texture of the enclosing layer through the modifiers, drawn through the placement's
        transform at opacity 1. */
    void renderBuiltinHelpersOverlay (GraphicsRenderer& renderer, bool enabled) override;

    // Element.
    bool isRenderable() const override                              { return true; }
    /** The target rule (inside a scene a target is required; outside one a stored target is cleared),
        then the element's. */
    bool checkStatus (zek::SuccessStatus& status) override;
    /** `placement` first, then the element's. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override;
    /** The placement's name, for an entry of a renderer list (or a renderer without owner) with a
        placement; else the element's. */
    juce::String getDefaultName() const override;

    // Object.
    /** `target` is shown only inside a scene; the rest as every texture renderer. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** `target` is editable only inside a scene; the rest as every element. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** True for a group renderer (changing a renderer's kind in place). */
    bool canAssignFrom (const zek::Object& source) const override;
    /** From a group renderer: the settings of its first child when that is another single renderer
        (opacity, blending, wrap modes, placement, target, effects; not the modifiers). */
    bool assignFrom (const zek::Object& source) override;
    /** A stored target that is a content map becomes that map's own content area. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** A new target: the invalidator follows its canvas, and on the rendering service the loading
        states above are evaluated again, up to the project. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;

private:
    HelpersTexture helpersTexture;
    zek::WeakPointer<Camera> lastCamera;
    std::unique_ptr<CanvasProviderInvalidator> invalidator;

    /** The bounds of the generator of the texture layer around the renderer; the unit box without one. */
    Box2d getGeneratorBounds() const;
};

/** The meta-class "SingleTextureRenderer": base "LeafTextureRenderer", friendlyName "2D Renderer";
    placement (OwnedPointer(Placement2d), a new Parametric2dPlacement, its changes passed up), target
    (SceneTargetWeakPointer), effects (OwnedVector(TextureRendererEffect), only inside a
    ProcessorCompo). */
class SingleTextureRendererClass : public zek::CppClassOf<SingleTextureRenderer, SingleTextureRendererClass>
{ public: SingleTextureRendererClass(); };

} // namespace palvo
