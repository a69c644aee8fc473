#pragma once

#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Layer/TextureRenderer.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/**
    A renderer that draws one texture several times: each active child of `renderers` draws it, in
    order, inside the group's `placement` (a new Parametric2dPlacement by default, pushed as a window
    matrix) and at the group's `opacity` times the factor from above, after the group's own modifiers.
    The group takes part in a pass when one of its active children does; each child decides for
    itself as it draws. A child whose targets belong only to content maps this machine does not
    render is not updated. Its placement lives in the composition's canvas, with the same canvas as
    its source. Rendering thread, except editing.
*/
class GroupTextureRenderer : public TextureRenderer
{
public:
    GroupTextureRenderer();
    ~GroupTextureRenderer() override;

    zek::OwnedPointer<Placement2d> placement;
    zek::OwnedVector<TextureRenderer> renderers;

    /** Replaces the placement (the group takes it; null clears it), notified. */
    void setPlacement (Placement2d* newPlacement);

    //==============================================================================
    // Texture renderer.
    /** Every child's setTarget. */
    void setTarget (SceneTarget* target) override;
    /** Every child's targets (with onlyActive, not those of inactive children), declaring `renderers`
        and, with onlyActive, each child's activation. */
    void collectSceneTargets (SceneTargetSet& targets, bool onlyActive, zek::VariableDependenciesDeclarator& dependencies) override;
    /** Whether an active child is drawn in the pass. */
    bool isRenderedBy (LayerInterpreter& interpreter) override;
    /** The group's modifiers on a copy of result; without a texture left, nothing more (the chain's
        outcome is the answer); else the helpers recorded, the placement pushed, and each active child
        drawn with the copy at opacityFactor × `opacity`. */
    bool render (GraphicsRenderer& graphicsRenderer, const TextureGenerationResult& result, double opacityFactor,
                 LayerInterpreter& interpreter) override;
    /** Whether an active child needs a depth buffer. */
    bool usesDepthBuffer() override;
    /** The union of the active children's boxes. */
    Box2d computeBoundingBox (const Box2d& canvasBox) override;

    // Canvas provider.
    /** The group's own canvas for its placement (the composition's); else the provider above's. */
    Canvas* getSecondCanvasOfChild (zek::Object& child) override;
    /** The group's trigger, then every child's signalCanvasChanged. */
    void signalCanvasChanged() override;

    // Helpers.
    /** The placement's helpers, when there is one. */
    void renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled) override;

    // Element.
    /** A preloaded group without children: the warning "Group renderer has no child renderers",
        false; else the element's. */
    bool checkStatus (zek::SuccessStatus& status) override;
    /** The annotated element's rule; then a child renderer is updated only when it draws into no
        scene target, or into one of a content map this machine renders. */
    bool isSubElementEnabled (const Element& sub) const override;

    // Object.
    /** True for a single renderer (changing a renderer's kind in place). */
    bool canAssignFrom (const zek::Object& source) const override;
    /** From a single renderer: a copy of it becomes the last child, notified. */
    bool assignFrom (const zek::Object& source) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "GroupTextureRenderer": base "TextureRenderer", friendlyName "Group Renderer";
    placement (OwnedPointer(Placement2d), a new Parametric2dPlacement), renderers
    (OwnedVector(TextureRenderer)). */
class GroupTextureRendererClass : public zek::CppClassOf<GroupTextureRenderer, GroupTextureRendererClass>
{ public: GroupTextureRendererClass(); };

} // namespace palvo
