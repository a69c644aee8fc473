#pragma once

#include "Flox/Core/JuceBasedValueWidget.h"
#include "Flox/ValueWidget/StringDefaultWidgetLabel.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace flox
{

//==============================================================================
/**
    The default editor of every text value: a label showing the text, which turns into an in-place
    editor on a click (or on a double click only, with doubleClickToEdit). Closing the editor writes
    the text back through the widget's accessor as one undoable step "Set <name> to <text>"; an
    unchanged text records nothing and only refreshes the views. Table rows start a rename in place
    with startEditing().

    An empty text shows defaultLabel ("<empty>"), dimmed to half opacity; a text of blanks shows
    the blanks. The text is never squeezed; the default size is its width in the label's font plus
    twice the font's height, by the font's height.

    Variables, after those of ObjectValueWidget: editable (true: false, or a read-only target, lets
    every click through the widget), doubleClickToEdit (false), lossOfFocusDiscardsChanges (false:
    clicking elsewhere while editing keeps the typed text; true discards it), defaultLabel
    ("<empty>"), justification (middleLeft), fontSize (12), bold and italic (false; bold wins).
    It works without a target (class attribute "handlesNullTarget"): it then shows nothing and
    takes no clicks. Message thread only.
*/
class StringDefaultWidget : public JuceBasedValueWidget<zek::StringObject, juce::Label>
{
public:
    StringDefaultWidget();
    /** target (may be null) becomes the target at once. */
    explicit StringDefaultWidget (zek::StringObject* target);
    ~StringDefaultWidget() override;

    zek::Boolean editable;
    zek::Boolean doubleClickToEdit;
    zek::Boolean lossOfFocusDiscardsChanges;
    zek::StringObject defaultLabel;
    zek::Justification justification;
    zek::PositiveInteger fontSize;
    zek::Boolean bold;
    zek::Boolean italic;

    /** The label while the widget is initialized, else null. */
    StringDefaultWidgetLabel* getLabel() const noexcept;

    /** The label's font: fontSize points, bold when bold is set, else italic when italic is set. */
    juce::Font getLabelFont() const;

    /** Puts text in the label (with notification) and opens its editor on it, whether or not the
        widget takes clicks; nothing while the widget has no label. */
    void startEditing (const juce::String& text);

    /** Writes newText to the target as one undoable step "Set <name> to <newText>"; an equal text
        only signals the target's change, so that views refresh. Nothing without a String target. */
    void commit (const juce::String& newText);

    /** Shows the target's text (or defaultLabel) in the variables' justification, font and colour;
        nothing while the label is being edited or without a String target. */
    void updateLabel();

    //==============================================================================
    /** A new StringDefaultWidgetLabel, set up for the target's editability and showing its text. */
    juce::Label* createComponent() override;
    /** The label's text width plus twice the font height, by the font height; 0 x 0 without a label
        or target. */
    void computeDefaultSize (int& width, int& height) override;
    /** The label shows the new text; the default size may have changed. */
    void targetChanged() override;
    /** The widget and the label are enabled exactly while editable, and take clicks accordingly. */
    void editabilityChanged (bool targetEditable) override;
    /** The font and justification variables and defaultLabel refresh the label; editable,
        doubleClickToEdit and lossOfFocusDiscardsChanges set the clicks up again. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** A new look (a skin applied) gives the label its text colour again. */
    void lookAndFeelChanged() override;

private:
    void setupInteraction (juce::Label& label, bool targetEditable);
    void updateLabel (StringDefaultWidgetLabel& label);
};

/** The meta-class "StringDefaultWidget": base "ValueWidget(String)", concrete, class attribute
    "handlesNullTarget" true; the variables in the order above. */
class StringDefaultWidgetClass : public zek::CppClassOf<StringDefaultWidget, StringDefaultWidgetClass>
{
public:
    StringDefaultWidgetClass();
};

} // namespace flox
