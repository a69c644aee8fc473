#pragma once

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Layer/SceneTarget.h"
#include "PalvoSDK/Tool/Animation/DefaultCanvasProvider.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class GraphicsRenderer;
class LayerInterpreter;
class TextureGenerationResult;

//==============================================================================
/**
    How the texture of a texture layer reaches the picture: it decides whether a pass draws the
    texture (isRenderedBy) and hands it to the pass's interpreter (render), which draws it as a leaf
    renderer says (drawTexture, in its blending mode, into its scene target). It is a canvas provider
    that forwards to the provider above. Abstract: the kinds of renderers derive from it; as far as it
    is built here it draws the texture whole, blended normally, into the target it names.

    `lastInputTexture` (not declared) remembers the texture of the last draw. Rendering thread.
*/
class TextureRenderer : public DefaultCanvasProvider<AnnotatedElement>
{
public:
    TextureRenderer();
    ~TextureRenderer() override;

    /** The texture the renderer last received from its layer (not owned). */
    zek::WeakPointer<Texture> lastInputTexture;

    //==============================================================================
    /** Whether a pass with interpreter draws this renderer's texture: here, when the pass draws 2D
        content and admits the renderer's scene target (every pass admits a renderer without one). */
    virtual bool isRenderedBy (LayerInterpreter& interpreter);
    /** Draws result's texture at opacityFactor in the pass of interpreter: here, as a leaf renderer,
        through the interpreter's renderTexture. */
    virtual void render (GraphicsRenderer& graphicsRenderer, const TextureGenerationResult& result, double opacityFactor,
                         LayerInterpreter& interpreter);
    /** The leaf draw: result's texture over the whole target at opacityFactor. */
    virtual void drawTexture (GraphicsRenderer& graphicsRenderer, const TextureGenerationResult& result, double opacityFactor);
    /** The BlendingMode value the leaf draw is blended with: normal here. */
    virtual juce::int64 getBlendingMode() const;
    /** The scene target the renderer draws into, or null: none here. */
    virtual SceneTarget* getSceneTarget()                           { return nullptr; }
    /** Points the renderer at target (notified); nothing here. */
    virtual void setTarget (SceneTarget* /*target*/)               {}
    /** Adds the scene targets the renderer draws to (with activeOnly, only when it is active), declaring
        what the answer depends on; its own target here. */
    virtual void collectSceneTargets (SceneTargetSet& targets, bool activeOnly, zek::VariableDependenciesDeclarator& declarator);
    /** Whether drawing needs a depth buffer: false here. */
    virtual bool usesDepthBuffer()                                  { return false; }
    /** The box the drawn texture covers, from the box it covers on its canvas: that box here. */
    virtual Box2d computeBoundingBox (const Box2d& canvasBox)       { return canvasBox; }

    static zek::Class* getStaticClass() noexcept;
};

/** An effect that a single texture renderer applies as it draws. Abstract: the effects derive from it. */
class TextureRendererEffect : public Element
{
public:
    TextureRendererEffect();

    static zek::Class* getStaticClass() noexcept;
};

/**
    The renderer that draws its texture once, flat in 2D: where (`placement`), into which scene target
    (`target`, none inside a composition) and through which `effects`. The renderer owns its placement
    and its effects.
*/
class SingleTextureRenderer : public TextureRenderer
{
public:
    SingleTextureRenderer();

    zek::OwnedPointer<Placement2d> placement;
    SceneTargetWeakPointer target;
    zek::OwnedVector<TextureRendererEffect> effects;

    /** Replaces the placement (the renderer takes it; null clears it), notified. */
    void setPlacement (Placement2d* newPlacement);

    SceneTarget* getSceneTarget() override                          { return target.getSceneTarget(); }
    void setTarget (SceneTarget* newTarget) override                { target.setSceneTarget (newTarget); }

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "TextureRenderer": abstract, base "AnnotatedElement". */
class TextureRendererClass : public zek::CppClassOf<TextureRenderer, TextureRendererClass>
{ public: TextureRendererClass(); };
/** The meta-class "TextureRendererEffect": abstract, base "Element". */
class TextureRendererEffectClass : public zek::CppClassOf<TextureRendererEffect, TextureRendererEffectClass>
{ public: TextureRendererEffectClass(); };
/** The meta-class "SingleTextureRenderer": base "TextureRenderer", friendly name "2D Renderer";
    placement (OwnedPointer(Placement2d)), target (SceneTargetWeakPointer), effects
    (OwnedVector(TextureRendererEffect)). */
class SingleTextureRendererClass : public zek::CppClassOf<SingleTextureRenderer, SingleTextureRendererClass>
{ public: SingleTextureRendererClass(); };

} // namespace palvo
