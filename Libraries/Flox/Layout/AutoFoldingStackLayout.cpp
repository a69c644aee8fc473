/*
 * Hides the children of a stack that do not fit along its axis, then lets the stack place the
 * rest. Each layout pass decides the visibility of every child afresh, so children come back when
 * there is room again. A change to either of the two variables runs a new pass.
 */
#include "Flox/Layout/AutoFoldingStackLayout.h"

#include <algorithm>

namespace flox
{

AutoFoldingStackLayout::AutoFoldingStackLayout (int initialOrientation, int initialMargin)
    : StackLayout (initialOrientation, initialMargin)
{
    forceEvenWidgetSizeDistribution.setParent (this);
    fixedMinimumWidgetSize.setParent (this);
}

AutoFoldingStackLayout::~AutoFoldingStackLayout() = default;

void AutoFoldingStackLayout::foldChildren()
{
    // Showing and hiding children here must not start another placement from the stack's listener.
    const juce::ScopedValueSetter<bool> quiet (ignoringChildVisibility, true);

    const bool vertical = isVertical();
    // The sums are 64-bit, so that many children with a large fixed length cannot overflow an int.
    const juce::int64 available = vertical ? getHeight() : getWidth();
    const int fixedLength = std::max (0, (int) fixedMinimumWidgetSize.getValue());
    const int gap = getMarginPixels();
    juce::int64 sum = 0;

    for (int i = 0; i < getNumWidgets(); ++i)
    {
        auto* child = getWidget (i);

        if (child == nullptr)
            continue;

        // With a fixed length the child is neither shown for measuring nor asked for its size.
        juce::int64 length = fixedLength;

        if (length == 0)
        {
            // A hidden widget measures 0 x 0: it is shown to be measured.
            child->setVisible (true);
            int w = 0, h = 0;
            child->layoutOptions.getDefaultSize (w, h);
            length = vertical ? h : w;
        }

        // With a length of 70, a margin of 2 and children of 30 each, the tests are 30, 62 and 94
        // against 70, so the third is hidden. A first child longer than the stack stays, and the
        // others fold.
        child->setVisible (i == 0 || sum + length <= available);
        sum += length + gap;

        if (forceEvenWidgetSizeDistribution.getValue())
            (vertical ? child->layoutOptions.stretchInParentVertical
                      : child->layoutOptions.stretchInParentHorizontal).setValue (true, zek::Notify::yes);
    }
}

void AutoFoldingStackLayout::layoutWidgets()
{
    // Folding must come first, since the placement depends on which children are visible.
    foldChildren();
    StackLayout::layoutWidgets();
}

void AutoFoldingStackLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &forceEvenWidgetSizeDistribution || &variable == &fixedMinimumWidgetSize)
    {
        // The base does not hear of these two variables. Other changes are passed on to it.
        layoutWidgets();
        return;
    }

    StackLayout::variableChanged (variable, changedObject);
}

AutoFoldingStackLayoutClass::AutoFoldingStackLayoutClass()
    : CppClassOf ({ "StackLayout", false, { { "friendlyName", "\"Auto Folding Stack Layout\"" } },
                    { ZEK_VARIABLE (AutoFoldingStackLayout, forceEvenWidgetSizeDistribution, "Boolean", false),
                      ZEK_VARIABLE (AutoFoldingStackLayout, fixedMinimumWidgetSize, "PositiveInteger", false) } })
{
}

} // namespace flox
