#include "PalvoSDK/Graphics/Widget/Canvas2dPositionPointHelper.h"

#include "PalvoSDK/StaticClass.h"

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
    return findWidgetAt (event, [this] (const glm::vec2& pixel) { return Canvas2dPositionPointHelper::hitTest (pixel); });
}

PALVO_DEFINE_STATIC_CLASS (Canvas2dPositionPointHelper)

Canvas2dPositionPointHelperClass::Canvas2dPositionPointHelperClass() : CppClassOf ({ "Point2dHelper", false }) {}

} // namespace palvo
