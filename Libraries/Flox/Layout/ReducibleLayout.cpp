/*
 * Sizes the body of a collapsible panel from two pixel variables, one for each state, instead of
 * hiding it when collapsed. The same two values feed both the body's size inside the panel and the
 * panel's own default size, so the two computations must stay in step. Everything else is left to
 * CollapsibleLayout.
 */
#include "Flox/Layout/ReducibleLayout.h"

#include <algorithm>

namespace flox
{

namespace
{
    // Limits a size to 0 to 65536 pixels, so that adding header and margin stays within int.
    int reduciblePixelsOf (const zek::Integer& value)
    {
        return std::clamp ((int) value.getValue(), 0, 1 << 16);
    }
}

ReducibleLayout::ReducibleLayout()
    : expandedSize (600),
      reducedSize (40)
{
    expandedSize.setParent (this);
    reducedSize.setParent (this);
}

void ReducibleLayout::showExpandableWidget (Widget&, bool)
{
}

void ReducibleLayout::computeExpandableWidgetSize (Widget& widget, bool expanded, int availableWidth, int availableHeight,
                                                   int& width, int& height)
{
    const int expandedPixels = reduciblePixelsOf (expandedSize);
    // Only an expanded size of 0 lets the body choose its height, within the available one.
    // Otherwise the height is exactly the configured pixels, whatever the body answers; its width
    // is always its own answer.
    const bool ownHeight = expanded && expandedPixels == 0;
    const int offered = ! expanded ? reduciblePixelsOf (reducedSize) : (ownHeight ? availableHeight : expandedPixels);

    int bodyWidth = 0, bodyHeight = 0;
    widget.layoutOptions.getSizeInArea (availableWidth, offered, bodyWidth, bodyHeight);
    width = bodyWidth;
    height = ownHeight ? bodyHeight : offered;
}

void ReducibleLayout::computeDefaultSize (int& width, int& height)
{
    computeHeaderSize (width, height);

    // The body's height sits below the header and above the bottom margin, so that at its default
    // size the panel shows the whole body.
    const int bodyPixels = isExpanded() ? reduciblePixelsOf (expandedSize) : reduciblePixelsOf (reducedSize);

    // With 0 pixels the margin is left out too. For a header 24 high and a margin of 4, a body of
    // 40 gives 24 + 40 + 4 = 68.
    if (bodyPixels != 0)
        height += bodyPixels + getMarginPixels();
}

void ReducibleLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &expandedSize || &variable == &reducedSize)
    {
        defaultSizeChanged();

        if (isInitialized())
            resized();
    }

    // The base class is told of the two sizes as well, after the new layout is done.
    CollapsibleLayout::variableChanged (variable, changedObject);
}

ReducibleLayoutClass::ReducibleLayoutClass()
    : CppClassOf ({ "CollapsibleLayout", false, {},
                    { ZEK_VARIABLE (ReducibleLayout, expandedSize, "PositiveInteger", false, { { "default", "600" } }),
                      ZEK_VARIABLE (ReducibleLayout, reducedSize, "PositiveInteger", false, { { "default", "40" } }) } })
{
}

} // namespace flox
