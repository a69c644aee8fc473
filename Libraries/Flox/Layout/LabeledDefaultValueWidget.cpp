#include "Flox/Layout/LabeledDefaultValueWidget.h"

#include "Flox/Core/ObjectValueWidget.h"

namespace flox
{

LabeledDefaultValueWidget::LabeledDefaultValueWidget()
    : LabelLayout (nullptr, {}, LabelPosition::left)
{
}

LabeledDefaultValueWidget::LabeledDefaultValueWidget (zek::Object* target, const juce::String& initialLabelText,
                                                      int initialLabelWidth)
    : LabelLayout (nullptr, initialLabelText, LabelPosition::left)
{
    labelWidth.setValue (initialLabelWidth, zek::Notify::no);

    if (target != nullptr)
        if (auto* widget = createDefaultValueWidget (target, nullptr))
            content.set (widget, false);
}

LabeledDefaultValueWidget::~LabeledDefaultValueWidget() = default;

void LabeledDefaultValueWidget::initializeContent()
{
    if (caption.getValue().isEmpty())
        if (auto* valueWidget = dynamic_cast<ObjectValueWidget*> (content.get()))
            if (valueWidget->getTarget() != nullptr)
                caption.setValue (valueWidget->getTargetName (false), zek::Notify::no);

    LabelLayout::initializeContent();
}

LabeledDefaultValueWidgetClass::LabeledDefaultValueWidgetClass()
    : CppClassOf ({ "LabelLayout", false })
{
}

} // namespace flox
