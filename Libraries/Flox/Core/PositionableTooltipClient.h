#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

//==============================================================================
/**
    A tooltip client that may choose where its tip shows: before the tip window shows the tip of the
    component under the mouse, it lets such a component move the screen position it was going to use
    (the tip's top-left corner).
*/
class PositionableTooltipClient : public juce::TooltipClient
{
public:
    ~PositionableTooltipClient() override = default;

    /** Called with the screen position where the tip is about to show; may change it. Leaves it here. */
    virtual void adjustTooltipPosition (juce::Point<int>& /*screenPosition*/) {}

    /** The height of the font that tips are written in (bold, as the tip window draws them). */
    static constexpr float tipFontHeight = 13.0f;
    /** The widest a tip is placed for, in pixels. */
    static constexpr int maximumTipWidth = 400;

    /** The width a tip of text takes: its width in the tips' font plus 14 pixels of frame, at most
        maximumTipWidth. */
    static int getTipWidth (const juce::String& text)
    {
        const auto textWidth = juce::Font (tipFontHeight, juce::Font::bold).getStringWidthFloat (text);
        return juce::jmin ((int) (textWidth + 14.0f), maximumTipWidth);
    }
};

} // namespace flox
