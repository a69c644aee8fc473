#pragma once

#include "Flox/Core/TriggerValueWidget.h"
#include "Flox/Utilities/ButtonBasedValueWidget.h"

namespace flox
{

//==============================================================================
/**
    The default widget of a trigger: a button that fires its target trigger when clicked (one undoable
    change, TriggerValueWidget::trigTarget), while the trigger is editable.

    Its style is an ImageButtonStyle; one whose icon path is empty when the widget is shown takes the
    icon of the trigger's class, a path set before is kept. Without a trigger the button does nothing.

    Variables, after those of ObjectValueWidget: style. Message thread only.
*/
class TriggerDefaultWidget : public ButtonBasedValueWidget<TriggerValueWidget>
{
public:
    TriggerDefaultWidget();
    /** trigger (may be null) becomes the target at once. */
    explicit TriggerDefaultWidget (zek::Object* trigger);
    ~TriggerDefaultWidget() override;

    /** The button's initialization, then the class icon into an image style that has none. */
    void initializeContent() override;
    /** Fires the trigger when it is editable. */
    void clicked() override;
};

/** The meta-class "TriggerDefaultWidget": base "TriggerValueWidget", concrete, "handlesNullTarget";
    style. */
class TriggerDefaultWidgetClass : public zek::CppClassOf<TriggerDefaultWidget, TriggerDefaultWidgetClass>
{
public:
    TriggerDefaultWidgetClass();
};

} // namespace flox
