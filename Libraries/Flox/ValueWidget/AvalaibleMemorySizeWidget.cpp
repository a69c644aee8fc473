/*
 * Turns a bounded memory size into a caption telling how much is free, and writes it into the
 * label each time the target changes.
 */
#include "Flox/ValueWidget/AvalaibleMemorySizeWidget.h"

namespace flox
{

AvalaibleMemorySizeWidget::AvalaibleMemorySizeWidget() = default;

juce::String AvalaibleMemorySizeWidget::getAvailableText (const zek::BoundedMemorySize& target)
{
    const auto bound = target.getBound();
    const auto used = target.getValue();
    // A value at or above the bound counts as nothing free, so the difference is never taken below
    // zero.
    const zek::MemorySize available (bound > used ? bound - used : 0);
    return available.toString() + " bytes available";
}

void AvalaibleMemorySizeWidget::targetChanged()
{
    if (auto* target = getTypedTarget())
        widget.caption.setValue (getAvailableText (*target));
}

AvalaibleMemorySizeWidgetClass::AvalaibleMemorySizeWidgetClass()
    : CppClassOf ({ "ValueWidget(BoundedMemorySize)", false, {},
                    { ZEK_VARIABLE (AvalaibleMemorySizeWidget, widget, "LabelStringWidget", false) } })
{
}

} // namespace flox
