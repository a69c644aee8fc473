#pragma once

#include "Zek/Core/Library.h"

namespace launcher
{

//==============================================================================
/**
    The library "PalvoLauncher": the launcher program's own classes (the program, its console
    service and window). The program adds it last, after the SDK library, and removes it first. Its
    classes so far: PalvoLauncherMainWindow, PalvoLauncherUIServiceSettings, PalvoLauncherUIService.
*/
class PalvoLauncherLibrary : public zek::Library
{
public:
    PalvoLauncherLibrary();
    ~PalvoLauncherLibrary() override;

    juce::String getLibraryName() const override    { return "PalvoLauncher"; }
};

} // namespace launcher
