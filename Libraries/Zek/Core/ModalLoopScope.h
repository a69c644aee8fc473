#pragma once

#include "Zek/Core/ServiceInterface.h"

namespace zek
{

//==============================================================================
/**
    Made on the stack around a blocking dialog or call: marks the calling thread's service as inside
    a modal loop until the scope ends. Only the outermost scope marks and unmarks; without a service
    of the calling thread it does nothing. (Suspending the transaction recording of the service's
    object spaces joins here when services own spaces.)
*/
class ModalLoopScope
{
public:
    ModalLoopScope() noexcept
    {
        if (auto* current = getCurrentService(); current != nullptr && ! current->isInsideModalLoop())
        {
            // Silently: the flag only tells the service's own code where it is.
            service = current;
            service->setInsideModalLoop (true);
        }
    }

    ~ModalLoopScope()
    {
        if (service != nullptr)
            service->setInsideModalLoop (false);
    }

    ModalLoopScope (const ModalLoopScope&) = delete;
    ModalLoopScope& operator= (const ModalLoopScope&) = delete;

private:
    ServiceInterface* service = nullptr;     // the service this scope marked, or null
};

} // namespace zek
