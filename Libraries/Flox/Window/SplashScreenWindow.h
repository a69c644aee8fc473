#pragma once

#include "Flox/Window/Window.h"

namespace flox
{

//==============================================================================
/**
    A window shown while a program starts: semi-transparent (its native window has no title bar,
    buttons or shadow), no title-bar buttons, not resizable. Once its JUCE window is made it is
    centred on the main display at its content's default size, stays on top of other windows, lets
    the desktop show through where its content does not paint, and is brought to the front without
    taking the keyboard focus (the user goes on typing where they were). Message thread only.
*/
class SplashScreenWindow : public Window
{
public:
    explicit SplashScreenWindow (Widget* contentWidget = nullptr);
    ~SplashScreenWindow() override;

    /** None. */
    int getRequiredButtons() override       { return 0; }
    /** false. */
    bool isResizable() override             { return false; }
    void afterJuceObjectCreated() override;
};

/** The meta-class "SplashScreenWindow": base "Window". */
class SplashScreenWindowClass : public zek::CppClassOf<SplashScreenWindow, SplashScreenWindowClass>
{
public:
    SplashScreenWindowClass();
};

} // namespace flox
