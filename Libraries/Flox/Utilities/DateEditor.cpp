/*
 * Reads a date and time from loosely typed text and writes it back in one fixed form. Return,
 * Escape and loss of focus all reach commit(), which parses the text and hands the result to
 * setTime(). parseDate() branches on a leading plus: relative text adds a count of days, months or
 * years to now, while other text fills six fields that are then held to valid values. getTime()
 * parses afresh on each call, so a relative date not yet committed moves with the clock.
 */
#include "Flox/Utilities/DateEditor.h"

#include "Zek/Standard/Time.h"

namespace flox
{

namespace
{
    const char* const dateEditorKeptCharacters = "/: +monthdayears";

    /** The latest moment a relative date reaches: later ones would not read back from their text
        (the year takes four digits). */
    juce::Time latestRelativeDate()
    {
        return juce::Time (9999, 11, 31, 23, 59, 59, 999, true);
    }

    /** The value of the leading digits of text's first width characters; 0 when it starts otherwise. */
    int leadingDateFieldValue (const juce::String& text, int width)
    {
        int value = 0;

        for (int i = 0; i < width && i < text.length() && juce::CharacterFunctions::isDigit (text[i]); ++i)
            value = value * 10 + (int) (text[i] - '0');

        return value;
    }

    bool isLeapYearForDate (int year)
    {
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    }

    int daysInDateMonth (int month, int year)
    {
        if (month == 4 || month == 6 || month == 9 || month == 11)
            return 30;

        if (month == 2)
            return isLeapYearForDate (year) ? 29 : 28;

        return 31;
    }

    juce::Time parseRelativeDate (const juce::String& text, juce::Time now)
    {
        const auto s = text.substring (1).removeCharacters (" ");
        int index = 0;

        // The count saturates: the unit's own limit below holds it to a date that still reads back.
        juce::int64 count = 0;

        // Capping at every digit keeps the next multiplication by ten well inside 64 bits, however
        // many digits are typed.
        for (; index < s.length() && juce::CharacterFunctions::isDigit (s[index]); ++index)
            count = juce::jmin ((juce::int64) 1000000000000, count * 10 + (s[index] - '0'));

        // The first d, m or y decides the unit and the rest of the word is ignored; with none of
        // them the count is in days.
        while (index < s.length() && s[index] != 'd' && s[index] != 'm' && s[index] != 'y')
            ++index;

        const auto unit = index < s.length() ? s[index] : 'd';
        const auto year = now.getYear(), month = now.getMonth();

        if (unit == 'm')
        {
            // The limit is the number of months left until December 9999, which also makes the
            // cast to int fit. Months count from 0: from March 2024 it is 7975 * 12 + 11 - 2 =
            // 95709.
            const auto months = (int) juce::jlimit ((juce::int64) 0, (juce::int64) juce::jmax (0, (9999 - year) * 12 + 11 - month), count);
            // Months past December carry into the year: November is 10, so three months on gives
            // 13, which is index 1, February, of the next year.
            const auto g = month + months;
            return juce::Time (year + g / 12, g % 12, now.getDayOfMonth(), now.getHours(), now.getMinutes(), 0, 0, true);
        }

        if (unit == 'y')
        {
            const auto years = (int) juce::jlimit ((juce::int64) 0, (juce::int64) juce::jmax (0, 9999 - year), count);
            return juce::Time (year + years, month, now.getDayOfMonth(), now.getHours(), now.getMinutes(), 0, 0, true);
        }

        const juce::int64 dayMilliseconds = 86400 * 1000;
        const auto room = juce::jmax ((juce::int64) 0, latestRelativeDate().toMilliseconds() - now.toMilliseconds());
        // Only whole days that fit before the latest date are added, so the time of day cannot
        // push the result past it; a now beyond that date leaves no room and adds nothing.
        const auto days = juce::jmin (count, room / dayMilliseconds);
        return juce::Time (now.toMilliseconds() + days * dayMilliseconds);
    }
}

//==============================================================================
DateFilter& DateFilter::getInstance()
{
    static DateFilter instance;
    return instance;
}

juce::String DateFilter::filter (const juce::String& text)
{
    juce::String kept;
    kept.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if ((c >= '0' && c <= '9') || juce::CharPointer_ASCII (dateEditorKeptCharacters).indexOf (c) >= 0)
            kept += juce::String::charToString (c);
    }

    return kept;
}

juce::String DateFilter::filterNewText (juce::TextEditor&, const juce::String& newInput)
{
    return filter (newInput);
}

//==============================================================================
DateEditor::DateEditor (const juce::String& name)
    : juce::TextEditor (name, 0)
{
    setTextToShowWhenEmpty ("DD/MM/YYYY HH:mm:ss", juce::Colour (0xff808080));
    // The false keeps ownership with the shared static filter, which the editor must not delete.
    setInputFilter (&DateFilter::getInstance(), false);
    addListener (this);
}

DateEditor::~DateEditor()
{
    removeListener (this);
}

juce::Time DateEditor::getTime() const
{
    return parseDate (getText(), getNow());
}

void DateEditor::setTime (juce::Time time, juce::NotificationType notification)
{
    // Time 0 stands for "no time", so a typed date that works out to exactly that moment also
    // empties the field.
    setText (time.toMilliseconds() == 0 ? juce::String() : toCanonicalText (time), notification == juce::sendNotification);
}

void DateEditor::setClock (Clock newClock)
{
    clock = std::move (newClock);
}

juce::Time DateEditor::getNow() const
{
    return clock ? clock() : juce::Time::getCurrentTime();
}

juce::String DateEditor::toCanonicalText (juce::Time time)
{
    return zek::Time (time).toDayFirstString();
}

//==============================================================================
juce::Time DateEditor::parseDate (const juce::String& text)
{
    return parseDate (text, juce::Time::getCurrentTime());
}

juce::Time DateEditor::parseDate (const juce::String& text, juce::Time now)
{
    // The test is on the raw first character, so a space before the plus makes the text an
    // absolute date.
    if (text.startsWithChar ('+'))
        return parseRelativeDate (text, now);

    const auto filtered = DateFilter::filter (text);

    // Nothing typed is "no time" in every time zone (the fields below start from 1 January 1970,
    // which is not the time 0 west of Greenwich).
    if (filtered.removeCharacters ("/: ").isEmpty())
        return juce::Time (0);

    const auto origin = juce::Time (0);
    // Fields that are not typed keep these values, so a date alone takes the local time of day of
    // time 0: 01:00:00 where local time was then one hour ahead of UTC.
    int fields[6] = { 1, 1, 1970, origin.getHours(), origin.getMinutes(), origin.getSeconds() };
    const int widths[6] = { 2, 2, 4, 2, 2, 2 };

    juce::StringArray tokens;
    tokens.addTokens (filtered, "/: ", "\"'");
    int next = 0;
    juce::String carry;

    for (int field = 0; field < 6; ++field)
    {
        // A field takes a token of its own; what a token holds past the field's width (digits typed
        // without separators) goes on to the next field, joined to the next token.
        if (carry.isEmpty())
        {
            if (next >= tokens.size())
                break;

            carry = tokens[next++];
        }
        else if (next < tokens.size())
        {
            carry += tokens[next++];
        }

        // For "0503 2021" the day takes 05 and leaves 03; the next token joins it as 032021, from
        // which the month takes 03 and the year 2021. A token shorter than its field, such as the
        // 5 of "5/3/2021", leaves nothing to carry.
        fields[field] = leadingDateFieldValue (carry, widths[field]);
        carry = carry.substring (widths[field]);
    }

    auto& [day, month, year, hours, minutes, seconds] = fields;
    month = juce::jlimit (1, 12, month);
    // The month must be limited first, since the day's upper bound depends on it and on the year:
    // 31/02 becomes 28 in 2021 and 29 in 2024.
    day = juce::jlimit (1, daysInDateMonth (month, year), day);
    hours = juce::jmin (23, hours);
    minutes = juce::jmin (59, minutes);
    seconds = juce::jmin (59, seconds);

    return juce::Time (year, month - 1, day, hours, minutes, seconds, 0, true);
}

//==============================================================================
void DateEditor::commit()
{
    // A relative text turns into an absolute date here, so losing focus after Return reads the
    // same date again instead of adding the count twice.
    setTime (parseDate (getText(), getNow()), juce::dontSendNotification);
}

void DateEditor::textEditorReturnKeyPressed (juce::TextEditor&)    { commit(); }
void DateEditor::textEditorEscapeKeyPressed (juce::TextEditor&)    { commit(); }
void DateEditor::textEditorFocusLost (juce::TextEditor&)           { commit(); }

} // namespace flox
