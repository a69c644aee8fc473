/*
 * Runs one debugging operation on a widget, chosen by an index that selects both the caption and
 * the action. getCaption takes its words from getMethodText, while execute switches on the same
 * index, so a new operation needs an enum value, a text and a case. An index outside the range has
 * an empty text and does nothing when run.
 */
#include "Flox/Command/CallMethodOnWidgetCommand.h"

#include "Flox/Core/DesignedWidgetEntry.h"
#include "Zek/Core/ExecutionContext.h"

namespace flox
{

CallMethodOnWidgetCommand::CallMethodOnWidgetCommand (Widget* widget, int index, bool prefix)
    : Command (widget), methodIndex ((juce::int32) index), callPrefix (prefix)
{
}

juce::String CallMethodOnWidgetCommand::getMethodText (int index)
{
    // The texts stand in the order of the Method enum, which is their only link to it. An entry
    // left out at the end would be a null pointer, since numMethods fixes the array's size.
    static const char* const texts[numMethods] =
    {
        "deinitialize & initialize()",
        "Reload all instances of designed widget",
        "resized()",
        "repaint()",
        "changed()",
        "getDefaultSize()",
        "defaultSizeChanged()",
        "childDefaultSizeChangedCallback()",
        "removeFromParent()"
    };

    return juce::isPositiveAndBelow (index, (int) numMethods) ? juce::String (texts[index]) : juce::String();
}

juce::String CallMethodOnWidgetCommand::getCaption()
{
    // This text is a full phrase and takes no prefix. Index 2 reads "Call method resized()" with
    // the prefix and "resized()" without it.
    if (methodIndex == methodReloadDesignedWidgets)
        return getMethodText (methodIndex);

    return (callPrefix ? juce::String ("Call method ") : juce::String()) + getMethodText (methodIndex);
}

void CallMethodOnWidgetCommand::execute (zek::ExecutionContext& context)
{
    auto* widget = getTypedTarget();

    if (widget == nullptr)
        return;

    switch (methodIndex)
    {
        case methodReinitialize:
            widget->deinitialize();
            widget->initialize();
            break;

        case methodReloadDesignedWidgets:
            // Asked first, so that the class of an ordinary widget is never passed on for
            // reloading.
            if (isDesignedWidget.callOr (false, widget))
                reloadDesignedWidgetClass.callOr (false, widget->getClass());
            break;

        case methodResized:
            // Calls resized() directly, so the layout code runs again although the bounds have not
            // changed.
            if (auto* component = widget->hasComponent() ? widget->getComponent() : nullptr)
                component->resized();
            break;

        case methodRepaint:
            if (auto* component = widget->hasComponent() ? widget->getComponent() : nullptr)
                component->repaint();
            break;

        case methodChanged:
            widget->changed();
            break;

        case methodGetDefaultSize:
        {
            int width = 0, height = 0;
            widget->layoutOptions.getDefaultSize (width, height);
            // For a widget named "Panel" with a default size of 120 by 40 the warning reads
            // "Panel::getDefaultSize() returned 120, 40".
            context.warning (widget->getName() + "::getDefaultSize() returned " + juce::String (width) + ", " + juce::String (height));
            break;
        }

        case methodDefaultSizeChanged:
            widget->defaultSizeChanged();
            break;

        case methodChildDefaultSizeChangedCallback:
        {
            std::vector<Widget*> children;
            widget->getChildWidgets (children);

            // The callback needs a child to refer to, and the first one serves; a widget without
            // children is left alone.
            if (! children.empty() && children.front() != nullptr)
                widget->childDefaultSizeChangedCallback (*children.front());
            break;
        }

        case methodRemoveFromParent:
            widget->removeFromParent();
            break;

        default:
            break;
    }
}

} // namespace flox
