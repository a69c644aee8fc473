#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pedid::native
{

//==============================================================================
/**
    What the X server's RandR extension tells of one screen at one moment: its outputs that show a
    picture (their place, mode and rotation) and its monitors (the areas the desktop treats as one
    display each, as XRRGetMonitors lists them).

    Plain values without X types, so that the rest of the module never sees X's headers. Any thread
    may read a snapshot: each read opens its own connection to the server and closes it before it
    returns.
*/
struct RandrScreen
{
    /** An output with a CRTC, a mode and a place on the screen. */
    struct Output
    {
        std::string name;                   ///< RandR's name of the output, e.g. "DP-1"
        int32_t x = 0, y = 0;
        uint64_t width = 0, height = 0;     ///< the mode's size as placed (rotated when the CRTC is)
        float refreshRate = 0.0f;           ///< in hertz, from the mode's timings
        int orientation = 0;                ///< the CRTC's rotation in degrees: 0, 90, 180 or 270
    };

    /** A monitor: a named area of the screen. */
    struct Monitor
    {
        std::string name;
        int32_t x = 0, y = 0;
        uint64_t width = 0, height = 0;
        bool primary = false;
    };

    bool connected = false;                 ///< the server could be reached
    int screenNumber = 0;                   ///< the display's default screen
    int depth = 0;                          ///< bits per pixel of the screen's root window
    std::vector<Output> outputs;            ///< in RandR's order of outputs
    std::vector<Monitor> monitors;          ///< in the order XRRGetMonitors gives them

    /** Reads the default screen of a display (an empty name: the one $DISPLAY names). Without a
        server the snapshot answers connected false; without RandR 1.5 it has no monitors, and without
        RandR 1.2 no outputs either. */
    static RandrScreen read (const std::string& displayName);
};

} // namespace pedid::native
