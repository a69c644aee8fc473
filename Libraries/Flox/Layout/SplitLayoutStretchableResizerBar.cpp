#include "Flox/Layout/SplitLayoutStretchableResizerBar.h"

#include "Flox/Layout/ExpandMode.h"
#include "Flox/Layout/SplitLayout.h"

namespace flox
{

SplitLayoutStretchableResizerBar::SplitLayoutStretchableResizerBar (SplitLayout& ownerToUse,
                                                                    juce::StretchableLayoutManager& managerToUse,
                                                                    int itemIndexInLayout, bool isVertical,
                                                                    int clickModeToUse)
    : juce::StretchableLayoutResizerBar (&managerToUse, itemIndexInLayout, isVertical),
      owner (ownerToUse),
      layoutManager (managerToUse),
      itemIndex (itemIndexInLayout),
      vertical (isVertical),
      clickMode (clickModeToUse),
      lastExpandedPosition (managerToUse.getItemCurrentPosition (itemIndexInLayout))
{
}

int SplitLayoutStretchableResizerBar::getTotalSize() const
{
    // A vertical bar splits the width.
    return vertical ? owner.getWidth() : owner.getHeight();
}

int SplitLayoutStretchableResizerBar::getMinimumPixels (int item) const
{
    double minimum = 0.0, maximum = 0.0, preferred = 0.0;

    if (! layoutManager.getItemLayout (item, minimum, maximum, preferred))
        return 0;

    return minimum >= 0.0 ? juce::roundToInt (minimum) : juce::roundToInt (-minimum * getTotalSize());
}

int SplitLayoutStretchableResizerBar::getCollapsedPosition() const
{
    if (clickMode == ExpandMode::first)
    {
        int position = 0;

        for (int item = 0; item < itemIndex; ++item)
            position += getMinimumPixels (item);

        return position;
    }

    if (clickMode == ExpandMode::second)
        return getTotalSize() - getMinimumPixels (itemIndex) - getMinimumPixels (itemIndex + 1);

    return 0;
}

void SplitLayoutStretchableResizerBar::moveTo (int position)
{
    // The layout manager grows an item towards its preferred share only: a side whose share rounds
    // to no pixel would stay at its minimum for ever. Such a side is given a share for the move; the
    // move itself then sets every share from the new sizes.
    for (const int item : { itemIndex - 1, itemIndex + 1 })
    {
        double minimum = 0.0, maximum = 0.0, preferred = 0.0;

        if (layoutManager.getItemLayout (item, minimum, maximum, preferred)
             && juce::roundToInt (preferred < 0.0 ? -preferred * getTotalSize() : preferred) == 0)
            layoutManager.setItemLayout (item, minimum, maximum, -0.5);
    }

    layoutManager.setItemPosition (itemIndex, position);
    owner.resizeBarMoved();
}

void SplitLayoutStretchableResizerBar::toggleCollapsed()
{
    if (clickMode == ExpandMode::none)
        return;

    const int current = layoutManager.getItemCurrentPosition (itemIndex);
    const int collapsed = getCollapsedPosition();
    const int total = getTotalSize();

    if (current == collapsed)
    {
        // Back where it was, or to the middle when it never was anywhere else (a bar made while
        // collapsed remembers the collapsed place itself: that is no place to go back to).
        if (lastExpandedPosition != 0 && lastExpandedPosition != total && lastExpandedPosition != current)
            moveTo (lastExpandedPosition);
        else
            moveTo (total / 2);

        return;
    }

    lastExpandedPosition = current;

    if (collapsed != 0 && collapsed != total)
        moveTo (collapsed);
}

void SplitLayoutStretchableResizerBar::mouseEnter (const juce::MouseEvent& e)
{
    juce::StretchableLayoutResizerBar::mouseEnter (e);

    if (clickMode != ExpandMode::none)
        owner.repaint();
}

void SplitLayoutStretchableResizerBar::mouseExit (const juce::MouseEvent& e)
{
    juce::StretchableLayoutResizerBar::mouseExit (e);

    if (clickMode != ExpandMode::none)
        owner.repaint();
}

void SplitLayoutStretchableResizerBar::mouseDown (const juce::MouseEvent&)
{
    mouseDownPosition = layoutManager.getItemCurrentPosition (itemIndex);
}

void SplitLayoutStretchableResizerBar::mouseDrag (const juce::MouseEvent& e)
{
    // The right button opens menus: its drags leave the bar where it is.
    if (e.mods.isRightButtonDown() && e.mouseWasDraggedSinceMouseDown())
        return;

    const int desired = mouseDownPosition + (vertical ? e.getDistanceFromDragStartX() : e.getDistanceFromDragStartY());

    if (desired != layoutManager.getItemCurrentPosition (itemIndex))
        moveTo (desired);
}

void SplitLayoutStretchableResizerBar::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || e.mouseWasDraggedSinceMouseDown())
        return;

    toggleCollapsed();
}

void SplitLayoutStretchableResizerBar::hasBeenMoved()
{
    owner.resizeBarMoved();
}

} // namespace flox
