#include "Flox/ValueWidget/ConfigurableStringDefaultWidget.h"

namespace flox
{

ConfigurableStringDefaultWidget::ConfigurableStringDefaultWidget()
{
    paintRectangleWhenFocused.setValue (true, zek::Notify::no);
}

ConfigurableStringDefaultWidget::ConfigurableStringDefaultWidget (zek::ConfigurableString* target)
    : ConfigurableStringDefaultWidget()
{
    if (target != nullptr)
        setTarget (target, true);
}

zek::ConfigurableString* ConfigurableStringDefaultWidget::getChoiceTarget()
{
    return hasTarget() ? getTypedTarget() : nullptr;
}

bool ConfigurableStringDefaultWidget::isTextEditable()
{
    auto* target = getChoiceTarget();

    if (target == nullptr || target->getClass() == nullptr)
        return true;

    return target->getClass()->getBooleanAttribute (target->getDeclaration(), "editableText", true);
}

void ConfigurableStringDefaultWidget::applyDeclaration (TreeStructuredComboBox& box)
{
    auto* target = getChoiceTarget();
    box.setEditableText (isTextEditable());

    juce::String whenEmpty;

    if (target != nullptr && target->getClass() != nullptr)
        whenEmpty = target->getClass()->getStringAttribute (target->getDeclaration(), "textWhenEmpty", {});

    box.setTextWhenNothingSelected (whenEmpty);
}

//==============================================================================
TreeStructuredComboBox* ConfigurableStringDefaultWidget::createComponent()
{
    auto* box = TreeStructuredComboBoxBasedValueWidget::createComponent();
    applyDeclaration (*box);
    return box;
}

juce::String ConfigurableStringDefaultWidget::getItemAnnotation (const juce::String& itemText)
{
    if (auto* target = getChoiceTarget())
        return target->getChoiceDescription (itemText);

    return {};
}

void ConfigurableStringDefaultWidget::refreshItems()
{
    auto* box = getContentComponent();
    auto* target = getChoiceTarget();

    if (box == nullptr || target == nullptr)
        return;

    // The box's notifications while it is refilled and shown again are not the user's picks.
    const juce::ScopedValueSetter<bool> inRefresh (refreshing, true);
    const auto current = target->getValue();
    juce::StringArray choices;
    target->getChoices (choices);

    // The items hold names, the choices are compared with them: a value whose names differ from its
    // choices refills at every refresh.
    if (! itemsMatch (choices, *box))
    {
        box->clear (juce::sendNotificationSync);

        for (int i = 0; i < choices.size(); ++i)
            if (choices[i].isNotEmpty())
                box->addItem (target->getChoiceName (choices[i]), i + 1, getItemAnnotation (choices[i]), {});
    }

    const auto shown = target->getChoiceName (current);

    if (box->getText() != shown)
        box->setText (shown, juce::sendNotificationSync);
}

void ConfigurableStringDefaultWidget::targetChanged()
{
    if (auto* box = getContentComponent())
        applyDeclaration (*box);

    refreshItems();
}

void ConfigurableStringDefaultWidget::comboBoxChanged (juce::ComboBox* comboBox)
{
    auto* box = getContentComponent();

    if (refreshing || ! isInitialized() || box == nullptr || comboBox != box)
        return;

    auto* target = getChoiceTarget();

    if (target == nullptr)
        return;

    // The assignment may rebuild the widgets around this one.
    const auto keepWidget = zek::retainOwnerReference (this);
    juce::StringArray choices;
    target->getChoices (choices);

    // Items carry their choice's position + 1 as id (empty choices are skipped, so the item's index
    // is not the choice's): a picked item stores its raw choice, a typed text itself.
    const int choiceIndex = box->getSelectedId() - 1;
    const auto text = juce::isPositiveAndBelow (choiceIndex, choices.size()) ? choices[choiceIndex] : box->getText();

    if (text != target->getValue())
    {
        if (auto* value = dynamic_cast<zek::ConfigurableString*> (target->clone (nullptr)))
        {
            value->addReference();
            value->setValue (text, zek::Notify::no);
            assignToTarget (*value, getSetDescription (box->getText()), nullptr);
            value->releaseReference (true);
        }
    }

    defaultSizeChanged();
}

void ConfigurableStringDefaultWidget::computeDefaultSize (int& width, int& height)
{
    const auto font = getComboFont();
    height = (int) font.getHeight();
    width = 100;

    auto* target = getChoiceTarget();

    if (target == nullptr)
        return;

    juce::StringArray choices;
    target->getChoices (choices);

    if (choices.isEmpty())
        return;

    // Every shown text is measured: the one with the most characters need not be the widest, and
    // a narrower box would cut the widest.
    int widest = 0;

    for (auto& choice : choices)
        widest = juce::jmax (widest, font.getStringWidth (target->getChoiceName (choice)));

    width = widest + 4 * height;
}

ConfigurableStringDefaultWidgetClass::ConfigurableStringDefaultWidgetClass()
    : CppClassOf ({ "ValueWidget(ConfigurableString)", false, {},
                    { ZEK_VARIABLE (ConfigurableStringDefaultWidget, prefixSeparators, "String", false, { { "default", "\"/\"" } }),
                      ZEK_VARIABLE (ConfigurableStringDefaultWidget, italic, "Boolean", false, { { "default", "false" } }) } })
{
}

//==============================================================================
bool FontChoiceDefaultWidget::hasTarget()
{
    return dynamic_cast<FontChoice*> (getTypedTarget()) != nullptr;
}

} // namespace flox
