#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Core/WidgetBasedWidgetWithBaseClass.h"

namespace flox
{

//==============================================================================
/**
    A value widget of Target values whose content is one flox widget of class Content (see
    WidgetBasedWidgetWithBaseClass): the concrete class fills the content from the target in
    targetChanged(), which runs once more as soon as the content is shown, after it was added.

    Message thread only.
*/
template <class Target, class Content>
class WidgetBasedValueWidget : public WidgetBasedWidgetWithBaseClass<ValueWidget<Target>, Content>
{
public:
    using WidgetBasedWidgetWithBaseClass<ValueWidget<Target>, Content>::WidgetBasedWidgetWithBaseClass;

    /** The target observed, the content added and initialized, then targetChanged(). */
    void initializeContent() override
    {
        WidgetBasedWidgetWithBaseClass<ValueWidget<Target>, Content>::initializeContent();
        this->targetChanged();
    }
};

} // namespace flox
