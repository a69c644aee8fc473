#pragma once

#include "Flox/Core/JuceBasedValueWidget.h"
#include "Flox/Core/TextEditorOwnerWidget.h"
#include "Flox/Utilities/SkinBitmap.h"
#include "Flox/ValueWidget/DigitalDisplay.h"
#include "Zek/Atomic/Boolean.h"

#include <memory>

namespace flox
{

//==============================================================================
/**
    A read-out of any object in the style of a segment display: the target's text (with the unit of a
    number) drawn in one line with a bitmap font over a tiled display background, left-aligned and
    centred vertically.

    When editable is on, a double-click opens an in-place editor over the display's top with the
    target's text; Return reads the typed text as a new value of the target's class (numbers only,
    arithmetic allowed) and assigns it as one undoable step "Set <target> to <typed text>". Text
    that does not read is reported as an error to the current execution context and changes nothing.
    A right click opens the target's default menu.

    Variables, after those of ObjectValueWidget: editable (Boolean, false), backgroundSkin
    (SkinBitmap, "Backgrounds/digital-display-3.png") and alphabetSkin (SkinBitmap,
    "unsizefont95.png"). Message thread only.
*/
class DigitalDisplayWidget : public TextEditorOwnerWidget<JuceBasedValueWidget<zek::Object, DigitalDisplay>>
{
public:
    DigitalDisplayWidget();
    ~DigitalDisplayWidget() override;

    zek::Boolean editable;
    SkinBitmap backgroundSkin { "Backgrounds/digital-display-3.png" };
    SkinBitmap alphabetSkin { "unsizefont95.png" };

    //==============================================================================
    /** The object's text; for a number with a unit, followed by a space and the unit. Empty for null. */
    static juce::String getDisplayText (zek::Object* object);

    /** A new object of cls read from text, counted once (the caller releases it), or null with the
        reason in message. Only numbers read text: arithmetic is evaluated first, then the number's
        own parser reads the result; a message the reader leaves on
        success is passed on in message too. */
    static zek::Object* createObjectFromText (zek::Class* cls, const juce::String& text, juce::String& message);

    //==============================================================================
    /** The display over the widget's skins, listened to by the widget for the mouse, showing the
        target's text. */
    DigitalDisplay* createComponent() override;
    /** Eight background frames wide and one high, once the display exists; before, nothing is set. */
    void computeDefaultSize (int& width, int& height) override;
    /** The display shows the target's text. */
    void targetChanged() override;
    /** New skins reach the display; then the value widget's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** When editable and with a target: the in-place editor over the top of the widget, with the
        target's text (no unit), visible and focused. */
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    /** Applies the typed text (see the class description); nothing unless editable. */
    void textEntered (const juce::String& text) override;

private:
    juce::Justification justification { juce::Justification::centredLeft };
};

/** The meta-class "DigitalDisplayWidget": base "ValueWidget(Object)", concrete; editable,
    backgroundSkin and alphabetSkin, without declared defaults (the constructor sets them). */
class DigitalDisplayWidgetClass : public zek::CppClassOf<DigitalDisplayWidget, DigitalDisplayWidgetClass>
{
public:
    DigitalDisplayWidgetClass();
};

} // namespace flox
