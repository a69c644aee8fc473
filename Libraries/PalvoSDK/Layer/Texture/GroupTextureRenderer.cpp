/*
 * Draws one texture through a list of child renderers under a shared placement and opacity.
 * Rendering runs the group's modifiers on a copy of the result, pushes the placement's matrix and
 * hands the copy to the active children in turn. Questions about the pass, the depth buffer and
 * the bounds are answered by combining the active children's answers, whereas a new target or a
 * canvas signal goes to inactive children too. Assigning a single renderer to a group adds a clone
 * of it to the children.
 */
#include "PalvoSDK/Layer/Texture/GroupTextureRenderer.h"

#include "PalvoSDK/Element/ElementGpuTimerScope.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    /** Calls fn for every child of renderers whose activation is active, the list's size read again
        after each one. */
    template <class Function>
    void forEachActiveRenderer (zek::OwnedVector<TextureRenderer>& renderers, Function&& fn)
    {
        // Empty slots are passed over, and so is a child still waiting for its activation, since
        // the test accepts the active state alone.
        for (int i = 0; i < renderers.getNumElements(); ++i)
            if (auto* child = renderers.getTypedElement (i); child != nullptr && child->activation.getValue() == zek::ActivationState::active)
                fn (*child);
    }
}

GroupTextureRenderer::GroupTextureRenderer()
{
    placement.setParent (this);
    renderers.setParent (this);
}

GroupTextureRenderer::~GroupTextureRenderer() = default;

void GroupTextureRenderer::setPlacement (Placement2d* newPlacement)
{
    placement.set (newPlacement, true);
}

//==============================================================================
void GroupTextureRenderer::setTarget (SceneTarget* target)
{
    // Inactive children receive the target as well, so one that is activated later already has it.
    for (int i = 0; i < renderers.getNumElements(); ++i)
        if (auto* child = renderers.getTypedElement (i))
            child->setTarget (target);
}

void GroupTextureRenderer::collectSceneTargets (SceneTargetSet& targets, bool onlyActive, zek::VariableDependenciesDeclarator& dependencies)
{
    // Declared ahead of the loop, so the dependency on the list is recorded even while the list is
    // empty.
    dependencies.declareDependency (renderers);

    for (int i = 0; i < renderers.getNumElements(); ++i)
    {
        auto* child = renderers.getTypedElement (i);

        if (child == nullptr)
            continue;

        if (onlyActive)
        {
            // Declared before the state is tested: a child skipped now as inactive must still make
            // the result depend on its activation, or switching it on would go unnoticed.
            dependencies.declareDependency (child->activation);

            // Children waiting for activation still count: they will draw into their targets.
            if (child->activation.getValue() == zek::ActivationState::inactive)
                continue;
        }

        child->collectSceneTargets (targets, onlyActive, dependencies);
    }
}

bool GroupTextureRenderer::isRenderedBy (LayerInterpreter& interpreter)
{
    bool rendered = false;
    // After the first yes the short circuit stops asking the later children; without an active
    // child the answer stays false.
    forEachActiveRenderer (renderers, [&] (TextureRenderer& child) { rendered = rendered || child.isRenderedBy (interpreter); });
    return rendered;
}

bool GroupTextureRenderer::render (GraphicsRenderer& graphicsRenderer, const TextureGenerationResult& result, double opacityFactor,
                                   LayerInterpreter& interpreter)
{
    // The modifiers may change the result they work on, and the one passed in is const and belongs
    // to the caller, so they get a copy.
    auto copy = result;
    const auto modified = TextureModifier::applyTextureModifiers (modifiers, copy);

    // This return comes before the matrix is pushed, so nothing has to be popped here.
    if (copy.texture == nullptr)
        return modified;

    graphicsRenderer.addHelper (*this);
    // Read once and tested for both the push and the pop, so the two stay paired even if the
    // member changes while the children draw.
    auto* placed = placement.get();

    if (placed != nullptr)
        graphicsRenderer.pushWindowMatrix (placed->getMatrix());

    if (graphicsRenderer.areHelpersEnabled())
        TextureModifier::addModifierHelpers (modifiers, graphicsRenderer);

    // Factors multiply on the way down: 0.5 from above and a group opacity of 0.8 give each child
    // 0.4, to which a leaf renderer then applies its own opacity.
    const auto childFactor = opacityFactor * opacity.getValue();

    forEachActiveRenderer (renderers, [&] (TextureRenderer& child)
    {
        const ElementGpuTimerScope profiling (child);
        // Set before the child draws, and to the texture left after the group's modifiers, which
        // can differ from the one the group was given.
        child.lastInputTexture.set (copy.texture, true);
        child.render (graphicsRenderer, copy, childFactor, interpreter);
    });

    if (placed != nullptr)
        graphicsRenderer.popWindowMatrix();

    // The children's own answers are not read, so this is true even when no child was active.
    return true;
}

bool GroupTextureRenderer::usesDepthBuffer()
{
    bool uses = false;
    forEachActiveRenderer (renderers, [&] (TextureRenderer& child) { uses = uses || child.usesDepthBuffer(); });
    return uses;
}

Box2d GroupTextureRenderer::computeBoundingBox (const Box2d& canvasBox)
{
    Box2d box;
    forEachActiveRenderer (renderers, [&] (TextureRenderer& child) { box.addBox (child.computeBoundingBox (canvasBox)); });
    return box;
}

//==============================================================================
Canvas* GroupTextureRenderer::getSecondCanvasOfChild (zek::Object& child)
{
    // The comparison is with the address of the owning pointer member, not of the placement it
    // holds, so it keeps working when the placement is replaced.
    if (&child == &placement)
        return getCanvasOfChild (*this);

    return TextureRenderer::getSecondCanvasOfChild (child);
}

void GroupTextureRenderer::signalCanvasChanged()
{
    TextureRenderer::signalCanvasChanged();

    for (int i = 0; i < renderers.getNumElements(); ++i)
        if (auto* child = renderers.getTypedElement (i))
            child->signalCanvasChanged();
}

void GroupTextureRenderer::renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled)
{
    if (auto* placed = placement.get())
        placed->renderBuiltinHelpers (renderer, enabled);
}

//==============================================================================
bool GroupTextureRenderer::checkStatus (zek::SuccessStatus& status)
{
    if (isLoaded() && renderers.isEmpty())
    {
        status.setWarning ("Group renderer has no child renderers");
        return false;
    }

    return TextureRenderer::checkStatus (status);
}

bool GroupTextureRenderer::isSubElementEnabled (const Element& sub) const
{
    if (! TextureRenderer::isSubElementEnabled (sub))
        return false;

    // The const_cast is needed because collectSceneTargets is not const. Sub-elements that are not
    // renderers, such as the placement, need to pass only the base rule above.
    auto* child = dynamic_cast<TextureRenderer*> (const_cast<Element*> (&sub));

    if (child == nullptr)
        return true;

    // Inactive descendants are included, so switching one on or off inside a nested group does not
    // change which targets are considered. The dependencies are dropped, as the set serves this
    // one answer only.
    SceneTargetSet targets;
    zek::IgnoreVariableDependenciesDeclarator ignored;
    child->collectSceneTargets (targets, false, ignored);
    return targets.empty() || isAnyContentMapRequiredLocally (targets);
}

bool GroupTextureRenderer::canAssignFrom (const zek::Object& source) const
{
    return dynamic_cast<const SingleTextureRenderer*> (&source) != nullptr || TextureRenderer::canAssignFrom (source);
}

bool GroupTextureRenderer::assignFrom (const zek::Object& source)
{
    auto* single = dynamic_cast<const SingleTextureRenderer*> (&source);

    if (single == nullptr)
        return TextureRenderer::assignFrom (source);

    // The source is const and stays where it is, so a clone joins the list. Existing children are
    // kept: assigning the same renderer twice adds two copies.
    if (auto* copy = dynamic_cast<TextureRenderer*> (single->clone (nullptr)))
        renderers.append (copy, true);

    return true;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (GroupTextureRenderer)

GroupTextureRendererClass::GroupTextureRendererClass()
    : CppClassOf ({ "TextureRenderer", false, { { "friendlyName", "\"Group Renderer\"" } },
                    { ZEK_VARIABLE (GroupTextureRenderer, placement, "OwnedPointer(Placement2d)", false,
                                    { { "default", "=> 'Parametric2dPlacement void" } }),
                      ZEK_VARIABLE (GroupTextureRenderer, renderers, "OwnedVector(TextureRenderer)", false) } })
{
}

} // namespace palvo
