#pragma once

#include "Flox/Core/ObjectValueWidget.h"

namespace flox
{

//==============================================================================
/**
    The widget a component belongs to: walking up from component through its JUCE parents, the
    first component behind which there is a widget (Widget::findFromComponent). Null when there is
    none or component is null.
*/
Widget* findEnclosingWidget (juce::Component* component);

/** The widget of findEnclosingWidget when it is a WidgetType, else its nearest ancestor widget that
    is one; null when there is none. */
template <class WidgetType>
WidgetType* findEnclosingWidgetOfType (juce::Component* component)
{
    for (auto* widget = findEnclosingWidget (component); widget != nullptr; widget = widget->findParentWidget())
        if (auto* found = dynamic_cast<WidgetType*> (widget))
            return found;

    return nullptr;
}

/** The value widget whose menu a right click inside component concerns: the enclosing widget when it
    is an ObjectValueWidget, else its nearest ObjectValueWidget ancestor; null when there is none. */
inline ObjectValueWidget* findEnclosingValueWidget (juce::Component* component)
{
    return findEnclosingWidgetOfType<ObjectValueWidget> (component);
}

} // namespace flox
