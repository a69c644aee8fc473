#include "Flox/Layout/LabeledDefaultValueWidget.h"

#include "Flox/Core/ObjectValueWidget.h"

namespace flox
{

LabeledDefaultValueWidget::LabeledDefaultValueWidget()
    : LabelLayout (nullptr, {}, left)
{
}

LabeledDefaultValueWidget::LabeledDefaultValueWidget (zek::Object* target, const juce::String& initialLabelText,
                                                      int initialLabelWidth)
    : LabelLayout (nullptr, initialLabelText, left)
{
    labelWidth.setValue (initialLabelWidth, zek::Notify::no);

    if (target != nullptr)
        if (auto* widget = createDefaultValueWidget (target, nullptr))
            content.set (widget, false);
}

LabeledDefaultValueWidget::~LabeledDefaultValueWidget() = default;

juce::String LabeledDefaultValueWidget::getLabelTextToShow() const
{
    const auto text = LabelLayout::getLabelTextToShow();

    if (text.isNotEmpty())
        return text;

    if (auto* valueWidget = dynamic_cast<ObjectValueWidget*> (content.get()))
        if (valueWidget->getTarget() != nullptr)
            return valueWidget->getTargetName (false);

    return {};
}

LabeledDefaultValueWidgetClass::LabeledDefaultValueWidgetClass()
    : CppClassOf ({ "LabelLayout", false })
{
}

} // namespace flox
