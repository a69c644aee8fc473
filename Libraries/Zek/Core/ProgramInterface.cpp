/*
 * Keeps one process-wide atomic pointer to the running program, set only when it is null and
 * cleared only by the program it points to, so lookups need no lock.
 */
#include "Zek/Core/ProgramInterface.h"

#include <atomic>

namespace zek
{

namespace
{
    std::atomic<ProgramInterface*> runningProgram { nullptr };
}

ProgramInterface* ProgramInterface::getRunning() noexcept
{
    return runningProgram.load();
}

bool ProgramInterface::registerAsRunning() noexcept
{
    ProgramInterface* expected = nullptr;
    return runningProgram.compare_exchange_strong (expected, this);
}

void ProgramInterface::unregisterAsRunning() noexcept
{
    ProgramInterface* self = this;
    runningProgram.compare_exchange_strong (self, nullptr);
}

} // namespace zek
