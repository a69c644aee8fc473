/*
 * Finds a component's context menu through the target of the value widget around it, and shows
 * that menu on behalf of the same widget.
 */
#include "Flox/Utilities/FloxButton.h"

#include "Flox/Core/EnclosingValueWidget.h"

namespace flox
{

ObjectMenu* createFloxButtonMenu (juce::Component& component)
{
    if (auto* valueWidget = findEnclosingValueWidget (&component))
        if (valueWidget->hasTarget())
            return createDefaultMenu (valueWidget->getTarget(), valueWidget);

    return nullptr;
}

void showFloxButtonMenu (juce::Component& component)
{
    if (auto* menu = createFloxButtonMenu (component))
        showPopupMenu (menu, findEnclosingValueWidget (&component), -1, -1);
}

} // namespace flox
