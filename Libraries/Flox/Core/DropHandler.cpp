/*
 * Keeps the process-wide pointer to one handler that the free canDrop and performDrop forward to;
 * with no handler installed both answer false.
 */
#include "Flox/Core/DropHandler.h"

#include <atomic>

namespace flox
{

namespace
{
    std::atomic<DropHandler*> installedDropHandler { nullptr };
}

void DropHandler::setInstance (DropHandler* handler) noexcept
{
    installedDropHandler.store (handler);
}

DropHandler* DropHandler::getInstance() noexcept
{
    return installedDropHandler.load();
}

bool canDrop (zek::ObjectSelection& objects, int kind, zek::Object& target, zek::Object* neighbour, Widget* context)
{
    // Read once into a local, so the pointer tested is the pointer called even when the handler is
    // replaced meanwhile.
    auto* handler = DropHandler::getInstance();
    return handler != nullptr && handler->canDrop ({ objects, kind, target, neighbour, context });
}

bool performDrop (zek::ObjectSelection& objects, int kind, zek::Object& target, zek::Object* neighbour, Widget* context)
{
    auto* handler = DropHandler::getInstance();
    return handler != nullptr && handler->performDrop ({ objects, kind, target, neighbour, context });
}

} // namespace flox
