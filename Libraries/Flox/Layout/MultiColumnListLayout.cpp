/*
 * Places child widgets one after another along a column or row and wraps to the next one when the
 * layout's length runs out. Initialisation, a change of one of its own variables or a child's new
 * default size leads to layoutWidgets, which places all children again from their default sizes.
 * The default size of the layout itself is instead taken from the bounds the children have at that
 * moment.
 */
#include "Flox/Layout/MultiColumnListLayout.h"

#include <algorithm>
#include <limits>

namespace flox
{

MultiColumnListLayout::MultiColumnListLayout()
{
    orientation.setParent (this);
    margin.setParent (this);
    columnSize.setParent (this);
}

MultiColumnListLayout::~MultiColumnListLayout() = default;

// A negative margin counts as 0, and the cap of 1 << 20 (1048576) keeps later sums far from
// overflow.
int MultiColumnListLayout::getMarginPixels() const noexcept
{
    return std::clamp ((int) margin.getValue(), 0, 1 << 20);
}

int MultiColumnListLayout::getColumnSizePixels() const noexcept
{
    return std::clamp ((int) columnSize.getValue(), 0, 1 << 20);
}

void MultiColumnListLayout::layoutWidgets()
{
    const int m = getMarginPixels();
    const int columnPixels = getColumnSizePixels();
    const bool vert = isVertical();
    // Positions are summed in 64 bits and held to half the int range, so the casts back to int
    // below cannot overflow.
    const juce::int64 length = vert ? getHeight() : getWidth();
    const auto limit = (juce::int64) std::numeric_limits<int>::max() / 2;
    juce::int64 cross = m, along = m;
    bool first = true;

    for (auto* element : widgets.getElements())
    {
        auto* child = dynamic_cast<Widget*> (element);

        if (child == nullptr)
            continue;

        int w = 0, h = 0;
        child->layoutOptions.getDefaultSize (w, h);
        const juce::int64 g = vert ? h : w;

        // The trailing margin must fit too. With height 100, margin 2, columnSize 300 and three
        // children 40 high, along goes 2, 44, 86; the third needs 86 + 40 + 2 = 128, so it starts
        // at cross 302, along 2.
        if (! first && length < along + g + m)
        {
            cross = std::min (cross + columnPixels, limit);
            along = m;
        }

        first = false;
        const int c = (int) cross, a = (int) std::min (along, limit);

        if (vert)
            child->setBounds (c, a, columnPixels - m, (int) g);
        else
            child->setBounds (a, c, (int) g, columnPixels - m);

        along = std::min (along + g + m, limit);
    }
}

void MultiColumnListLayout::computeDefaultSize (int& width, int& height)
{
    const int m = getMarginPixels();
    const bool vert = isVertical();
    juce::int64 total = m;

    for (auto* element : widgets.getElements())
        if (auto* child = dynamic_cast<Widget*> (element))
            total += (vert ? child->getBoundsHeight() : child->getBoundsWidth()) + m;

    // Half the total gives two columns of about equal length: ten children 58 high with margin 2
    // make 2 + 10 * 60 = 602, hence 301.
    const int along = (int) std::clamp<juce::int64> (total / 2, 200, std::numeric_limits<int>::max() / 2);
    const int across = 2 * getColumnSizePixels();
    width = vert ? across : along;
    height = vert ? along : across;
}

void MultiColumnListLayout::childDefaultSizeChangedCallback (Widget&)
{
    if (isInitialized())
        layoutWidgets();
}

void MultiColumnListLayout::initializeContent()
{
    attachChildWidgets();

    if (getWidth() != 0 && getHeight() != 0)
        layoutWidgets();
}

void MultiColumnListLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &orientation)
    {
        // Width and height swap roles with the orientation, so the default size changes as well as
        // the placement.
        defaultSizeChanged();

        if (isInitialized())
            layoutWidgets();
    }
    else if (&variable == &margin || &variable == &columnSize)
    {
        if (isInitialized())
            layoutWidgets();
    }
    else
    {
        VectorLayout::variableChanged (variable, changedObject);
    }
}

MultiColumnListLayoutClass::MultiColumnListLayoutClass()
    : CppClassOf ({ "VectorLayout", false, {},
                    { ZEK_VARIABLE (MultiColumnListLayout, orientation, "Orientation", false, { { "default", "\"vertical\"" } }),
                      ZEK_VARIABLE (MultiColumnListLayout, margin, "PositiveInteger", false, { { "default", "2" } }),
                      ZEK_VARIABLE (MultiColumnListLayout, columnSize, "PositiveInteger", false, { { "default", "300" } }) } })
{
}

} // namespace flox
