/*
 * Resizes a widget to its default size as one transaction.
 */
#include "Flox/Command/FitToDefaultSizeWidgetCommand.h"

#include "Zek/Core/Accessor.h"

namespace flox
{

void FitToDefaultSizeWidgetCommand::execute (zek::ExecutionContext&)
{
    auto* widget = getTypedTarget();

    if (widget == nullptr)
        return;

    // Opened before the resize, so that the change of bounds falls inside it.
    const zek::TransactionScope transaction (getCaption(), widget->bounds);
    widget->fitToDefaultSize();
}

} // namespace flox
