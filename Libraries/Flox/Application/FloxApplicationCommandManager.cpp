/*
 * Lets JUCE choose the command target first, and looks up the current service's main window only
 * when that choice is null or the application object.
 */
#include "Flox/Application/FloxApplicationCommandManager.h"

#include "Flox/Application/FloxService.h"
#include "Flox/Core/Widget.h"

namespace flox
{

juce::ApplicationCommandTarget* FloxApplicationCommandManager::getFirstCommandTarget (juce::CommandID commandID)
{
    auto* target = juce::ApplicationCommandManager::getFirstCommandTarget (commandID);

    // The cast gives both pointers the same base type; with no application it stays null, which
    // the first test has already excluded.
    if (target != nullptr && target != static_cast<juce::ApplicationCommandTarget*> (juce::JUCEApplication::getInstance()))
        return target;

    return getMainWindowTarget();
}

juce::ApplicationCommandTarget* FloxApplicationCommandManager::getMainWindowTarget()
{
    if (auto* service = FloxService::getCurrent())
    {
        if (auto* window = service->getMainWindow())
        {
            // The window object goes before its component.
            if (auto* asTarget = dynamic_cast<juce::ApplicationCommandTarget*> (window))
                return asTarget;

            if (window->hasComponent())
                return dynamic_cast<juce::ApplicationCommandTarget*> (window->getComponent());
        }
    }

    return nullptr;
}

} // namespace flox
