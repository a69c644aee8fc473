#pragma once

#include "Flox/Window/Window.h"

namespace flox
{

//==============================================================================
/**
    A secondary window of the UI service: only a close button, opaque, a title bar of 20 pixels, no
    drop shadow, put on the desktop as soon as its JUCE window is made (it has no taskbar entry).

    Message thread only.
*/
class PopupWindow : public Window
{
public:
    /** The height of a popup window's title bar, in pixels. */
    static constexpr int titleBarHeight = 20;

    explicit PopupWindow (Widget* contentWidget = nullptr);
    ~PopupWindow() override;

    /** Close only. */
    int getRequiredButtons() override;
    void afterJuceObjectCreated() override;
};

/** The meta-class "PopupWindow": base "Window"; its class attribute "presets" offers a tabbed
    layout ("tabs") and a fixed layout ("window"). */
class PopupWindowClass : public zek::CppClassOf<PopupWindow, PopupWindowClass>
{
public:
    PopupWindowClass();
};

} // namespace flox
