/*
 * Passes a button's events on to two groups of listeners, plain ones first and then the objects of
 * a selection. The mouse and key handlers of ButtonBasedWidget call the hooks here, and each hook
 * hands one ButtonListener member function to tellListeners. A listener may destroy the button or
 * another listener during a round, so the loop checks both as it goes.
 */
#include "Flox/Utilities/Button.h"

#include "Flox/Utilities/ImageButtonStyle.h"

namespace flox
{

Button::Button()
    : Button (new ImageButtonStyle())
{
}

Button::Button (zek::Object* listener, const juce::String& identifierText)
    : Button()
{
    addListener (listener);
    identifier.setValue (identifierText);
}

// The other constructors delegate to this one. isEditable becomes true here already, ahead of
// initializeContent, which sets it again.
Button::Button (ButtonStyle* initialStyle)
{
    listeners.setParent (this);
    style.set (initialStyle, false);
    isEditable.setValue (true);
}

Button::~Button() = default;

void Button::addListener (zek::Object* object)
{
    // The cast also turns away null, since a dynamic_cast of null gives null.
    if (dynamic_cast<ButtonListener*> (object) != nullptr && ! listeners.contains (object))
        listeners.add (object);
}

void Button::removeListener (zek::Object* object)
{
    if (dynamic_cast<ButtonListener*> (object) != nullptr)
        listeners.remove (object);
}

void Button::pressed()
{
    if (isEditable.getValue())
        tellListeners (&ButtonListener::buttonPressed);
}

void Button::clicked()
{
    if (isEditable.getValue())
        tellListeners (&ButtonListener::buttonClicked);
}

void Button::mouseEntered()
{
    // No test of isEditable here, unlike pressed and clicked: ButtonBasedWidget calls this hook
    // only while the button is editable.
    tellListeners (&ButtonListener::buttonMouseEntered);
}

void Button::mouseExited()
{
    tellListeners (&ButtonListener::buttonMouseExited);
}

void Button::tellListeners (void (ButtonListener::*event) (Button&))
{
    // A listener may delete this button: stop telling the others as soon as it has gone.
    const juce::Component::SafePointer<juce::Component> self (this);
    const juce::Component::BailOutChecker checker (this);

    buttonListeners.callChecked (checker, [this, event] (ButtonListener& l) { (l.*event) (*this); });

    // Must come before the loop: listeners is a member and dies with the button.
    if (self == nullptr)
        return;

    for (auto* object : listeners.getObjects())
    {
        // An earlier listener may have destroyed a later one, which then left the selection.
        if (! listeners.contains (object))
            continue;

        if (auto* listener = dynamic_cast<ButtonListener*> (object))
            (listener->*event) (*this);

        if (self == nullptr)
            return;
    }
}

ButtonClass::ButtonClass()
    : CppClassOf ({ "LegacyWidget", false, {},
                    { ZEK_VARIABLE (Button, isEditable, "Boolean", false),
                      ZEK_VARIABLE (Button, listeners, "Selection(Object)", false),
                      ZEK_VARIABLE (Button, style, "OwnedPointer(ButtonStyle)", false) } })
{
}

} // namespace flox
