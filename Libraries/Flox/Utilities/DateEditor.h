#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace flox
{

//==============================================================================
/**
    The input filter of date fields: it keeps the digits and the characters of "/: +monthdayears"
    (the separators, the relative mark and the letters of the units) of typed text and drops every
    other character. It ignores the text already in the editor and any length limit. One instance
    serves every date editor (getInstance); it holds no state.
*/
class DateFilter : public juce::TextEditor::InputFilter
{
public:
    /** The filter shared by every date editor; it lives as long as the program. */
    static DateFilter& getInstance();

    /** text without the characters a date field does not take, the others in their order. */
    static juce::String filter (const juce::String& text);

    juce::String filterNewText (juce::TextEditor& editor, const juce::String& newInput) override;
};

//==============================================================================
/**
    The text field in which a date and time is typed. It takes an absolute date, day, month, year,
    hours, minutes and seconds with or without the separators of "DD/MM/YYYY HH:mm:ss" (its hint
    while empty), or a date relative to now: "+" and a count of days, months or years ("+2",
    "+2 days", "+1 month", "+1 year"; without a unit the count is of days).

    On Return, on Escape (it commits too: nothing is reverted) and when it loses the keyboard focus,
    its text is read (parseDate), held to a valid date and written back in the form
    "DD/MM/YYYY HH:mm:ss" of local time, without a change notification, so that the field shows what
    was understood. An empty field stays empty and stands for the time 0 ("no time").

    "Now" comes from the editor's clock (the system clock unless setClock gave another). It is not
    reflected. Message thread only.
*/
class DateEditor : public juce::TextEditor,
                   private juce::TextEditor::Listener
{
public:
    using Clock = std::function<juce::Time()>;

    explicit DateEditor (const juce::String& name = {});
    ~DateEditor() override;

    /** parseDate of the current text, relative dates counted from the editor's clock. */
    juce::Time getTime() const;
    /** The text := the canonical text of time, or empty for juce::Time (0); the change message is
        sent or not as asked. */
    void setTime (juce::Time time, juce::NotificationType notification);

    /** Relative dates are counted from what clock gives (null: the system clock again). */
    void setClock (Clock newClock);
    /** The editor's "now". */
    juce::Time getNow() const;

    /** The date text reads as, relative dates counted from the system clock. Never fails. */
    static juce::Time parseDate (const juce::String& text);
    /** The date text reads as, relative dates counted from now. Never fails: an unreadable field keeps
        its starting value (1 January 1970 at the local time of day of the time 0) or reads 0, and
        each field is held to its range (a day past its month's end gives the month's last day). A
        relative date is held to the year 9999 at the latest. */
    static juce::Time parseDate (const juce::String& text, juce::Time now);

    /** "05/03/2021 14:07:09": day, month, year, hours, minutes, seconds in local time. */
    static juce::String toCanonicalText (juce::Time time);

private:
    void commit();

    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    Clock clock;
};

} // namespace flox
