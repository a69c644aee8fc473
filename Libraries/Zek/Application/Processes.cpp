#include "Zek/Application/Processes.h"

#include "Zek/Application/native/Processes.h"

namespace zek
{

std::set<uint32_t> findProcessesByName (const juce::String& name)
{
    return native::listProcessesByName (name);
}

std::set<uint32_t> findOtherInstances()
{
    auto name = native::getOwnExecutableName();
    return findProcessesByName (name.isNotEmpty() ? name : juce::String ("<unknown>"));
}

bool killProcesses (std::set<uint32_t>& processIds)
{
    while (! processIds.empty())
    {
        const auto id = *processIds.begin();

        if (! native::endProcess (id, 2000))
            return false;

        processIds.erase (processIds.begin());
    }

    return true;
}

} // namespace zek
