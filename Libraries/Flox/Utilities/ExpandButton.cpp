/*
 * Keeps a toggle button and a Boolean equal in both directions: clicked() writes the button's
 * state to the Boolean, and objectChanged() copies the Boolean's value back.
 */
#include "Flox/Utilities/ExpandButton.h"

#include "Flox/Core/FloxLookAndFeel.h"

namespace flox
{

ExpandButton::ExpandButton (zek::Boolean* target, int collapsed, int expandedDir)
    : FloxButton (juce::String()), collapsedDirection (collapsed), expandedDirection (expandedDir)
{
    setWantsKeyboardFocus (false);
    setTooltip ("Collapse/expand");
    setClickingTogglesState (true);
    expanded.set (target, false);

    // Without a target the button still toggles, but there is nothing to follow or write.
    if (target != nullptr)
    {
        attach (*target);
        // Setting the state without a notification keeps this copy from running clicked() and
        // writing back to the Boolean.
        setToggleState (target->getValue(), juce::dontSendNotification);
    }
}

ExpandButton::~ExpandButton()
{
    detachFromAll();
}

void ExpandButton::objectChanged (zek::Object&, zek::Object&)
{
    if (auto* target = expanded.get())
        setToggleState (target->getValue(), juce::dontSendNotification);
}

void ExpandButton::clicked()
{
    // The click has already flipped the toggle state by now, so this is the new value.
    if (auto* target = expanded.get())
        target->setValue (getToggleState());
}

void ExpandButton::paintButton (juce::Graphics& g, bool mouseOver, bool pressed)
{
    const int direction = getToggleState() ? expandedDirection : collapsedDirection;

    if (auto* lookAndFeel = dynamic_cast<FloxLookAndFeel*> (&getLookAndFeel()))
        lookAndFeel->drawTriangle (g, { -1.0f, 1.0f, (float) getWidth() - 1.0f, (float) getHeight() - 2.0f },
                                   direction, mouseOver, pressed, 1.0f);
}

} // namespace flox
