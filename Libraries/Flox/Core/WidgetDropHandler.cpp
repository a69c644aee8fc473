/*
 * Keeps one non-owning pointer shared by all callers and forwards each drop query and each drop to
 * whatever it holds at that moment, so a handler swapped between the two calls receives the
 * second.
 */
#include "Flox/Core/WidgetDropHandler.h"

#include <utility>

namespace flox
{

namespace
{
    WidgetDropHandler* installedWidgetDropHandler = nullptr;
}

WidgetDropHandler* WidgetDropHandler::install (WidgetDropHandler* handler) noexcept
{
    // The previous pointer is handed back undeleted, so a caller can put that handler back later.
    return std::exchange (installedWidgetDropHandler, handler);
}

WidgetDropHandler* WidgetDropHandler::getInstalled() noexcept
{
    return installedWidgetDropHandler;
}

bool WidgetDropHandler::canDropOn (const juce::DragAndDropTarget::SourceDetails& details, zek::Object& target,
                                   zek::Object* neighbour, Widget& context)
{
    if (auto* handler = installedWidgetDropHandler)
        return handler->canDrop (details, target, neighbour, context);

    return false;
}

void WidgetDropHandler::performDropOn (const juce::DragAndDropTarget::SourceDetails& details, zek::Object& target,
                                       zek::Object* neighbour, Widget& context)
{
    if (auto* handler = installedWidgetDropHandler)
        handler->performDrop (details, target, neighbour, context);
}

} // namespace flox
