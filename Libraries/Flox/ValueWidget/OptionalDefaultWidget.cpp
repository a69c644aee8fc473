/*
 * Fills the row with one default editor per variable of the optional, skipping variables for which
 * none is created.
 */
#include "Flox/ValueWidget/OptionalDefaultWidget.h"

namespace flox
{

OptionalDefaultWidget::OptionalDefaultWidget() = default;

OptionalDefaultWidget::OptionalDefaultWidget (zek::Optional* target)
{
    if (target != nullptr)
        setTarget (target, true);
}

void OptionalDefaultWidget::fillStack (zek::Optional& target)
{
    const int count = target.getNumVariables();

    for (int i = 0; i < count; ++i)
    {
        auto* editor = createDefaultValueWidget (target.getVariable (i), this);

        if (editor == nullptr)
            continue;

        // Tests the variable's index, not the editor's position: with three variables, 1 and 2
        // stretch even if 0 had no editor.
        if (i > 0)
            editor->layoutOptions.stretchInParentHorizontal.setValue (true);

        addToStack (editor);
    }
}

} // namespace flox
