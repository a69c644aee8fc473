#pragma once

#include "Zek/Core/ServiceInterface.h"

namespace zek
{

//==============================================================================
/**
    Made on the stack around a blocking dialog or call on a service thread: marks the calling thread's
    service as inside a modal loop until the scope ends (ServiceInterface::enterModalLoop and
    leaveModalLoop). Only the outermost scope marks and unmarks; without a service of the calling
    thread it does nothing.
*/
class ModalLoopScope
{
public:
    ModalLoopScope() noexcept
    {
        if (auto* current = getCurrentService(); current != nullptr && ! current->isInsideModalLoop())
        {
            service = current;
            service->enterModalLoop();
        }
    }

    ~ModalLoopScope()
    {
        if (service != nullptr)
            service->leaveModalLoop();
    }

    ModalLoopScope (const ModalLoopScope&) = delete;
    ModalLoopScope& operator= (const ModalLoopScope&) = delete;

private:
    ServiceInterface* service = nullptr;     // the service this scope marked, or null
};

} // namespace zek
