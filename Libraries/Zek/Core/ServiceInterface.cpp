/*
 * Keeps one service pointer per thread, null until it is exchanged; the exchange returns the
 * previous service so that nested callers can restore it, and getCurrentService answers null
 * without a running program.
 */
#include "Zek/Core/ServiceInterface.h"

#include "Zek/Core/ProgramInterface.h"

namespace zek
{

namespace
{
    thread_local ServiceInterface* currentService = nullptr;
}

ServiceInterface* ServiceInterface::getCurrentOfThread() noexcept
{
    return currentService;
}

ServiceInterface* ServiceInterface::exchangeCurrentOfThread (ServiceInterface* service) noexcept
{
    auto* previous = currentService;
    currentService = service;
    return previous;
}

ServiceInterface* getCurrentService() noexcept
{
    if (ProgramInterface::getRunning() == nullptr)
        return nullptr;

    return ServiceInterface::getCurrentOfThread();
}

} // namespace zek
