#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace graphics::test
{

/** What the X server says of a window, read on a connection of the test's own. */
struct X11WindowState
{
    bool exists = false;
    bool mapped = false;
    bool overrideRedirect = false;
    int x = 0, y = 0, width = 0, height = 0;
    juce::String title, className;
};

/** Opens, once per process, a connection that stays open: a server run for the tests (Xvfb without
    -noreset) resets whenever its last client leaves, and a window opening its connection at that
    moment has it refused. False without an X server. */
bool keepX11ServerUp();

X11WindowState readX11WindowState (juce::uint64 window);

/** The id of a window the test made and destroyed again: it names no window any more. 0 without an
    X server. */
juce::uint64 makeGoneX11Window();

/** Hears the top-level windows made on the default screen from its construction on, with the area
    each was made with (before any later move). */
class X11WindowCreationWatcher
{
public:
    X11WindowCreationWatcher();
    ~X11WindowCreationWatcher();

    struct Made { juce::uint64 window; int x, y, width, height; };
    /** The windows made since the last call. */
    std::vector<Made> takeMadeWindows();

private:
    void* display = nullptr;
};

/** Moves the mouse pointer to (x, y) on the default screen; false without an X server. */
bool warpTestPointer (int x, int y);
/** Where the mouse pointer is on the default screen. */
std::pair<int, int> queryTestPointer();

/** Sends window a screen-change notification, as the server does when the screen's configuration
    changes; false without an X server or its screen-configuration extension. */
bool sendScreenChangeTo (juce::uint64 window);

} // namespace graphics::test
