#include "PalvoSDK/Graphics/Widget/Canvas2dPositionPointHelper.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/CompilerHints.h"

namespace palvo
{

Canvas2dPositionPointHelper::Canvas2dPositionPointHelper() = default;

Canvas2dPositionPointHelper::Canvas2dPositionPointHelper (Canvas2dPosition* target, const juce::String& helperName)
    : Point2dHelper (target, helperName)
{
}

Canvas2dPositionPointHelper::Canvas2dPositionPointHelper (Canvas2dPosition* target)
    : Canvas2dPositionPointHelper (target, {})
{
}

glm::vec2 Canvas2dPositionPointHelper::getPosition2d()
{
    if (auto* position = getPositionTarget())
        return position->toVec2();

    return {};
}

void Canvas2dPositionPointHelper::setPosition2d (const glm::vec2& position)
{
    if (auto* target = getPositionTarget())
        target->setVec2 (position, zek::Notify::yes);
}

GraphicsWidget* Canvas2dPositionPointHelper::getWidgetAt (const juce::MouseEvent& event)
{
    // Nearly every test of a walk: the target is observed and its cast known, the helper is prepared
    // and has no children, and its pixel frame holds through the parent's walk. That path makes no
    // call, so that a miss returns without saving a register; whatever else goes the whole way,
    // which checks every step again. A null target is never the one remembered with a position (its
    // cast is null), and the hit bound is that of the default radius, the only one of this class.
    auto* target = getTargetPointer().getCachedTarget();
    auto* position = targetAsPosition.getRemembered();
    glm::vec2 projected;

    if (! targetAsPosition.remembers (target, getTargetStamp()) || position == nullptr || ! isPreparedForThisThread() || children.hasEntries()
         || ! projectToPixels2dInParentsWalk (position->toVec2(), projected))
        return findWidgetAtFully (event);

    jassert (knowsHitBound (getHitRadius()));
    return isWithinKnownHitRadius (glm::vec2 ((float) event.x, (float) event.y), projected) ? this : nullptr;
}

ZEK_NOINLINE GraphicsWidget* Canvas2dPositionPointHelper::findWidgetAtFully (const juce::MouseEvent& event)
{
    return findWidgetAt (event, [this] (const glm::vec2& pixel) { return Canvas2dPositionPointHelper::hitTest (pixel); });
}

PALVO_DEFINE_STATIC_CLASS (Canvas2dPositionPointHelper)

Canvas2dPositionPointHelperClass::Canvas2dPositionPointHelperClass() : CppClassOf ({ "Point2dHelper", false }) {}

} // namespace palvo
