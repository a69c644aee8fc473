/*
 * Draws a generated texture once as a flat 2D picture, and works out where that picture lies and
 * whether a ray meets it. In a draw, the result goes from the pass check through the modifiers,
 * then through the helpers texture when helpers are on, to the interpreter. Bounds and hit tests
 * take the generator of the enclosing texture layer and the placement's matrix instead, so they
 * need no earlier draw. The target decides both which passes are admitted and which canvas the
 * placement gets, and changing it moves the invalidator to the new element.
 */
#include "PalvoSDK/Layer/SingleTextureRenderer.h"

#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "PalvoSDK/Layer/Texture/GroupTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/Pipeline.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/ObjectCast.h"

#include <cmath>

namespace palvo
{

SingleTextureRenderer::SingleTextureRenderer()
{
    placement.setParent (this);
    placement.setFlag (zek::Object::propagateChildrenChanges);
    target.setParent (this);
    effects.setParent (this);
    helpersTexture.setParent (this);
    lastCamera.setParent (this);
    // variableChanged uses the invalidator without a null check, so it has to exist before the
    // target can change.
    invalidator = std::make_unique<CanvasProviderInvalidator> (*this);
}

SingleTextureRenderer::~SingleTextureRenderer()
{
    // The view goes first: it must not hear of the members' destruction.
    invalidator.reset();
}

void SingleTextureRenderer::setPlacement (Placement2d* newPlacement)
{
    placement.set (newPlacement, true);
}

bool SingleTextureRenderer::getAnchor (const glm::mat4& matrix, glm::vec3& point)
{
    auto* placed = placement.get();

    if (placed == nullptr)
        return false;

    const auto anchor = placed->anchor.toVec2();
    // The placement's matrix applies first, then the caller's; swapping them would place the
    // anchor in the wrong space.
    auto projected = matrix * placed->getMatrix() * glm::vec4 (anchor, 0.0f, 1.0f);

    // A result of (2, 1, 0, 2) becomes the point (1, 0.5, 0). With w at 0 the division is skipped,
    // and the undivided coordinates are still reported as found.
    if (projected.w != 0.0f)
        projected /= projected.w;

    point = glm::vec3 (projected);
    return true;
}

//==============================================================================
void SingleTextureRenderer::setTarget (SceneTarget* newTarget)
{
    target.setSceneTarget (newTarget);
}

void SingleTextureRenderer::collectSceneTargets (SceneTargetSet& targets, bool, zek::VariableDependenciesDeclarator& dependencies)
{
    // Declared before the target is resolved, so a caller also depends on a target that does not
    // resolve yet.
    dependencies.declareDependency (target);

    if (auto* resolved = target.getSceneTarget())
        targets.insert (resolved);
}

bool SingleTextureRenderer::isRenderedBy (LayerInterpreter& interpreter)
{
    return interpreter.renders2d() && target.acceptsInterpreter (interpreter);
}

bool SingleTextureRenderer::render (GraphicsRenderer& graphicsRenderer, const TextureGenerationResult& result, double opacityFactor,
                                    LayerInterpreter& interpreter)
{
    // Recorded ahead of the pass check, so even a pass that does not draw this renderer replaces
    // the last camera.
    lastCamera.set (graphicsRenderer.getCamera(), true);

    if (! isRenderedBy (interpreter))
        return false;

    // The modifiers may swap the texture, and the caller's result must keep its own.
    auto copy = result;

    if (! TextureModifier::applyTextureModifiers (modifiers, copy))
        return false;

    // Modifiers that leave no texture are not a failure, hence true here and false above.
    if (copy.texture == nullptr)
        return true;

    if (graphicsRenderer.areHelpersEnabled())
    {
        // The wrapper is a member rather than a local, so the pointer put into the copy outlives
        // this call. The texture's own helpers are imported first, then the modifiers add theirs.
        helpersTexture.setTexture (copy.texture, DecoratorTexture::ImportHelpers::yes);
        TextureModifier::addModifierHelpers (modifiers, helpersTexture);
        copy.texture = &helpersTexture;
    }

    return interpreter.renderTexture (graphicsRenderer, *this, copy, opacityFactor);
}

Box2d SingleTextureRenderer::computeBoundingBox (const Box2d& canvasBox)
{
    Box2d box;
    box.addTransformedBox (placement.get() != nullptr ? placement->getMatrix() : glm::mat4 (1.0f), canvasBox);
    return box;
}

//==============================================================================
Box2d SingleTextureRenderer::getGeneratorBounds() const
{
    auto* layer = zek::findAncestorOfType<TextureLayer> (*this, -1);
    auto* generator = layer != nullptr ? layer->getGenerator() : nullptr;
    return generator != nullptr ? generator->getBounds() : Box2d (Box2d::Initial::unit);
}

bool SingleTextureRenderer::rayHitTest (const FloatSegment3d& segment, glm::vec3& position)
{
    // In the placement's own coordinates the picture is an upright rectangle at z = 0, so plain
    // comparisons with the bounds suffice even when the placement rotates it.
    const auto local = placement.get() != nullptr ? inverseTransformSegment3d (segment, placement->getMatrix()) : segment;
    const auto direction = local.getVector();

    // Normalizing a vector of length 0 would give NaN coordinates.
    if (glm::length (direction) == 0.0f)
        return false;

    // The second point lies one unit along the ray, so the slope test below does not depend on the
    // segment's length.
    const auto from = local.start, to = local.start + glm::normalize (direction);

    // A ray this close to parallel with the plane would make the division below blow up.
    if (std::abs (to.z - from.z) < 1.0e-4f)
        return false;

    // From (1, 2, 5) along (0, 0, -1), to.z - from.z is -1 and t is -5 / -1 = 5, which gives the
    // hit (1, 2).
    const auto t = -from.z / (to.z - from.z);
    const auto hit = glm::vec2 (from + (to - from) * t);
    const auto bounds = getGeneratorBounds();

    if (hit.x < bounds.minimum.x || hit.x > bounds.maximum.x || hit.y < bounds.minimum.y || hit.y > bounds.maximum.y)
        return false;

    // The point stays in the placement's coordinates; a caller that wants it on the canvas has to
    // apply the placement's matrix.
    position = glm::vec3 (hit, 0.0f);
    return true;
}

Box3d SingleTextureRenderer::getBoundingBox()
{
    const auto bounds = getGeneratorBounds();

    if (placement.get() == nullptr)
        return Box3d (bounds);

    // The result is aligned to the axes, so for a rotated placement it encloses more than the
    // picture itself.
    Box2d placed;
    placed.addTransformedBox (placement->getMatrix(), bounds);
    return Box3d (placed);
}

//==============================================================================
Canvas* SingleTextureRenderer::getCanvasOfChild (zek::Object& child)
{
    // The comparison is with the owning pointer member, which is the placement's parent, not with
    // the Placement2d it holds.
    if (&child == &placement)
        if (auto* resolved = target.getSceneTarget())
            return resolved;

    return LeafTextureRenderer::getCanvasOfChild (child);
}

void SingleTextureRenderer::signalCanvasChanged()
{
    if (auto* placed = placement.get())
        placed->signalCanvasChanged();

    LeafTextureRenderer::signalCanvasChanged();
}

void SingleTextureRenderer::renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled)
{
    if (auto* placed = placement.get())
        placed->renderBuiltinHelpers (renderer, enabled);
}

void SingleTextureRenderer::renderBuiltinHelpersOverlay (GraphicsRenderer& renderer, bool)
{
    auto* layer = zek::findAncestorOfType<TextureLayer> (*this, -1);
    auto* generator = layer != nullptr ? layer->getGenerator() : nullptr;
    TextureGenerationResult result;

    // The overlay asks the generator itself instead of reusing a result from render, and draws
    // nothing when generation fails.
    if (generator == nullptr || ! generator->generate (result))
        return;

    if (auto* texture = TextureModifier::getModifiedTexture (modifiers, result))
    {
        // The local shared pointer keeps the transform alive during the draw; without a placement
        // the renderer is handed null.
        const auto transform = placement.get() != nullptr ? placement->getTransform() : std::shared_ptr<Transform2d>();
        renderer.renderTransformedTexture (texture, transform.get(), 1.0);
    }
}

//==============================================================================
bool SingleTextureRenderer::checkStatus (zek::SuccessStatus& status)
{
    // A failing target ends the check, so the status keeps the target's outcome and the base check
    // does not run.
    if (! target.checkStatus (status))
        return false;

    return LeafTextureRenderer::checkStatus (status);
}

void SingleTextureRenderer::declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    declarator.declareDependency (const_cast<zek::OwnedPointer<Placement2d>&> (placement));
    LeafTextureRenderer::declareVariableDependencies (declarator);
}

juce::String SingleTextureRenderer::getDefaultName() const
{
    auto* owner = getParent();

    if (auto* placed = placement.get(); placed != nullptr && (owner == nullptr || dynamic_cast<zek::ObjectOwnedVector*> (owner) != nullptr))
        return placed->getName();

    return LeafTextureRenderer::getDefaultName();
}

bool SingleTextureRenderer::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // The scene alone decides for the target; the base class is not asked.
    if (&variable == &target)
        return isInsideScene (*this);

    return LeafTextureRenderer::isVariableVisible (variable, declarator);
}

bool SingleTextureRenderer::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // Unlike visibility, this only rules the target out: inside a scene the base class still has
    // its say.
    if (&variable == &target && ! isInsideScene (*this))
        return false;

    return LeafTextureRenderer::isVariableEditable (variable, declarator);
}

bool SingleTextureRenderer::canAssignFrom (const zek::Object& source) const
{
    // Has to accept the same group type that assignFrom handles.
    return dynamic_cast<const GroupTextureRenderer*> (&source) != nullptr || LeafTextureRenderer::canAssignFrom (source);
}

bool SingleTextureRenderer::assignFrom (const zek::Object& source)
{
    auto* group = dynamic_cast<const GroupTextureRenderer*> (&source);

    if (group == nullptr)
        return LeafTextureRenderer::assignFrom (source);

    auto* first = group->renderers.isEmpty() ? nullptr : dynamic_cast<SingleTextureRenderer*> (group->renderers.getElement (0));

    // An empty group, a first child of another kind or this renderer itself leaves the settings as
    // they are and still counts as success. The last case also avoids copying each member onto
    // itself.
    if (first == nullptr || first == this)
        return true;

    first->opacity.copyTo (opacity);
    first->blendingMode.copyTo (blendingMode);
    first->wrapModes.copyTo (wrapModes);
    first->placement.copyTo (placement);
    first->target.copyTo (target);
    first->effects.copyTo (effects);
    return true;
}

bool SingleTextureRenderer::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // The base class loads the value first; only then does the target hold the element examined
    // below. The redirect does not alter the returned outcome.
    const auto loaded = LeafTextureRenderer::loadVariable (importer, name);

    // Older documents aimed renderers at the content map itself; its own area is the target now.
    if (name == "target")
        if (auto* map = dynamic_cast<ContentMap*> (target.get()))
            target.setSceneTarget (&map->rootArea);

    return loaded;
}

void SingleTextureRenderer::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &target)
    {
        // The old target is dropped before the new one is looked at, so a cleared target, or one
        // that provides no canvas, leaves nothing attached.
        invalidator->detachAll();

        if (auto* element = target.get(); dynamic_cast<CanvasProvider*> (element) != nullptr)
            invalidator->attach (*element);

        // Which servers must load the layers above depends on the targets they draw into.
        if (isRunningInRenderingService() && isAttached())
            for (auto* ancestor = getParentElement(); ancestor != nullptr && dynamic_cast<ProjectMarker*> (ancestor) == nullptr;
                 ancestor = ancestor->getParentElement())
                ancestor->refreshLoadingState();
    }

    // Runs for every variable, and for the target only after the invalidator has moved to the new
    // element.
    LeafTextureRenderer::variableChanged (variable, changedObject);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (SingleTextureRenderer)

SingleTextureRendererClass::SingleTextureRendererClass()
    : CppClassOf ({ "LeafTextureRenderer", false, { { "friendlyName", "\"2D Renderer\"" } },
                    { ZEK_VARIABLE (SingleTextureRenderer, placement, "OwnedPointer(Placement2d)", false,
                                    { { "default", "=> 'Parametric2dPlacement void" }, { "propagateChildrenChanges", "true" } }),
                      ZEK_VARIABLE (SingleTextureRenderer, target, "SceneTargetWeakPointer", false),
                      ZEK_VARIABLE (SingleTextureRenderer, effects, "OwnedVector(TextureRendererEffect)", false,
                                    { { "requiresAncestorOfClass", "\"ProcessorCompo\"" } }) } })
{
}

} // namespace palvo
