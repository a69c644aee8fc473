#pragma once

#include "Flox/Utilities/Button.h"
#include "Flox/Utilities/WidgetPickerEnablement.h"

namespace flox
{

//==============================================================================
/**
    A button that switches the picking of a widget on screen on and off. Its variable after those of
    Button is currentlyPicking (WidgetPickerEnablement); each click toggles it, and the enablement
    tells the picker callback (none when made by its class).
*/
class WidgetPickerButton : public Button,
                           public ButtonListener
{
public:
    explicit WidgetPickerButton (WidgetPickerEnablement::PickerCallback pickerCallback = {});
    ~WidgetPickerButton() override;

    WidgetPickerEnablement currentlyPicking;

    void buttonClicked (Button& button) override;
};

/** The meta-class "WidgetPickerButton": base "Button"; one variable, currentlyPicking. */
class WidgetPickerButtonClass : public zek::CppClassOf<WidgetPickerButton, WidgetPickerButtonClass>
{
public:
    WidgetPickerButtonClass();
};

} // namespace flox
