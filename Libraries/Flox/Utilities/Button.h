#pragma once

#include "Flox/Core/LegacyWidget.h"
#include "Flox/Utilities/ButtonBasedWidget.h"
#include "Flox/Utilities/ButtonListener.h"
#include "Flox/Utilities/ButtonStyle.h"
#include "Zek/Container/ObjectSelection.h"

namespace flox
{

//==============================================================================
/**
    A push button drawn in its style. Its variables, after those of LegacyWidget:
    - isEditable (Boolean): the button reacts to the mouse and the keyboard; true once made;
    - listeners (Selection(Object)): objects told of the button's events (those that are
      ButtonListeners);
    - style (OwnedPointer(ButtonStyle)): how it looks; a new button has an image style.
    The button tells its own listeners (addButtonListener), then those of the selection, in their
    order, of the mouse entering and leaving it and, while it is editable, of its presses and clicks.
    A listener may delete the button: the others are then not told.
*/
class Button : public ButtonBasedWidget<LegacyWidget>
{
public:
    /** A button with the default style (an ImageButtonStyle). */
    Button();
    /** A button with the default style that tells listener, with that identifier. */
    Button (zek::Object* listener, const juce::String& identifierText);
    /** A button with that style; null: none. */
    explicit Button (ButtonStyle* initialStyle);
    ~Button() override;

    zek::ObjectSelection listeners;

    /** Adds object at the end of listeners when it is a ButtonListener and not there yet; anything
        else is ignored. */
    void addListener (zek::Object* object);
    /** Removes object from listeners when it is a ButtonListener. */
    void removeListener (zek::Object* object);

    /** A listener that is not an object, told before those of listeners. */
    void addButtonListener (ButtonListener* listener)       { buttonListeners.add (listener); }
    void removeButtonListener (ButtonListener* listener)    { buttonListeners.remove (listener); }

    void pressed() override;
    void clicked() override;
    void mouseEntered() override;
    void mouseExited() override;

private:
    void tellListeners (void (ButtonListener::*event) (Button&));

    juce::ListenerList<ButtonListener> buttonListeners;
};

/** The meta-class "Button": base "LegacyWidget"; isEditable, listeners and style. */
class ButtonClass : public zek::CppClassOf<Button, ButtonClass>
{
public:
    ButtonClass();
};

} // namespace flox
