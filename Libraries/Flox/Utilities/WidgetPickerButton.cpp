#include "Flox/Utilities/WidgetPickerButton.h"

namespace flox
{

WidgetPickerButton::WidgetPickerButton (WidgetPickerEnablement::PickerCallback pickerCallback)
    : currentlyPicking (std::move (pickerCallback))
{
    currentlyPicking.setParent (this);
    addButtonListener (this);
}

WidgetPickerButton::~WidgetPickerButton()
{
    removeButtonListener (this);
}

void WidgetPickerButton::buttonClicked (Button&)
{
    currentlyPicking.setValue (! currentlyPicking.getValue());
}

WidgetPickerButtonClass::WidgetPickerButtonClass()
    : CppClassOf ({ "Button", false, {},
                    { ZEK_VARIABLE (WidgetPickerButton, currentlyPicking, "WidgetPickerEnablement", false) } })
{
}

} // namespace flox
