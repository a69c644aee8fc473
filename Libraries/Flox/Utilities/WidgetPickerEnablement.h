#pragma once

#include "Zek/Atomic/Boolean.h"

#include <functional>

namespace flox
{

//==============================================================================
/** Whether the user is picking a widget on screen; switching it on or off tells the picker callback
    (none by default). */
class WidgetPickerEnablement : public zek::Boolean
{
public:
    /** Called with the new state whenever the enablement changes. */
    using PickerCallback = std::function<void (bool picking)>;

    explicit WidgetPickerEnablement (PickerCallback callback = {});

    void setPickerCallback (PickerCallback callback)    { pickerCallback = std::move (callback); }
    bool hasPickerCallback() const noexcept             { return pickerCallback != nullptr; }

    /** Tells the picker callback the new state. */
    void onChanged() override;

private:
    PickerCallback pickerCallback;
};

/** The meta-class "WidgetPickerEnablement": a single Boolean value; created without a picker callback. */
class WidgetPickerEnablementClass : public zek::CppClassOf<WidgetPickerEnablement, WidgetPickerEnablementClass>
{
public:
    WidgetPickerEnablementClass() : CppClassOf ({ "Boolean" }) {}
};

} // namespace flox
