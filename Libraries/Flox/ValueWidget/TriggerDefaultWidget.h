#pragma once

#include "Flox/Core/TriggerValueWidget.h"
#include "Flox/Utilities/ButtonBasedValueWidget.h"
#include "Flox/Utilities/ChangeFlash.h"

namespace flox
{

//==============================================================================
/**
    The default widget of a trigger: a button that fires its target trigger when clicked (one undoable
    change, TriggerValueWidget::trigTarget), while the trigger is editable.

    Its style is an ImageButtonStyle; one whose icon path is empty when the widget is shown takes the
    icon of the trigger's class, a path set before is kept. Without a trigger the button does nothing.

    The button lights up (draws pressed) for flashMilliseconds whenever its trigger fires from
    anywhere else (a script, another widget); a new firing meanwhile starts the time again. Its own
    click fires without the flash, and pointing the button at a trigger is no firing.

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
    /** Fires the trigger when it is editable, as a silent update of this widget (no flash). */
    void clicked() override;
    /** A firing of the trigger (its change notification) lights the button, unless this widget is in
        a silent update. */
    void targetChanged() override;
    /** The button's update of its target; a new target lights nothing. */
    void updateTarget() override;
    /** The background, then the style: mouse-over and down only while the trigger may be fired (or
        there is none), down also while lit, disabled while it may not. */
    void paint (juce::Graphics& g) override;

    /** How long a firing from elsewhere lights the button. */
    static constexpr int flashMilliseconds = 200;

    /** Whether the button is lit by a firing from elsewhere. */
    bool isFlashing() const noexcept        { return flash.isLit(); }
    /** The period of the running flash timer in milliseconds; 0 while it is stopped. */
    int getFlashPeriod() const noexcept     { return flash.getPeriod(); }

private:
    ChangeFlash flash { *this, flashMilliseconds };
};

/** The meta-class "TriggerDefaultWidget": base "TriggerValueWidget", concrete, "handlesNullTarget";
    style. */
class TriggerDefaultWidgetClass : public zek::CppClassOf<TriggerDefaultWidget, TriggerDefaultWidgetClass>
{
public:
    TriggerDefaultWidgetClass();
};

} // namespace flox
