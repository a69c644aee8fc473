#pragma once

#include "Zek/Core/Library.h"

namespace launcher
{

//==============================================================================
/**
    The library "UI": the console's classes. The program makes it and hands it to the launcher
    library, which holds it as its sub-library and removes it first when it goes. It registers the
    console's remote-control classes in a fixed order and removes them in reverse.
*/
class LauncherUILibrary : public zek::Library
{
public:
    LauncherUILibrary();
    ~LauncherUILibrary() override;

    juce::String getLibraryName() const override    { return "UI"; }
};

} // namespace launcher
