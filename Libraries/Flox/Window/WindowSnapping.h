#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace flox
{

//==============================================================================
/** Where a dragged window lands: its edges snap to nearby edges of the displays and of the other
    windows.

    Each axis is snapped on its own. Of all candidate edges, the nearest to one of the window's
    edges is chosen; the window's left edge is tested against a rectangle's left then right edge,
    then the window's right edge against its right then left edge, over the display areas first
    and then the other windows, and of equally near edges the one tested first wins. When that edge
    is within snapDistance pixels, the window moves so that its nearer edge lies on it (its right
    edge when both are as near); otherwise the proposed position stays. Vertically likewise with
    top and bottom edges.

    A pure function of rectangles in screen coordinates: the window class feeds it the user areas
    of the displays in the desktop's order and the bounds of the other live windows.
*/
struct WindowSnapping
{
    /** The farthest an edge snaps, in pixels. */
    static constexpr int snapDistance = 5;

    /** The bounds a window of the proposed bounds takes: the same size, at a snapped position. */
    static juce::Rectangle<int> snap (juce::Rectangle<int> proposed,
                                      const std::vector<juce::Rectangle<int>>& displayAreas,
                                      const std::vector<juce::Rectangle<int>>& otherWindows);
};

} // namespace flox
