#include "Flox/Command/ChangeCaptionWidgetCommand.h"

#include "Zek/Core/Accessor.h"
#include "Zek/Core/ExecutionContext.h"

namespace flox
{

void ChangeCaptionWidgetCommand::execute (zek::ExecutionContext& context)
{
    auto* widget = getTypedTarget();

    if (widget == nullptr)
        return;

    juce::String text = widget->caption.getValue();

    if (! context.askText ("Enter a new caption", text))
        return;

    // The question ran a modal loop: the widget may have gone meanwhile.
    widget = getTypedTarget();

    if (widget == nullptr)
        return;

    const zek::TransactionScope transaction (getCaption(), widget->caption);
    widget->caption.setValue (text, zek::Notify::yes);
}

} // namespace flox
