#include "Flox/Core/CompositeWidget.h"

namespace flox
{

CompositeWidget::CompositeWidget() = default;

CompositeWidget::~CompositeWidget() = default;

CompositeWidgetClass::CompositeWidgetClass()
    : CppClassOf ({ "LegacyWidget", true })
{
}

} // namespace flox
