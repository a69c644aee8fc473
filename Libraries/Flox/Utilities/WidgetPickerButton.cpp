/*
 * Connects a button's press to the picking variable it holds as a member, by registering the
 * button as its own listener.
 */
#include "Flox/Utilities/WidgetPickerButton.h"

namespace flox
{

WidgetPickerButton::WidgetPickerButton (std::unique_ptr<WidgetPickerCallback> pickerCallback)
    : currentlyPicking (std::move (pickerCallback))
{
    // findPickingWindow searches from the enablement's parent upwards, so without this link it
    // finds no window and picking cannot start.
    currentlyPicking.setParent (this);
    addButtonListener (this);
}

WidgetPickerButton::~WidgetPickerButton()
{
    removeButtonListener (this);
}

void WidgetPickerButton::buttonPressed (Button&)
{
    currentlyPicking.setValue (true);
}

void WidgetPickerButton::deinitializeContent()
{
    currentlyPicking.setValue (false);
    Button::deinitializeContent();
}

WidgetPickerButtonClass::WidgetPickerButtonClass()
    : CppClassOf ({ "Button", false, {},
                    { ZEK_VARIABLE (WidgetPickerButton, currentlyPicking, "WidgetPickerEnablement", false) } })
{
}

} // namespace flox
