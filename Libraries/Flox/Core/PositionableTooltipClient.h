#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

//==============================================================================
/**
    A tooltip client that may choose where its tip shows: before the tip window shows the tip of the
    component under the mouse, it lets such a component move the screen position it was going to use.
*/
class PositionableTooltipClient : public juce::TooltipClient
{
public:
    ~PositionableTooltipClient() override = default;

    /** Called with the screen position where the tip is about to show; may change it. Leaves it here. */
    virtual void adjustTooltipPosition (juce::Point<int>& /*screenPosition*/) {}
};

} // namespace flox
