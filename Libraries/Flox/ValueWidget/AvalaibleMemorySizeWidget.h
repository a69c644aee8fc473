#pragma once

#include "Flox/Core/WidgetBasedValueWidget.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Zek/Standard/BoundedMemorySize.h"

namespace flox
{

//==============================================================================
/**
    Shows how much of a bounded memory size is left: a label reading the free size (bound minus
    value) as a memory size writes it, followed by " bytes available" ("3.0 Kb bytes available").
    The label has no target of its own: the text is its caption, set whenever the target changes
    and when the content is shown. Without a target the caption is left as it is. Message thread
    only.
*/
class AvalaibleMemorySizeWidget : public WidgetBasedValueWidget<zek::BoundedMemorySize, LabelStringWidget>
{
public:
    AvalaibleMemorySizeWidget();

    /** The label's text for a target: the free size as text, then " bytes available". */
    static juce::String getAvailableText (const zek::BoundedMemorySize& target);

    void targetChanged() override;
};

/** The meta-class "AvalaibleMemorySizeWidget": base "ValueWidget(BoundedMemorySize)", concrete;
    widget, the label. */
class AvalaibleMemorySizeWidgetClass : public zek::CppClassOf<AvalaibleMemorySizeWidget, AvalaibleMemorySizeWidgetClass>
{
public:
    AvalaibleMemorySizeWidgetClass();
};

} // namespace flox
