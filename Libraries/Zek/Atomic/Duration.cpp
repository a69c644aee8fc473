#include "Zek/Atomic/Duration.h"

#include "Zek/Atomic/Integer.h"
#include "Zek/Core/ObjectImporter.h"

#include <cmath>
#include <limits>

namespace zek
{

namespace
{
    constexpr double defaultFrameRate = 50.0;

    /** Whole part of x toward zero, saturating at the 64-bit limits (0 for a NaN). */
    juce::int64 wholePart (double x) noexcept
    {
        if (std::isnan (x))
            return 0;

        const auto t = std::trunc (x);

        if (t >= 9.2233720368547758e18)  return std::numeric_limits<juce::int64>::max();
        if (t <= -9.2233720368547758e18) return std::numeric_limits<juce::int64>::min();
        return (juce::int64) t;
    }

    juce::String twoDigits (juce::int64 n)
    {
        return juce::String (n).paddedLeft ('0', 2);
    }

    /** p / q of a Rational (0 for q = 0); false when object is none. */
    bool readRational (Object& object, double& rate)
    {
        return Seconds::frameRateReader.callOr (false, object, rate);
    }
}

Hook<bool (Object&, double&)> Seconds::frameRateReader;

//==============================================================================
Seconds::Seconds (double hours, double minutes, double seconds, double frames, double frameRate) noexcept
    : PositiveReal (hours * 3600.0 + minutes * 60.0 + seconds + (frameRate > 0.0 ? frames / frameRate : 0.0))
{
    // At a frame rate of 0 (a Rational with a zero denominator) frames count nothing, instead of
    // making the value infinite or NaN.
}

double Seconds::getFrameRate() const
{
    // Reading the classes of the ancestors only fills their class caches.
    Object* current = const_cast<Seconds*> (this);

    while (current != nullptr)
    {
        double rate = 0.0;

        if (readRational (*current, rate))
            return rate;

        auto* parent = current->getParent();

        if (auto* provider = dynamic_cast<TimeBaseProvider*> (parent))
            if (auto* timeBase = provider->getTimeBase (*current))
                if (readRational (*timeBase, rate))
                    return rate;

        current = parent;
    }

    return defaultFrameRate;
}

double Seconds::getResolution() const
{
    const auto rate = getFrameRate();
    return rate > 0.0 ? 1.0 / rate : 0.0;
}

Seconds::TimeCode Seconds::getTimeCode (double x, double frameRate) noexcept
{
    TimeCode t;
    t.hours = wholePart (x / 3600.0);
    // Taken away before the whole part: the hours' count of a huge moment holds at its largest,
    // and sixty times it overflows.
    t.minutes = wholePart (x / 60.0 - (double) t.hours * 60.0);
    t.seconds = wholePart (std::fmod (x, 60.0));
    t.frames = wholePart ((x - std::trunc (x) + 0.000001) * frameRate);
    return t;
}

juce::String Seconds::toString() const
{
    if (value == highestDouble)
        return "+oo";

    if (! std::isfinite (value))
        return doubleToText (value);

    const auto rate = getFrameRate();
    const auto hours = wholePart ((value + 0.000000001) / 3600.0);

    if (hours < 8785)
    {
        const auto t = getTimeCode (value, rate);
        return juce::String (t.hours) + ":" + twoDigits (t.minutes) + ":" + twoDigits (t.seconds) + ":" + twoDigits (t.frames);
    }

    // A year of hours and more: a moment since 1970, shown in local time.
    static const char* const monthNames[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const auto milliseconds = value * 1000.0 < 9.2e18 ? (juce::int64) (value * 1000.0) : (juce::int64) 9.2e18;
    const juce::Time time (milliseconds);
    const auto t = getTimeCode (value + 0.000000001, rate);

    return juce::String (time.getDayOfMonth()) + " " + monthNames[juce::jlimit (0, 11, time.getMonth())] + " "
             + juce::String (time.getYear()) + " " + juce::String (time.getHours()) + ":" + twoDigits (t.minutes)
             + ":" + twoDigits (t.seconds) + ":" + twoDigits (t.frames);
}

bool Seconds::parseText (const juce::String& text, juce::String&)
{
    if (text.trim() == "+oo")
    {
        setValueFromDouble (highestDouble);
        return true;
    }

    juce::StringArray tokens;

    if (text.isNotEmpty())
        tokens.addTokens (text, ":.", {});

    while (tokens.size() > 4)
        tokens.remove (0);

    double parts[4] = {};   // frames, seconds, minutes, hours

    for (int i = 0; i < tokens.size(); ++i)
        parts[i] = (double) readLeadingInteger (tokens[tokens.size() - 1 - i].trim());

    const Seconds parsed (parts[3], parts[2], parts[1], parts[0], getFrameRate());
    setValueFromDouble (parsed.getValue());
    return true;
}

bool Seconds::load (ObjectImporter& importer)
{
    // Older documents stored { time = x, ... }.
    if (importer.getStateType() == State::Type::variables && importer.getNumVariables() > 0
         && importer.getVariableName (0) == "time")
    {
        ObjectImporter::VariableScope scope (importer, 0);
        return Real::load (importer);
    }

    return Real::load (importer);
}

//==============================================================================
namespace
{
    constexpr double secondsPerDay = 86400.0;

    struct UnitWord
    {
        const char* word;
        char letter;
    };

    // Every word a duration may be typed with, and the letter it stands for. Whole words are looked
    // up, so "seconds" can never be mistaken for a word that merely ends like a shorter one ("ds").
    const UnitWord unitWords[] = {
        { "years", 'y' }, { "year", 'y' }, { "yrs", 'y' }, { "yr", 'y' }, { "y", 'y' },
        { "months", 'n' }, { "month", 'n' }, { "mnths", 'n' }, { "mnth", 'n' }, { "n", 'n' },
        { "weeks", 'w' }, { "week", 'w' }, { "wks", 'w' }, { "wk", 'w' }, { "w", 'w' },
        { "days", 'd' }, { "day", 'd' }, { "ds", 'd' }, { "d", 'd' },
        { "hours", 'h' }, { "hour", 'h' }, { "hrs", 'h' }, { "hr", 'h' }, { "h", 'h' },
        { "minutes", 'm' }, { "minute", 'm' }, { "mins", 'm' }, { "min", 'm' }, { "m", 'm' },
        { "milliseconds", 'l' }, { "millisecond", 'l' }, { "msecs", 'l' }, { "msec", 'l' }, { "ms", 'l' }, { "l", 'l' },
        { "seconds", 's' }, { "second", 's' }, { "secs", 's' }, { "sec", 's' }, { "s", 's' },
    };

    /** Replaces every run of letters that is a unit word by its letter; other runs stay. */
    juce::String replaceUnitWords (const juce::String& t)
    {
        juce::String result;
        auto p = t.getCharPointer();

        while (! p.isEmpty())
        {
            if (! juce::CharacterFunctions::isLetter (*p))
            {
                result << juce::String::charToString (p.getAndAdvance());
                continue;
            }

            juce::String run;

            while (! p.isEmpty() && juce::CharacterFunctions::isLetter (*p))
                run << juce::String::charToString (p.getAndAdvance());

            juce::String replacement = run;

            for (auto& unit : unitWords)
            {
                if (run == unit.word)
                {
                    replacement = juce::String::charToString ((juce::juce_wchar) unit.letter);
                    break;
                }
            }

            result << replacement;
        }

        return result;
    }

    /** Beyond this, JUCE's description would overflow its integer conversions. */
    constexpr double largestDescribedDuration = 1.0e15;
}

juce::String RelativeTime::toString() const
{
    if (value == highestDouble) return "+oo";
    if (value == lowestDouble)  return "-oo";

    if (! (std::abs (value) < largestDescribedDuration))
        return doubleToText (value, 15) + " secs";

    return juce::RelativeTime (value).getDescription ("0");
}

bool RelativeTime::parseText (const juce::String& text, juce::String&)
{
    auto t = replaceUnitWords (text.removeCharacters (" \t\r\n,+").toLowerCase());

    if (t == "oo")
    {
        Real::setValue (highestDouble, Notify::yes);
        return true;
    }

    if (t == "-oo")
    {
        Real::setValue (lowestDouble, Notify::yes);
        return true;
    }

    // "-1 hr 30 min" (as toString writes a negative duration) is minus one and a half hours.
    const bool negative = t.startsWithChar ('-');

    if (negative)
        t = t.substring (1);

    struct Unit { juce::juce_wchar letter; double seconds; };
    static constexpr Unit units[] = { { 'y', 365.0 * secondsPerDay }, { 'n', 31.0 * secondsPerDay }, { 'w', 7.0 * secondsPerDay },
                                      { 'd', secondsPerDay }, { 'h', 3600.0 }, { 'm', 60.0 }, { 's', 1.0 }, { 'l', 0.001 } };

    double total = 0.0;
    bool secondsFound = false;

    for (auto& unit : units)
    {
        const auto index = t.indexOfChar (unit.letter);

        if (index < 0)
            continue;

        const auto number = t.substring (0, index);
        t = t.substring (index + 1);

        if (unit.letter == 'l')
        {
            total += (double) readLeadingInteger (number) * unit.seconds;
        }
        else
        {
            const auto amount = readLeadingDouble (number);
            total += amount * unit.seconds;

            if (unit.letter == 's' && amount != 0.0)
                secondsFound = true;
        }
    }

    if (! secondsFound)
        total += readLeadingDouble (t);

    Real::setValue (negative ? -total : total, Notify::yes);
    return true;
}

//==============================================================================
SecondsClass::SecondsClass()
    : CppClassOf ({ "PositiveReal", false, { { "unit", "\"s\"" }, { "allowedCharacters", "\"0123456789:.o+\"" } } })
{
}

MillisecondsClass::MillisecondsClass()
    : CppClassOf ({ "PositiveReal", false, { { "friendlyName", "\"Milliseconds\"" }, { "unit", "\"ms\"" } } })
{
}

RelativeTimeClass::RelativeTimeClass()
    : CppClassOf ({ "Real", false, { { "allowedCharacters",
                                       "\"years months weeks days hours minutes seconds milliseconds ()+-*/0123456789.e\"" } } })
{
}

} // namespace zek
