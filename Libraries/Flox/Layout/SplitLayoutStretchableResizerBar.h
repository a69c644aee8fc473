#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

class SplitLayout;

//==============================================================================
/**
    The draggable bar of a split layout. It moves as JUCE's resizer bar does, except that a drag with
    the right button does not move it, and that a side left with no share of the space (a ratio of 0
    or 1) can still be dragged open. With a click mode (ExpandMode first or second), a double-click
    collapses that side to its minimum and the next one brings the bar back where it was (to the
    middle when it had no other place).

    Message thread only.
*/
class SplitLayoutStretchableResizerBar : public juce::StretchableLayoutResizerBar
{
public:
    /** The bar of item itemIndex of layoutManager in owner; vertical when the split is horizontal. */
    SplitLayoutStretchableResizerBar (SplitLayout& owner, juce::StretchableLayoutManager& layoutManager,
                                      int itemIndex, bool isVertical, int clickMode);

    /** The double-click action: collapse when expanded, else restore. */
    void toggleCollapsed();
    /** Where a double-click collapses the bar to, in pixels along the axis. */
    int getCollapsedPosition() const;
    /** The split's size along the axis. */
    int getTotalSize() const;
    int getClickMode() const noexcept                   { return clickMode; }
    bool isBarVertical() const noexcept                 { return vertical; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void hasBeenMoved() override;

private:
    SplitLayout& owner;
    juce::StretchableLayoutManager& layoutManager;
    const int itemIndex;
    const bool vertical;
    const int clickMode;
    int lastExpandedPosition;
    int mouseDownPosition = 0;

    /** An item's minimum size in pixels (a negative size is a proportion of the total). */
    int getMinimumPixels (int item) const;
    /** Moves the bar (as far as the limits let it) and tells the owner. */
    void moveTo (int position);
};

} // namespace flox
