#pragma once

#include "Flox/Utilities/Button.h"
#include "Flox/Utilities/WidgetPickerEnablement.h"

namespace flox
{

//==============================================================================
/**
    A button that starts picking a widget on screen when pressed. Its variable after those of Button
    is currentlyPicking (WidgetPickerEnablement), which owns the picker callback (none when made by
    its class); a press sets it to true, and deinitializing the button sets it back to false.
*/
class WidgetPickerButton : public Button,
                           public ButtonListener
{
public:
    /** The button takes the callback (null: none). */
    explicit WidgetPickerButton (std::unique_ptr<WidgetPickerCallback> pickerCallback = {});
    ~WidgetPickerButton() override;

    WidgetPickerEnablement currentlyPicking;

    /** Starts picking. */
    void buttonPressed (Button& button) override;
    /** Stops picking. */
    void deinitializeContent() override;
};

/** The meta-class "WidgetPickerButton": base "Button"; one variable, currentlyPicking. */
class WidgetPickerButtonClass : public zek::CppClassOf<WidgetPickerButton, WidgetPickerButtonClass>
{
public:
    WidgetPickerButtonClass();
};

} // namespace flox
