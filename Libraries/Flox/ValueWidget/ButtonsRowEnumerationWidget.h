#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/Integer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

class IconBasedButton;

//==============================================================================
/**
    An editor of an enumeration value as a row of icon buttons, one per element, the button of the
    current value toggled on. A click sets the button's position as the value, directly: no undo step.

    The buttons are buttonsSize wide, 3 pixels apart, as high as buttonsSize allows within the
    widget's height less 2, and the row is centred in the widget. They are made when the widget is
    initialized, for the target's class at that time; a target of another class keeps them (toggled
    by position) until the widget is initialized again. Without an enumeration target the row is
    empty and measures as 5 buttons.

    Variables, after those of ObjectValueWidget: buttonsSize (PositiveInteger, 20). Message thread only.
*/
class ButtonsRowEnumerationWidget : public ValueWidget<zek::Enumeration>,
                                   private juce::Button::Listener
{
public:
    ButtonsRowEnumerationWidget();
    ~ButtonsRowEnumerationWidget() override;

    zek::PositiveInteger buttonsSize { 20 };

    /** The buttons, in element order, while the widget is initialized. */
    const std::vector<IconBasedButton*>& getButtons() const noexcept    { return buttons; }

    //==============================================================================
    void initializeContent() override;
    void deinitializeContent() override;
    /** n x (buttonsSize + 3) by buttonsSize, n the number of elements (5 without a target). */
    void computeDefaultSize (int& width, int& height) override;
    void resized() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The button of the value is on, the others off. */
    void targetChanged() override;
    void editabilityChanged (bool editable) override;

private:
    std::vector<IconBasedButton*> buttons;

    void buttonClicked (juce::Button* button) override;
};

/** The meta-class "ButtonsRowEnumerationWidget": base "ValueWidget(Enumeration)", concrete;
    buttonsSize. */
class ButtonsRowEnumerationWidgetClass : public zek::CppClassOf<ButtonsRowEnumerationWidget, ButtonsRowEnumerationWidgetClass>
{
public:
    ButtonsRowEnumerationWidgetClass();
};

} // namespace flox
