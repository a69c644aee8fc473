#include "Flox/Utilities/WidgetPickerEnablement.h"

namespace flox
{

WidgetPickerEnablement::WidgetPickerEnablement (PickerCallback callback)
    : pickerCallback (std::move (callback))
{
}

void WidgetPickerEnablement::onChanged()
{
    if (pickerCallback != nullptr)
        pickerCallback (getValue());
}

} // namespace flox
