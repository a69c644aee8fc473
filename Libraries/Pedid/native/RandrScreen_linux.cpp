// X11's headers clash with JUCE's names: this file includes no JUCE header (and is built on its own,
// outside the module's unity batches).
#include "Pedid/native/RandrScreen.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace pedid::native
{

namespace
{

// Divides the pixel clock by the pixels of a whole frame, blanking included: 148500000 / (2200 *
// 1125) gives 60 Hz.
float randrModeRefreshRate (const XRRModeInfo& mode)
{
    double lines = mode.vTotal;

    if ((mode.modeFlags & RR_DoubleScan) != 0)
        lines *= 2.0;

    // An interlaced mode sends half the lines in each field, so the result is the field rate:
    // 74250000 / (2200 * 562.5) gives 60.
    if ((mode.modeFlags & RR_Interlace) != 0)
        lines /= 2.0;

    // Timings without a total would divide by zero; 0 then means that the rate is unknown.
    if (mode.hTotal == 0 || lines <= 0.0)
        return 0.0f;

    return (float) ((double) mode.dotClock / ((double) mode.hTotal * lines));
}

int randrRotationDegrees (Rotation rotation)
{
    // The mask drops the reflection bits that share this value; with them, a mirrored 90 degree
    // rotation would miss its case and read as 0.
    switch (rotation & (RR_Rotate_0 | RR_Rotate_90 | RR_Rotate_180 | RR_Rotate_270))
    {
        case RR_Rotate_90:  return 90;
        case RR_Rotate_180: return 180;
        case RR_Rotate_270: return 270;
        default:            return 0;
    }
}

std::string randrAtomName (Display* display, Atom atom)
{
    std::string name;

    // None names no atom: asking the server for it raises an X error, and Xlib's default handler
    // ends the process on one.
    if (atom == None)
        return name;

    if (char* text = XGetAtomName (display, atom))
    {
        // The text belongs to Xlib's allocator, so it is copied first and then released with
        // XFree.
        name = text;
        XFree (text);
    }

    return name;
}

void readRandrOutputs (Display* display, Window root, RandrScreen& screen)
{
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent (display, root);

    if (resources == nullptr)
        return;

    for (int i = 0; i < resources->noutput; ++i)
    {
        XRROutputInfo* info = XRRGetOutputInfo (display, resources, resources->outputs[i]);

        if (info == nullptr)
            continue;

        // An output without a CRTC shows no picture and gets no entry.
        if (info->crtc != None)
        {
            if (XRRCrtcInfo* crtc = XRRGetCrtcInfo (display, resources, info->crtc))
            {
                if (crtc->mode != None)
                {
                    RandrScreen::Output output;
                    output.name.assign (info->name, (size_t) info->nameLen);
                    output.x = crtc->x;
                    output.y = crtc->y;
                    output.width = crtc->width;
                    output.height = crtc->height;
                    output.orientation = randrRotationDegrees (crtc->rotation);

                    // The CRTC gives its mode by id only; the timings are in the screen's
                    // resources. Without a match the rate stays 0.
                    for (int m = 0; m < resources->nmode; ++m)
                        if (resources->modes[m].id == crtc->mode)
                            output.refreshRate = randrModeRefreshRate (resources->modes[m]);

                    screen.outputs.push_back (std::move (output));
                }

                XRRFreeCrtcInfo (crtc);
            }
        }

        XRRFreeOutputInfo (info);
    }

    XRRFreeScreenResources (resources);
}

void readRandrMonitors (Display* display, Window root, RandrScreen& screen)
{
    int count = 0;
    // True asks for the active monitors only.
    XRRMonitorInfo* monitors = XRRGetMonitors (display, root, True, &count);

    if (monitors == nullptr)
        return;

    for (int i = 0; i < count; ++i)
    {
        RandrScreen::Monitor monitor;
        monitor.name = randrAtomName (display, monitors[i].name);
        monitor.x = monitors[i].x;
        monitor.y = monitors[i].y;
        // A negative size would turn into a huge number when cast to unsigned, so it becomes 0.
        monitor.width = (uint64_t) (monitors[i].width > 0 ? monitors[i].width : 0);
        monitor.height = (uint64_t) (monitors[i].height > 0 ? monitors[i].height : 0);
        monitor.primary = monitors[i].primary != 0;
        screen.monitors.push_back (std::move (monitor));
    }

    XRRFreeMonitors (monitors);
}

} // namespace

RandrScreen RandrScreen::read (const std::string& displayName)
{
    RandrScreen screen;
    Display* display = XOpenDisplay (displayName.empty() ? nullptr : displayName.c_str());

    if (display == nullptr)
        return screen;

    screen.connected = true;
    screen.screenNumber = DefaultScreen (display);
    screen.depth = DefaultDepth (display, screen.screenNumber);
    const Window root = RootWindow (display, screen.screenNumber);

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    if (XRRQueryExtension (display, &eventBase, &errorBase) && XRRQueryVersion (display, &major, &minor))
    {
        // Each request needs the version that introduced it: a 1.4 server gives outputs but no
        // monitors, while a major version of 2 passes both tests whatever its minor number.
        if (major > 1 || (major == 1 && minor >= 2))
            readRandrOutputs (display, root, screen);

        if (major > 1 || (major == 1 && minor >= 5))
            readRandrMonitors (display, root, screen);
    }

    // The helpers copied everything into plain values, so nothing in the snapshot refers to the
    // connection closed here.
    XCloseDisplay (display);
    return screen;
}

} // namespace pedid::native
