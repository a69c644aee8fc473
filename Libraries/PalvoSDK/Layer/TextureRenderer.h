#pragma once

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/SceneTarget.h"
#include "PalvoSDK/Layer/Texture/TextureModifier.h"
#include "PalvoSDK/Tool/Animation/DefaultCanvasProvider.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class GraphicsRenderer;
class LayerInterpreter;
class TextureGenerationResult;

//==============================================================================
/**
    How the texture of a texture layer reaches the picture: whether a pass draws it (isRenderedBy),
    where, at which `opacity` (1 by default) and through which texture `modifiers`, applied to a copy
    of the generation result. A renderer never draws by itself: the texture layer calls render, and
    a leaf renderer hands its finished texture to the pass's interpreter, which draws it (drawTexture,
    in the renderer's blending mode, into its scene target) or not. Abstract: the group, leaf, single
    and 3D kinds derive from it.

    As a canvas provider it places its `modifiers` in the canvas of its texture layer's generator and
    its other parts in the canvas of the composition around it (none outside one); the content's
    canvas comes from the provider above. `lastInputTexture` (not declared) is the texture its caller
    last handed it. Rendering thread, except editing.
*/
class TextureRenderer : public DefaultCanvasProvider<AnnotatedElement>
{
public:
    TextureRenderer();
    ~TextureRenderer() override;

    zek::Percentage opacity;
    zek::OwnedVector<TextureModifier> modifiers;

    /** The texture the caller of render is about to hand over (not owned): the texture layer and the
        group renderer set it before each call. */
    zek::WeakPointer<Texture> lastInputTexture;

    //==============================================================================
    /** Points the renderer (or its children) at target, notified. Nothing here. */
    virtual void setTarget (SceneTarget* target);
    /** Adds the scene targets the renderer draws into, declaring what the answer depends on; with
        onlyActive, inactive children are left out. None here. */
    virtual void collectSceneTargets (SceneTargetSet& targets, bool onlyActive, zek::VariableDependenciesDeclarator& dependencies);
    /** Whether the renderer takes part in the interpreter's current pass. False here. */
    virtual bool isRenderedBy (LayerInterpreter& interpreter);
    /** Draws result's texture (the record is copied, never changed) at opacityFactor, a multiplier
        from above (1 from the texture layer); false when the draw failed (a modifier failed) or the
        pass does not draw the renderer. */
    virtual bool render (GraphicsRenderer& graphicsRenderer, const TextureGenerationResult& result, double opacityFactor,
                         LayerInterpreter& interpreter) = 0;
    /** Whether drawing needs a depth buffer. False here. */
    virtual bool usesDepthBuffer();
    /** The 2D box the drawn texture covers, given the box of its canvas: that box here. */
    virtual Box2d computeBoundingBox (const Box2d& canvasBox);

    //==============================================================================
    // What the interpreters ask of the leaf renderer they are handed.
    /** The scene target the renderer draws into, or null: none here. */
    virtual SceneTarget* getSceneTarget()                           { return nullptr; }
    /** The leaf draw of result's texture at opacityFactor. Nothing here. */
    virtual void drawTexture (GraphicsRenderer& graphicsRenderer, const TextureGenerationResult& result, double opacityFactor);
    /** The BlendingMode value of the leaf draw: normal here. */
    virtual juce::int64 getBlendingMode() const;

    //==============================================================================
    // Element.
    /** Opaque (120, 140, 255). */
    juce::Colour getDisplayColour() const override;

    // Canvas provider.
    /** For `modifiers`: the generator of the nearest texture layer above (none without one); for any
        other child: the canvas of the nearest composition above (none outside one). */
    Canvas* getCanvasOfChild (zek::Object& child) override;

    // Object.
    /** `modifiers` and `tools` are shown when they hold something, or in a child of a group renderer. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "TextureRenderer": abstract, base "AnnotatedElement", friendlyName "2D Renderer",
    mainValue "opacity"; opacity (Percentage, "1.0", often animated), modifiers
    (OwnedVector(TextureModifier)). */
class TextureRendererClass : public zek::CppClassOf<TextureRenderer, TextureRendererClass>
{ public: TextureRendererClass(); };

} // namespace palvo
