#include "Zek/Core/StateFileFaults.h"

namespace zek
{

namespace
{
    thread_local const StateFileFaults* currentFaults = nullptr;
}

ScopedStateFileFaults::ScopedStateFileFaults (const StateFileFaults& faultsToInject)
    : faults (faultsToInject), previous (currentFaults)
{
    currentFaults = &faults;
}

ScopedStateFileFaults::~ScopedStateFileFaults()
{
    // Scopes end in the reverse order of their making.
    jassert (currentFaults == &faults);
    currentFaults = previous;
}

const StateFileFaults* ScopedStateFileFaults::getCurrent() noexcept
{
    return currentFaults;
}

} // namespace zek
