#pragma once

// The colours the X server shows on its screen: what an operator would see of the engine's window.

#include <string>
#include <vector>

namespace launcher::test
{

/** A point of the screen and the colour shown there (each channel 0 to 255; -1 before reading). */
struct ScreenPixel
{
    int x = 0, y = 0;
    int red = -1, green = -1, blue = -1;
};

/** Reads the colour at each point from the root window of the display that DISPLAY names, as a
    grab of the whole screen shows it (the windows on it included). False, with error set, when the
    display cannot be opened, a point lies off the screen or the server does not answer. */
bool readScreenPixels (std::vector<ScreenPixel>& points, std::string& error);

} // namespace launcher::test
