/*
 * An empty widget that stretches both ways or keeps a fixed size, and does not take part in mouse
 * handling.
 */
#include "Flox/Utilities/SpacerWidget.h"

namespace flox
{

SpacerWidget::SpacerWidget()
{
    // The second false covers child components too, so clicks pass through the whole spacer.
    setInterceptsMouseClicks (false, false);
    layoutOptions.stretchInParentHorizontal.setValue (true, zek::Notify::no);
    layoutOptions.stretchInParentVertical.setValue (true, zek::Notify::no);
}

SpacerWidget::SpacerWidget (int width, int height)
{
    setInterceptsMouseClicks (false, false);
    layoutOptions.setFixedWidth (width);
    layoutOptions.setFixedHeight (height);
}

SpacerWidget::SpacerWidget (int size)
    : SpacerWidget (size, size)
{
}

void SpacerWidget::computeDefaultSize (int& width, int& height)
{
    width = 1;
    height = 1;
}

} // namespace flox
