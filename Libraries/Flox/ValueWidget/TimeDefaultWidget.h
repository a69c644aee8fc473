#pragma once

#include "Flox/Core/JuceBasedValueWidget.h"
#include "Flox/Utilities/DateEditor.h"
#include "Zek/Standard/Time.h"

namespace flox
{

//==============================================================================
/**
    The default editor of dates and times: a DateEditor showing the target in the form
    "DD/MM/YYYY HH:mm:ss" of local time (empty for the time 0, "no time"). What is typed is read when
    the editor commits (Return, Escape or leaving the field), relative dates counted from the
    editor's clock, and set on the target directly, with its change message but without a command
    or an undo step. A text that reads as the target's own value writes nothing, so leaving the field
    untouched keeps the target's milliseconds. The target's own changes are shown at once, without a
    change message. A read-only target gives a disabled, read-only editor without caret, and is
    never written.

    Default size: the width of "00/00/0000 00:00:00" in the editor's font plus its borders, 20
    pixels high. Message thread only.
*/
class TimeDefaultWidget : public JuceBasedValueWidget<zek::Time, DateEditor>,
                          private juce::TextEditor::Listener
{
public:
    TimeDefaultWidget();
    /** target (may be null) becomes the target at once. */
    explicit TimeDefaultWidget (zek::Time* target);
    ~TimeDefaultWidget() override;

    /** The editor while the widget is initialized, else null. */
    DateEditor* getEditor() const noexcept          { return getContentComponent(); }

    //==============================================================================
    DateEditor* createComponent() override;
    void destroyComponent (DateEditor* editor) override;
    void computeDefaultSize (int& width, int& height) override;
    void targetChanged() override;
    /** The editor is read-only and shows no caret while not editable; then the widget and the
        editor are enabled together while editable. */
    void editabilityChanged (bool editable) override;

private:
    /** Sets the target to what the editor reads as, unless that is the target's value already. */
    void commitEditor();

    void textEditorReturnKeyPressed (juce::TextEditor&) override    { commitEditor(); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override    { commitEditor(); }
    void textEditorFocusLost (juce::TextEditor&) override           { commitEditor(); }
};

/** The meta-class "TimeDefaultWidget": base "ValueWidget(Time)", concrete, no variables. */
class TimeDefaultWidgetClass : public zek::CppClassOf<TimeDefaultWidget, TimeDefaultWidgetClass>
{
public:
    TimeDefaultWidgetClass() : CppClassOf ({ "ValueWidget(Time)", false }) {}
};

} // namespace flox
