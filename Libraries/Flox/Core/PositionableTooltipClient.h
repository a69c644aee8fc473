#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

//==============================================================================
/**
    A tooltip client that places its tip itself: the library's tool-tip window offers it the screen
    position where the tip would appear (the mouse position moved 14 pixels right and 6 down), and
    it may move it, to centre the tip under a button for instance.

    Message thread only.
*/
class PositionableTooltipClient : public juce::TooltipClient
{
public:
    ~PositionableTooltipClient() override = default;

    /** May change position (screen coordinates) before the tip is shown there; keeps it here. */
    virtual void adjustTooltipPosition (juce::Point<int>& /*position*/) {}
};

} // namespace flox
