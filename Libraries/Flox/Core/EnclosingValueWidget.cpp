/*
 * Resolves any JUCE component to the nearest widget, testing the component itself before its
 * parents.
 */
#include "Flox/Core/EnclosingValueWidget.h"

namespace flox
{

Widget* findEnclosingWidget (juce::Component* component)
{
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (auto* widget = Widget::findFromComponent (c))
            return widget;

    return nullptr;
}

} // namespace flox
