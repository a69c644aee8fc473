#include "Zek/Application/Processes.h"

#include "Zek/Application/native/Processes.h"

#include <cstdlib>

namespace zek
{

std::set<uint32_t> getProcessIdsByModuleName (const juce::String& name)
{
    return native::listProcessesByName (name);
}

std::set<uint32_t> getOtherInstanceProcessIds()
{
    auto name = native::getOwnExecutableName();
    auto found = getProcessIdsByModuleName (name.isNotEmpty() ? name : juce::String ("<unknown>"));

    // Programs of one user started with other homes keep their data apart: they are not instances
    // of this one (several launchers run side by side that way, each with its own folders).
    const char* const folderVariables[] = { "HOME", "XDG_CONFIG_HOME" };

    for (auto it = found.begin(); it != found.end();)
    {
        bool sameFolders = true;

        for (auto* variable : folderVariables)
        {
            const auto* own = std::getenv (variable);
            juce::String value;
            bool isSet = false;

            if (! native::readProcessEnvironmentVariable (*it, variable, value, isSet)
                 || isSet != (own != nullptr) || (isSet && value != juce::String::fromUTF8 (own)))
            {
                sameFolders = false;
                break;
            }
        }

        it = sameFolders ? std::next (it) : found.erase (it);
    }

    return found;
}

bool terminateProcesses (std::set<uint32_t>& processIds)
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
