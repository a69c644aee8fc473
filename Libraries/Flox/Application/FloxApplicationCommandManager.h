#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

//==============================================================================
/**
    The application command manager of the UI service. Its first target for a command is JUCE's
    default component target; when JUCE would fall back to the application object itself (no
    component has a target), the current UI service's main window takes that place when it is a
    command target, and otherwise there is none.
*/
class FloxApplicationCommandManager : public juce::ApplicationCommandManager
{
public:
    FloxApplicationCommandManager() = default;

    juce::ApplicationCommandTarget* getFirstCommandTarget (juce::CommandID commandID) override;

    /** What stands in for the application object: the main window's JUCE object when it is a command
        target, or null. */
    static juce::ApplicationCommandTarget* getMainWindowTarget();
};

} // namespace flox
