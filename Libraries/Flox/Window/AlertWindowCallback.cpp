/*
 * Keeps one counted reference to the shown form, and once the modal state ends passes on the
 * answer first and tears the form down after it.
 */
#include "Flox/Window/AlertWindowCallback.h"

#include "Flox/Core/Widget.h"

namespace flox
{

AlertWindowCallback::AlertWindowCallback() = default;

AlertWindowCallback::~AlertWindowCallback()
{
    setRootWidget (nullptr);
}

void AlertWindowCallback::setRootWidget (Widget* widget)
{
    if (widget == rootWidget)
        return;

    // Referenced before the old widget is released, so a widget owned through the old one survives
    // the swap.
    if (widget != nullptr)
        widget->addReference();

    auto* previous = std::exchange (rootWidget, widget);

    if (previous != nullptr)
        previous->releaseReference();
}

void AlertWindowCallback::modalStateFinished (int returnValue)
{
    resultReceived (returnValue);

    if (rootWidget != nullptr)
        rootWidget->deinitialize();
}

} // namespace flox
