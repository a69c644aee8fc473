/*
 * Turns the elements of an enumeration into a row of toggle buttons, where a button's position in
 * the vector is the value it stands for. initializeContent builds the row from the target's class,
 * resized places it, targetChanged toggles it and buttonClicked writes a position back to the
 * target. The vector holds plain pointers to child components, so it has to be filled and emptied
 * together with the children.
 */
#include "Flox/ValueWidget/ButtonsRowEnumerationWidget.h"

#include "Flox/Utilities/IconBasedButton.h"
#include "Flox/ValueWidget/EnumerationElements.h"

namespace flox
{

ButtonsRowEnumerationWidget::ButtonsRowEnumerationWidget()
{
    buttonsSize.setParent (this);
}

ButtonsRowEnumerationWidget::~ButtonsRowEnumerationWidget() = default;

void ButtonsRowEnumerationWidget::initializeContent()
{
    ValueWidget::initializeContent();

    auto* target = getTypedTarget();
    auto* enumerationClass = target != nullptr ? target->getEnumerationClass() : nullptr;

    if (enumerationClass == nullptr)
        return;

    const bool editable = isTargetEditable();

    for (int i = 0; i < enumerationClass->getNumElements(); ++i)
    {
        auto* button = new IconBasedButton (getEnumerationElementCaption (*enumerationClass, i),
                                            getEnumerationElementIcon (*enumerationClass, i),
                                            (int) buttonsSize.getValue());
        button->addListener (this);
        addAndMakeVisible (button);
        button->setEnabled (editable);
        button->setToggleState (target->getValue() == i, juce::dontSendNotification);
        buttons.push_back (button);
    }

    // New buttons have no bounds yet, and building them does not change the widget's own size, so
    // the layout is run by hand.
    resized();
}

void ButtonsRowEnumerationWidget::deinitializeContent()
{
    // The vector is emptied first because the next call deletes the buttons it points to.
    buttons.clear();
    deleteAllChildComponents();
    ValueWidget::deinitializeContent();
}

void ButtonsRowEnumerationWidget::computeDefaultSize (int& width, int& height)
{
    int n = 5;

    if (auto* target = getTypedTarget())
        if (auto* enumerationClass = target->getEnumerationClass())
            n = enumerationClass->getNumElements();

    const int size = (int) buttonsSize.getValue();
    // Counts a gap after every button, the last included, so 5 buttons of 20 ask for 115 pixels.
    width = n * (size + 3);
    height = size;
}

void ButtonsRowEnumerationWidget::resized()
{
    ValueWidget::resized();

    const int size = (int) buttonsSize.getValue();
    const int n = (int) buttons.size();
    const int buttonHeight = juce::jmin (size, getHeight() - 2);
    const int top = (getHeight() - buttonHeight) / 2;
    // The row itself has only n - 1 gaps: 5 buttons of 20 take 112 pixels, which in a width of 115
    // puts the first at x = 1 and the third at x = 47.
    const int left = (getWidth() - (size * n + 3 * (n - 1))) / 2;

    for (int i = 0; i < n; ++i)
        buttons[(size_t) i]->setBounds (left + (size + 3) * i, top, size, buttonHeight);
}

void ButtonsRowEnumerationWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &buttonsSize && isInitialized())
        resized();

    ValueWidget::variableChanged (variable, changedObject);
}

void ButtonsRowEnumerationWidget::targetChanged()
{
    auto* target = getTypedTarget();

    // A value that matches no position, or a missing target, turns all buttons off.
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setToggleState (target != nullptr && target->getValue() == (juce::int64) i, juce::dontSendNotification);
}

void ButtonsRowEnumerationWidget::editabilityChanged (bool editable)
{
    for (auto* button : buttons)
        button->setEnabled (editable);
}

void ButtonsRowEnumerationWidget::buttonClicked (juce::Button* button)
{
    const auto found = std::find (buttons.begin(), buttons.end(), button);
    auto* target = getTypedTarget();

    if (found == buttons.end() || target == nullptr)
        return;

    // The class comes from the current target and the value from the position, so the third button
    // stores 2. The toggle states are left to targetChanged.
    const zek::Enumeration value (target->getEnumerationClass(), (juce::int64) (found - buttons.begin()));
    assignToTarget (value, {}, nullptr);
}

//==============================================================================
ButtonsRowEnumerationWidgetClass::ButtonsRowEnumerationWidgetClass()
    : CppClassOf ({ "ValueWidget(Enumeration)", false, {},
                    { ZEK_VARIABLE (ButtonsRowEnumerationWidget, buttonsSize, "PositiveInteger", false) } })
{
}

} // namespace flox
