#include "Flox/Utilities/Button.h"

#include "Flox/Utilities/TextButtonStyle.h"
#include "Zek/Standard/Color.h"

namespace flox
{

Button::Button()
    : Button (new TextButtonStyle())
{
}

Button::Button (ButtonStyle* initialStyle)
    : style (initialStyle)
{
    for (auto* variable : std::initializer_list<Object*> { &isEditable, &listeners, &style })
        variable->setParent (this);
}

Button::~Button() = default;

void Button::clicked()
{
    // A listener may delete this button: stop telling the others as soon as it has gone.
    juce::Component::SafePointer<juce::Component> self (this);
    const juce::Component::BailOutChecker checker (this);

    buttonListeners.callChecked (checker, [this] (ButtonListener& l) { l.buttonClicked (*this); });

    if (self == nullptr)
        return;

    std::vector<ButtonListener*> selected;
    for (int i = 0; i < listeners.getNumSelected(); ++i)
        if (auto* listener = dynamic_cast<ButtonListener*> (listeners.get (i)))
            selected.push_back (listener);

    for (auto* listener : selected)
    {
        listener->buttonClicked (*this);

        if (self == nullptr)
            return;
    }
}

void Button::paint (juce::Graphics& g)
{
    LegacyWidget::paint (g);

    if (auto* textStyle = dynamic_cast<TextButtonStyle*> (style.get()))
    {
        auto colour = findColour (juce::TextButton::textColourOffId);

        if (textStyle->textColor.isEnabled())
            if (auto* custom = dynamic_cast<zek::Color*> (textStyle->textColor.getValue()))
                colour = custom->getColour();

        auto text = textStyle->getText();
        if (text.isEmpty())
            text = caption.getValue();

        g.setColour (isDown() ? colour.darker() : colour);
        g.setFont ((float) textStyle->fontSize.getValue());
        g.drawFittedText (text, getLocalBounds().reduced ((int) textStyle->margin.getValue()),
                          juce::Justification::centred, 1);
    }
}

void Button::computeDefaultSize (int& width, int& height)
{
    width = 80;
    height = 24;
}

ButtonClass::ButtonClass()
    : CppClassOf ({ "LegacyWidget", false, {},
                    { ZEK_VARIABLE (Button, isEditable, "Boolean", false),
                      ZEK_VARIABLE (Button, listeners, "Selection(Object)", false),
                      ZEK_VARIABLE (Button, style, "OwnedPointer(ButtonStyle)", false) } })
{
}

} // namespace flox
