// X11's headers clash with JUCE's names (and define None, which GoogleTest uses): this file
// includes no JUCE header, and GoogleTest's before X11's.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace
{
    /** JUCE looks some window-manager atoms up without creating them and then uses them unchecked
        (when it shows a modal box, for example). A bare X server with no window manager has none
        of them, and the X error that follows ends the process. This environment creates them once
        for the launcher's test program; they stay on the server while its connection is open. */
    class LauncherWindowManagerAtoms : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            display = XOpenDisplay (nullptr);

            if (display == nullptr)
                return;

            const char* names[] = { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                                    "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                    "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS",
                                    "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO" };

            for (auto* name : names)
                XInternAtom (display, name, False);

            XSync (display, False);
        }

        void TearDown() override
        {
            if (display != nullptr)
                XCloseDisplay (display);

            display = nullptr;
        }

    private:
        Display* display = nullptr;
    };

    [[maybe_unused]] auto* const launcherWindowManagerAtoms = ::testing::AddGlobalTestEnvironment (new LauncherWindowManagerAtoms);
}
