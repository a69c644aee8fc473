#pragma once

#include "Flox/Core/VectorLayout.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Standard/StandardEnumerations.h"

#include <vector>

namespace flox
{

//==============================================================================
/**
    A vector layout that puts its widgets one after the other along its axis: from the top down
    (orientation vertical) or from left to right (horizontal), with margin pixels after every child
    that takes some length. Each child's cell spans the whole stack across the axis; the child's
    layout options place its component inside the cell.

    Along the axis each shown child gets its preferred length (its default size through its layout
    options, or its dependent size when its height follows its width, or the other way round). The
    children that stretch along the axis (stretchInParentVertical in a vertical stack,
    stretchInParentHorizontal in a horizontal one) share, in equal parts, their preferred lengths
    plus whatever length is left over or missing. Without stretching children the rest stays empty at
    the end, and a missing length makes the last children overflow. Hidden children take no space
    and keep their cells.

    As a drop target (editable) it drops between the children under the pointer and draws the place;
    as a list it answers the navigation keys (getIndexAfterKeyPress).

    Variables: orientation (Orientation), margin (PositiveInteger, declared default 2). Message thread
    only.
*/
class StackLayout : public VectorLayout,
                    private juce::ComponentListener
{
public:
    enum : int { vertical = zek::Orientation::vertical, horizontal = zek::Orientation::horizontal };

    explicit StackLayout (int orientation = vertical, int margin = 2);
    ~StackLayout() override;

    /** A new stack holding widgets in their order (added with notification). */
    static StackLayout* create (int orientation, int margin, const std::vector<Widget*>& widgets);

    bool isVertical() const noexcept    { return orientation.getValue() != horizontal; }
    /** The margin in pixels: negative ones give none, huge ones are held to a size a component can have. */
    int getMarginPixels() const noexcept;

    /** Whether child stretches along this stack's axis. */
    bool isChildStretching (const Widget& child) const;
    /** child's preferred width and height in this stack, whose size dependency is stackDependency. */
    void getPreferredChildSize (Widget& child, int stackDependency, int& width, int& height);
    /** Gives child the cell at position along the axis, length long, spanning the stack across it
        (both numbers truncated toward zero). */
    void placeChild (Widget& child, double position, double length);
    /** The child a drop at point (local pixels) goes after: the shown child whose cell holds the
        point when the point is past its middle (or it is the first of the list), else the element
        before it; null over a margin or empty space. */
    Widget* findDropChild (juce::Point<int> point) const;

    //==============================================================================
    void layoutWidgets() override;
    /** The children's preferred lengths along the axis with a margin after each non-empty one but
        the last of the list, by the largest preferred length across it. */
    void computeDefaultSize (int& width, int& height) override;
    /** heightDependsOnWidth in a vertical stack with a shown child whose height follows its width
        (widthDependsOnHeight in a horizontal one likewise); else none. */
    int getSizeDependency() override;
    /** The length along the axis for acrossLength across it. */
    int getDependentSize (int acrossLength) override;
    /** A shown child's default size is part of this one's: passed on upwards, then the children are
        placed again. Hidden children are not heard. */
    void childDefaultSizeChangedCallback (Widget& child) override;
    int getDropInsertionIndex (int x, int y) override;
    void paintDropIndicator (juce::Graphics& g, const SourceDetails& details) override;
    /** Home, End, the arrows of the stack's axis (wrapping round) and, in a vertical stack, Page Up
        and Page Down (three steps); other keys leave the index. */
    int getIndexAfterKeyPress (int currentIndex, const juce::KeyPress& key) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Follows the child components, so that their showing and hiding is heard. */
    void childrenChanged() override;

    zek::Orientation orientation;
    zek::PositiveInteger margin;

protected:
    /** While set, children shown or hidden do not make the stack place them again (a subclass that
        shows and hides children itself while placing them sets it). */
    bool ignoringChildVisibility = false;

private:
    int getMainLength (int width, int height) const noexcept    { return isVertical() ? height : width; }
    void componentVisibilityChanged (juce::Component& component) override;
    void stopListeningToChildren();

    /** The child components this stack listens to. */
    juce::Array<juce::Component::SafePointer<juce::Component>> listenedChildren;
};

/** The meta-class "StackLayout": base "VectorLayout"; its instances are vertical with margin 2. */
class StackLayoutClass : public zek::CppClassOf<StackLayout, StackLayoutClass>
{
public:
    StackLayoutClass();
};

} // namespace flox
