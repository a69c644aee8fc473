#include "Flox/Command/CloseTabWidgetCommand.h"

#include "Flox/Core/VectorLayout.h"
#include "Flox/Layout/TabbedLayout.h"

namespace flox
{

CloseTabWidgetCommand::CloseTabWidgetCommand() = default;

CloseTabWidgetCommand::CloseTabWidgetCommand (Widget* widget)
    : Command<Widget> (widget)
{
}

CloseTabWidgetCommand::~CloseTabWidgetCommand() = default;

void CloseTabWidgetCommand::execute (zek::ExecutionContext&)
{
    auto* widget = getTypedTarget();
    auto* layout = widget != nullptr ? VectorLayout::findEnclosingVectorLayout (*widget, -1) : nullptr;

    if (layout == nullptr || ! layout->widgets.contains (widget))
        return;

    // A tab may be closing from its own button: the tabs are rebuilt on the next update.
    if (auto* tabbed = dynamic_cast<TabbedLayout*> (layout))
        tabbed->closeWidgetLater (*widget);
    else
        layout->removeWidget (*widget, true);
}

CloseTabWidgetCommandClass::CloseTabWidgetCommandClass()
    : CppClassOf ({ "Command(Widget)" })
{
}

} // namespace flox
