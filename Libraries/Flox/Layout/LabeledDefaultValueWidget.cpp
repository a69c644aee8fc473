#include "Flox/Layout/LabeledDefaultValueWidget.h"

#include "Flox/Core/ObjectValueWidget.h"

namespace flox
{

LabeledDefaultValueWidget::LabeledDefaultValueWidget()
{
    labelPosition.setValue (left, zek::Notify::no);
}

LabeledDefaultValueWidget::LabeledDefaultValueWidget (zek::Object* target, const juce::String& text, int width)
    : LabelLayout (nullptr, text, left)
{
    labelWidth.setValue (width, zek::Notify::no);

    if (target != nullptr)
        content.set (createDefaultValueWidget (target, nullptr), false);
}

LabeledDefaultValueWidget::~LabeledDefaultValueWidget() = default;

} // namespace flox
