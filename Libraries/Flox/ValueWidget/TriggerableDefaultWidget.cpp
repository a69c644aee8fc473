/*
 * Fills the row by asking for a default editor per variable of the target and stacking those that
 * exist.
 */
#include "Flox/ValueWidget/TriggerableDefaultWidget.h"

namespace flox
{

TriggerableDefaultWidget::TriggerableDefaultWidget() = default;

TriggerableDefaultWidget::TriggerableDefaultWidget (zek::Triggerable* target)
{
    if (target != nullptr)
        setTarget (target, true);
}

TriggerableDefaultWidget::~TriggerableDefaultWidget() = default;

void TriggerableDefaultWidget::fillStack (zek::Triggerable& target)
{
    bool first = true;

    for (int i = 0; i < target.getNumVariables(); ++i)
    {
        auto* editor = createDefaultValueWidget (target.getVariable (i), this);

        if (editor == nullptr)
            continue;

        if (! first)
            editor->layoutOptions.stretchInParentHorizontal.setValue (true);

        // Cleared only once an editor exists: if variable 0 has none, the editor of variable 1
        // counts as the first and is not stretched here.
        first = false;
        addToStack (editor);
    }
}

} // namespace flox
