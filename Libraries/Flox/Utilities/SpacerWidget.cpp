#include "Flox/Utilities/SpacerWidget.h"

namespace flox
{

SpacerWidget::SpacerWidget()
{
    layoutOptions.stretchInParentHorizontal.setValue (true, zek::Notify::no);
    layoutOptions.stretchInParentVertical.setValue (true, zek::Notify::no);
}

void SpacerWidget::computeDefaultSize (int& width, int& height)
{
    width = 0;
    height = 0;
}

} // namespace flox
