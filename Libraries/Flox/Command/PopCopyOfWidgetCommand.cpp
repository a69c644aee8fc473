/*
 * Clones a widget without a parent and gives the clone to a new window, after checking that one
 * can be opened so that no copy is made for nothing.
 */
#include "Flox/Command/PopCopyOfWidgetCommand.h"

#include "Flox/Command/CommandServiceHooks.h"

namespace flox
{

PopCopyOfWidgetCommand::PopCopyOfWidgetCommand() = default;

PopCopyOfWidgetCommand::PopCopyOfWidgetCommand (Widget* widget)
    : Command<Widget> (widget)
{
}

PopCopyOfWidgetCommand::~PopCopyOfWidgetCommand() = default;

void PopCopyOfWidgetCommand::execute (zek::ExecutionContext&)
{
    auto* widget = getTypedTarget();

    if (widget == nullptr || ! canOpenWindowForCommand())
        return;

    auto* made = widget->clone (nullptr);
    auto* copy = dynamic_cast<Widget*> (made);

    // A clone that is not a widget cannot be shown and is destroyed here, or it would leak.
    if (copy == nullptr)
    {
        if (made != nullptr)
            made->destroy();

        return;
    }

    openWindowForCommand (copy->getName(), copy);
}

PopCopyOfWidgetCommandClass::PopCopyOfWidgetCommandClass()
    : CppClassOf ({ "Command(Widget)" })
{
}

} // namespace flox
