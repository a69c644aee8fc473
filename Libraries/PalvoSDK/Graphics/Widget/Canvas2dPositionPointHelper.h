#pragma once

#include "PalvoSDK/Graphics/Widget/PointHelper.h"
#include "PalvoSDK/Graphics/Widget/RememberedCast.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"

namespace palvo
{

//==============================================================================
/**
    The point helper of a Canvas2dPosition: the point is the position's fractions of the canvas,
    which the widget's pixel matrix maps to the output. Without a resolving target it reports (0, 0)
    and writes nothing. Registered as "Canvas2dPositionPointHelper", base "Point2dHelper"; created by
    name it has no target and an empty name.
*/
class Canvas2dPositionPointHelper final : public Point2dHelper
{
public:
    Canvas2dPositionPointHelper();
    Canvas2dPositionPointHelper (Canvas2dPosition* target, const juce::String& helperName);
    explicit Canvas2dPositionPointHelper (Canvas2dPosition* target);

    /** The target's fractions (Canvas2dPosition::toVec2), or (0, 0) without target. */
    glm::vec2 getPosition2d() override;
    /** Canvas2dPosition::setVec2 with notification; nothing without target. */
    void setPosition2d (const glm::vec2& position) override;
    /** PointHelper's, its calls made directly (the class is final: a root's walk tests its handles
        one by one) and the point projected as one of the plane z = 0. */
    bool hitTest (const glm::vec2& pixel) override
    {
        return isWithinHitRadius (pixel, projectToPixels2d (getPosition2d()));
    }
    /** PointHelper's, with this class's hit test inline; a parent's walk tests it without a call. */
    GraphicsWidget* getWidgetAt (const juce::MouseEvent& event) override;

    static zek::Class* getStaticClass() noexcept;

private:
    /** The target as a canvas position (read at every hit test). */
    Canvas2dPosition* getPositionTarget()
    {
        auto* target = getTarget();
        return targetAsPosition.get (target, getTargetStamp());
    }
    /** Tells a target from an earlier one at its address: a new target is a new observation. */
    std::uintptr_t getTargetStamp()            { return getTargetPointer().getNumTargetsObserved(); }
    /** getWidgetAt the whole way, every step checked. */
    GraphicsWidget* findWidgetAtFully (const juce::MouseEvent& event);

    RememberedCast<Canvas2dPosition> targetAsPosition;
};

/** The meta-class "Canvas2dPositionPointHelper": base "Point2dHelper", creatable, no variables. */
class Canvas2dPositionPointHelperClass : public zek::CppClassOf<Canvas2dPositionPointHelper, Canvas2dPositionPointHelperClass>
{ public: Canvas2dPositionPointHelperClass(); };

} // namespace palvo
