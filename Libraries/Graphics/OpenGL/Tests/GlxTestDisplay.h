#pragma once

namespace graphics::test
{

/** For tests: a connection of its own to the X server of DISPLAY (null when there is none), kept
    apart from JUCE's, and its default screen. */
void* openGlxTestDisplay();
int getGlxTestDisplayScreen (void* display);
void closeGlxTestDisplay (void* display);

} // namespace graphics::test
