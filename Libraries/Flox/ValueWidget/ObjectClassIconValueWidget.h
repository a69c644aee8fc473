#pragma once

#include "Flox/ValueWidget/ClassIconValueWidget.h"

namespace flox
{

//==============================================================================
/**
    Shows the icon of the class of any object: an inner ClassIconValueWidget shows a class value,
    a child object of this widget, that names the class of the target (none without a target). A
    target replaced by an object of another class switches the icons.

    No variables of its own. Message thread only.
*/
class ObjectClassIconValueWidget : public WidgetBasedValueWidget<zek::Object, ClassIconValueWidget>
{
public:
    ObjectClassIconValueWidget();
    ~ObjectClassIconValueWidget() override;

    /** The class of the target, which the inner widget shows. */
    zek::ClassObject targetClass;

    /** The inner widget aimed at targetClass, shown, then targetClass set from the target. */
    void initializeContent() override;
    /** The attachable's own handling, then targetClass set from the target. */
    void updateTarget() override;

private:
    void updateTargetClass();
};

/** The meta-class "ObjectClassIconValueWidget": base "ObjectValueWidget", concrete; no variables. */
class ObjectClassIconValueWidgetClass : public zek::CppClassOf<ObjectClassIconValueWidget, ObjectClassIconValueWidgetClass>
{
public:
    ObjectClassIconValueWidgetClass();
};

} // namespace flox
