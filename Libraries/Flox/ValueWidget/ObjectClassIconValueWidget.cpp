/*
 * Keeps a class value in step with the class of the target and leaves the drawing to an inner
 * widget aimed at that value. Initialization and a change of target both end in updateTargetClass,
 * so the icon is refreshed by the same route.
 */
#include "Flox/ValueWidget/ObjectClassIconValueWidget.h"

namespace flox
{

ObjectClassIconValueWidget::ObjectClassIconValueWidget()
{
    targetClass.setParent (this);
}

ObjectClassIconValueWidget::~ObjectClassIconValueWidget()
{
    // The inner widget stops watching the class value before it goes.
    widget.clearTarget (true);
}

void ObjectClassIconValueWidget::updateTargetClass()
{
    auto* target = getTarget();
    // A null target gives a null class, so the icon of the previous target is not kept.
    targetClass.setClass (target != nullptr ? target->getClass() : nullptr, zek::Notify::yes);
}

void ObjectClassIconValueWidget::initializeContent()
{
    widget.setTarget (&targetClass, false);
    WidgetBasedValueWidget::initializeContent();
    updateTargetClass();
}

void ObjectClassIconValueWidget::updateTarget()
{
    WidgetBasedValueWidget::updateTarget();
    updateTargetClass();
}

//==============================================================================
ObjectClassIconValueWidgetClass::ObjectClassIconValueWidgetClass()
    : CppClassOf ({ "ObjectValueWidget", false })
{
}

} // namespace flox
