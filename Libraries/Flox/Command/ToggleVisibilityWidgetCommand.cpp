/*
 * Flips a widget between active and inactive visibility inside a transaction, and derives the tick
 * from that same visibility.
 */
#include "Flox/Command/ToggleVisibilityWidgetCommand.h"

#include "Zek/Core/Accessor.h"

namespace flox
{

ToggleVisibilityWidgetCommand::ToggleVisibilityWidgetCommand (Widget* widget)
    : Command (widget)
{
    synchronizeTarget();
    updateState();
}

juce::String ToggleVisibilityWidgetCommand::getCaption()
{
    auto* widget = getTypedTarget();
    return widget != nullptr ? widget->toString() : juce::String();
}

void ToggleVisibilityWidgetCommand::updateState()
{
    auto* widget = getTypedTarget();
    // A missing widget, or a visibility other than active, gives an unticked command.
    const bool active = widget != nullptr && widget->visibility.getValue() == zek::ActivationState::active;
    ticked.setValue (active, zek::Notify::yes);
}

void ToggleVisibilityWidgetCommand::execute (zek::ExecutionContext&)
{
    auto* widget = getTypedTarget();

    if (widget == nullptr)
        return;

    // The test matches the one behind the tick, so an unticked command with a widget shows it and
    // a ticked one hides it.
    const bool show = widget->visibility.getValue() != zek::ActivationState::active;
    const zek::TransactionScope transaction ((show ? "Show " : "Hide ") + widget->toString(), widget->visibility);
    widget->visibility.setValue (show ? zek::ActivationState::active : zek::ActivationState::inactive, zek::Notify::yes);
}

} // namespace flox
