#include "ScreenPixels.h"

// X11's headers clash with JUCE's names: this file includes no JUCE header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace launcher::test
{
namespace
{
    /** The 8-bit value of a channel of pixel under mask (a run of bits, as TrueColor visuals have). */
    int readChannel (unsigned long pixel, unsigned long mask)
    {
        if (mask == 0)
            return -1;

        int shift = 0;

        while (((mask >> shift) & 1) == 0)
            ++shift;

        const auto maximum = mask >> shift;
        return (int) ((((pixel & mask) >> shift) * 255 + maximum / 2) / maximum);
    }
}

bool readScreenPixels (std::vector<ScreenPixel>& points, std::string& error)
{
    const std::unique_ptr<Display, int (*) (Display*)> display (XOpenDisplay (nullptr), XCloseDisplay);

    if (display == nullptr)
    {
        error = "no X display (DISPLAY is not set, or its server does not answer)";
        return false;
    }

    const auto root = DefaultRootWindow (display.get());
    XWindowAttributes attributes {};

    if (XGetWindowAttributes (display.get(), root, &attributes) == 0)
    {
        error = "the root window's size cannot be read";
        return false;
    }

    for (auto& point : points)
    {
        if (point.x < 0 || point.y < 0 || point.x >= attributes.width || point.y >= attributes.height)
        {
            error = "(" + std::to_string (point.x) + ", " + std::to_string (point.y) + ") lies off the screen of "
                  + std::to_string (attributes.width) + " x " + std::to_string (attributes.height);
            return false;
        }

        // The root window's contents include its children's: the screen as it shows.
        auto* image = XGetImage (display.get(), root, point.x, point.y, 1, 1, AllPlanes, ZPixmap);

        if (image == nullptr)
        {
            error = "the X server gave no image of the root window";
            return false;
        }

        const auto pixel = XGetPixel (image, 0, 0);
        point.red = readChannel (pixel, image->red_mask);
        point.green = readChannel (pixel, image->green_mask);
        point.blue = readChannel (pixel, image->blue_mask);
        XDestroyImage (image);

        if (point.red < 0 || point.green < 0 || point.blue < 0)
        {
            error = "the screen's visual is not a true-colour one";
            return false;
        }
    }

    return true;
}

} // namespace launcher::test
