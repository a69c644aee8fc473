#pragma once

#include "Flox/Window/Window.h"

namespace flox
{

//==============================================================================
/**
    The UI service's main window: made without content (the program gives it its content), shown on
    the taskbar, with all three title-bar buttons. Its JUCE window takes no keyboard focus. When it is
    activated (or shown) it brings the other live windows to front, without taking the focus from
    them; while a modal component runs, that waits until the modal state ends.

    Message thread only.
*/
class MainWindow : public Window
{
public:
    MainWindow();
    ~MainWindow() override;

    /** Minimise, maximise and close. */
    int getRequiredButtons() override;
    /** true: brings the other windows to front (at once, or when the top modal component is done);
        false: nothing. */
    void activated (bool isActive) override;

    void afterJuceObjectCreated() override;
    /** Also activates the window when its visibility changes to shown. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** Brings every live window but this one to front, without the keyboard focus. */
    void bringOtherWindowsToFront();
};

/** The meta-class "MainWindow": base "Window". */
class MainWindowClass : public zek::CppClassOf<MainWindow, MainWindowClass>
{
public:
    MainWindowClass();
};

} // namespace flox
