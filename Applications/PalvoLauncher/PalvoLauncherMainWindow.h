#pragma once

#include "Flox/Window/MainWindow.h"

namespace launcher
{

//==============================================================================
/**
    The console's main window. Its JUCE window is hidden as soon as it is made: the console starts
    out of sight. Closing the window only hides it; the console and the program keep running.

    No variables of its own. Message thread only.
*/
class PalvoLauncherMainWindow : public flox::MainWindow
{
public:
    PalvoLauncherMainWindow();
    ~PalvoLauncherMainWindow() override;

    /** The base step, then the JUCE window is hidden. */
    void afterJuceObjectCreated() override;
    /** Hides the window; it stays made, with its content. */
    void closeRequested() override;
};

/** The meta-class "PalvoLauncherMainWindow" (base "MainWindow"). */
class PalvoLauncherMainWindowClass : public zek::CppClassOf<PalvoLauncherMainWindow, PalvoLauncherMainWindowClass>
{
public:
    PalvoLauncherMainWindowClass();
};

} // namespace launcher
