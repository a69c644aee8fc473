#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/StateObject.h"
#include "Zek/Standard/PixelRectangle.h"

namespace flox
{

//==============================================================================
/**
    Where the main window was, kept among the UI service's user objects ("mainWindowState"):
    - windowState (String): JUCE's window-state text, "fs " first when full screen; by default
      "fs 0 0 1920 1080", full screen over 0, 0, 1920 x 1080;
    - lastKnownMonitorsDisplayAreas (OwnedVector(PixelRectangle)): the user areas of the displays
      when it was saved, in the desktop's order;
    - mainViewState (State): the saved state of the main window's content.
*/
class MainWindowState : public zek::Object
{
public:
    /** The window state a new object holds. */
    static constexpr const char* defaultWindowState = "fs 0 0 1920 1080";

    MainWindowState();
    ~MainWindowState() override;

    zek::StringObject windowState;
    zek::OwnedVector<zek::PixelRectangle> lastKnownMonitorsDisplayAreas;
    zek::StateObject mainViewState;
};

/** The meta-class "MainWindowState": base "Object". */
class MainWindowStateClass : public zek::CppClassOf<MainWindowState, MainWindowStateClass>
{
public:
    MainWindowStateClass();
};

} // namespace flox
