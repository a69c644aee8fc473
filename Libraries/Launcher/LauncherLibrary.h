#pragma once

#include "Zek/Core/Library.h"

namespace launcher
{

//==============================================================================
/**
    The library "Launcher": the classes of the launcher service, registered in this order:
    CustomCommand, ProgramLauncherSettings, SoftwareVersionDatabase, ProgramLauncher,
    ApplicationState, LauncherState; then the console's library "UI", which its maker hands over
    (the console's module comes after this one), as its sub-library. Its destructor removes "UI"
    first, then its classes in the reverse order.
*/
class LauncherLibrary : public zek::Library
{
public:
    /** Registers the classes, then adds consoleLibrary (the library "UI") as the sub-library; a
        null one (a program without the console, such as the command-line tool) adds none. */
    explicit LauncherLibrary (std::unique_ptr<zek::Library> consoleLibrary = nullptr);
    ~LauncherLibrary() override;

    juce::String getLibraryName() const override    { return "Launcher"; }
};

} // namespace launcher
