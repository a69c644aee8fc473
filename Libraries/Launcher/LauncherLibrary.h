#pragma once

#include "Zek/Core/Library.h"

namespace launcher
{

//==============================================================================
/**
    The library "Launcher": the classes of the launcher service, registered in this order:
    CustomCommand, ProgramLauncherSettings, SoftwareVersionDatabase, ProgramLauncher,
    ApplicationState, LauncherState; then the console's library "UI" as its sub-library. Its
    destructor removes "UI" first, then its classes in the reverse order.
*/
class LauncherLibrary : public zek::Library
{
public:
    LauncherLibrary();
    ~LauncherLibrary() override;

    juce::String getLibraryName() const override    { return "Launcher"; }
};

} // namespace launcher
