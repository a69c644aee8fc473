/*
 * Shows a panel's body only while it is expanded, and takes the panel's default size from the
 * header alone.
 */
#include "Flox/Layout/ExpandableLayout.h"

namespace flox
{

ExpandableLayout::ExpandableLayout() = default;

void ExpandableLayout::showExpandableWidget (Widget& widget, bool expanded)
{
    widget.setVisible (expanded);
}

void ExpandableLayout::computeExpandableWidgetSize (Widget& widget, bool expanded, int availableWidth, int availableHeight,
                                                    int& width, int& height)
{
    widget.layoutOptions.getSizeInArea (availableWidth, availableHeight, width, height);

    // Only the height is dropped; the width stays as getSizeInArea() gave it.
    if (! expanded)
        height = 0;
}

void ExpandableLayout::computeDefaultSize (int& width, int& height)
{
    computeHeaderSize (width, height);
}

} // namespace flox
