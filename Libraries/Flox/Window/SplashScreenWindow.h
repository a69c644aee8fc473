#pragma once

#include "Flox/Window/Window.h"

namespace flox
{

//==============================================================================
/** A window shown while a program starts: no title-bar buttons, not resizable. Message thread only. */
class SplashScreenWindow : public Window
{
public:
    explicit SplashScreenWindow (Widget* contentWidget = nullptr);
    ~SplashScreenWindow() override;

    /** None. */
    int getRequiredButtons() override       { return 0; }
    /** false. */
    bool isResizable() override             { return false; }
};

/** The meta-class "SplashScreenWindow": base "Window". */
class SplashScreenWindowClass : public zek::CppClassOf<SplashScreenWindow, SplashScreenWindowClass>
{
public:
    SplashScreenWindowClass();
};

} // namespace flox
