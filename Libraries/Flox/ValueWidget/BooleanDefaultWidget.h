#pragma once

#include "Flox/Core/BooleanValueWidget.h"
#include "Flox/Utilities/ButtonBasedValueWidget.h"

namespace flox
{

//==============================================================================
/**
    The default editor of an on/off value: a check box drawn by an image button style. A click, or the
    Return key, turns the value over as one undoable step ("Enable <name>" or "Disable <name>") while
    the target is editable.

    The style made with the widget is an ImageButtonStyle on the background "Backgrounds/boolean-3.png";
    one whose icon is still empty when the widget is shown takes "checkbox2.png" (frame 0 off, frame 1
    on); an icon set before, or a style of another kind, is kept. The box shows the state of the value
    (off without a target) and is dimmed while the target cannot be edited.

    Variables, after those of ObjectValueWidget: style. Message thread only.
*/
class BooleanDefaultWidget : public ButtonBasedValueWidget<BooleanValueWidget>
{
public:
    BooleanDefaultWidget();
    /** target (may be null) becomes the target at once. */
    explicit BooleanDefaultWidget (zek::Object* target);
    ~BooleanDefaultWidget() override;

    /** The button's initialization, editability from the target, then the check box icon into an
        image style that has no icon yet. */
    void initializeContent() override;
    /** Turns the value over when the target is editable. */
    void clicked() override;
    /** The widget's background, then the style in state 1 for a value that is on, else 0. */
    void paint (juce::Graphics& g) override;
    /** Repaints. */
    void targetChanged() override;
};

/** The meta-class "BooleanDefaultWidget": base "BooleanValueWidget", concrete, "handlesNullTarget",
    "target" Boolean; style. */
class BooleanDefaultWidgetClass : public zek::CppClassOf<BooleanDefaultWidget, BooleanDefaultWidgetClass>
{
public:
    BooleanDefaultWidgetClass();
};

} // namespace flox
