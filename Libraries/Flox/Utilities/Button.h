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
    A push button drawn in a style. Its variables, after those of LegacyWidget:
    - isEditable (Boolean): false;
    - listeners (Selection(Object)): objects told of clicks (those that are ButtonListeners);
    - style (OwnedPointer(ButtonStyle)): how it looks; a new button has a text style.
    A click tells the button's own listeners, then the listeners in the selection.
*/
class Button : public ButtonBasedWidget<LegacyWidget>
{
public:
    /** A button with the default style (a TextButtonStyle); null style: none. */
    Button();
    explicit Button (ButtonStyle* initialStyle);
    ~Button() override;

    zek::Boolean isEditable;
    zek::ObjectSelection listeners;
    zek::OwnedPointer<ButtonStyle> style;

    void addButtonListener (ButtonListener* listener)       { buttonListeners.add (listener); }
    void removeButtonListener (ButtonListener* listener)    { buttonListeners.remove (listener); }

    void clicked() override;
    void paint (juce::Graphics& g) override;
    void computeDefaultSize (int& width, int& height) override;

private:
    juce::ListenerList<ButtonListener> buttonListeners;
};

/** The meta-class "Button": base "LegacyWidget"; isEditable, listeners and style. */
class ButtonClass : public zek::CppClassOf<Button, ButtonClass>
{
public:
    ButtonClass();
};

} // namespace flox
