/*
 * Writes a stored value into an object of another class. assignParameterValue picks the route from
 * the exact classes of source and target: text goes to assignValueFromText, a trigger clears a
 * boolean, and other pairs are left to the object model's own conversion. assignValueFromText then
 * picks a parser by the target's class, with colours going through colorFromText and times through
 * a check ahead of the seconds' parser. No state is kept between calls; time text that cannot be
 * read is reported to the current execution context.
 */
#include "PalvoSDK/Tool/ParameterValueConversion.h"

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Number.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Standard/ColorWithAlpha.h"

#include <cmath>
#include <limits>

namespace palvo
{

namespace
{
    bool isExactly (const zek::Object& object, zek::Class* cls)
    {
        // Class pointers are compared, so an object of a derived class does not match; the
        // static_casts below rely on this. A null cls matches nothing.
        return cls != nullptr && const_cast<zek::Object&> (object).getClass() == cls;
    }

    /** The text's leading number rounded to single precision; past the float range, an infinity
        (as the rounding itself would give), without the undefined conversion. */
    double readSinglePrecision (const juce::String& text)
    {
        const auto x = zek::readLeadingDouble (text.trimStart());

        // Tested before the cast: 1e39 lies past the float range and gives infinity, -1e39 minus
        // infinity.
        if (std::abs (x) > (double) std::numeric_limits<float>::max())
            return std::isnan (x) ? x : std::copysign (std::numeric_limits<double>::infinity(), x);

        return (double) (float) x;
    }

    /** Why text is no time code (empty when it is one): "+oo", or up to four groups of digits separated
        by ":" or ".", as the seconds' own parser reads them. */
    juce::String checkTimeCode (const juce::String& text)
    {
        const auto trimmed = text.trim();

        if (trimmed == "+oo")
            return {};

        if (trimmed.isEmpty())
            return "an empty text is no time";

        // Only the characters are checked here, so "1:02:03" passes and "-5" is refused for its
        // minus sign; how the groups are arranged is left to parseText.
        if (! trimmed.containsOnly ("0123456789:. \t"))
            return "\"" + trimmed + "\" is no time code: hours, minutes, seconds and frames are numbers separated by \":\" or \".\"";

        return {};
    }

    void assignSecondsFromText (const juce::String& text, zek::Seconds& target)
    {
        auto reason = checkTimeCode (text);

        // The seconds' own parser takes any text; a text that is no time code is refused before it.
        if (reason.isEmpty() && target.parseText (text, reason))
            return;

        // Reached with the reason from the check or as parseText left it.
        zek::getCurrentExecutionContext().error ("Conversion to seconds: " + reason);
    }
}

juce::Colour colorFromText (const juce::String& text)
{
    const auto transparentBlack = juce::Colours::transparentBlack;
    const auto named = juce::Colours::findColourForName (text, transparentBlack);

    // The lookup also answers transparent black for an unknown name, so that result alone does not
    // prove a match.
    if (named != transparentBlack || text == "transparentBlack")
        return named;

    auto digits = text.toLowerCase();

    // The prefix is looked for in the original text: "0XFF0000" keeps its x and fails the digit
    // test below.
    if (text.startsWith ("0x"))
        digits = digits.substring (2);

    if (! digits.containsOnly ("0123456789abcdef") || (digits.length() != 6 && digits.length() != 8))
        return transparentBlack;

    // Two digits per channel, alpha last: "0x3366cc80" gives red 51, green 102, blue 204 and alpha
    // 128.
    auto byte = [&digits] (int index) { return (juce::uint8) digits.substring (index * 2, index * 2 + 2).getHexValue32(); };

    return juce::Colour (byte (0), byte (1), byte (2), digits.length() == 8 ? byte (3) : (juce::uint8) 255);
}

void assignValueFromText (const juce::String& text, zek::Object& target)
{
    if (isExactly (target, zek::RealClass::getInstance()))
        static_cast<zek::Real&> (target).setValue (readSinglePrecision (text));
    else if (isExactly (target, zek::IntegerClass::getInstance()))
        // Saturated: a long run of digits from a stored text must not overflow.
        static_cast<zek::Integer&> (target).setValue ((juce::int32) juce::jlimit ((juce::int64) std::numeric_limits<juce::int32>::min(),
                                                                                 (juce::int64) std::numeric_limits<juce::int32>::max(),
                                                                                 zek::readLeadingInteger (text.trimStart())));
    else if (isExactly (target, zek::BooleanClass::getInstance()))
        static_cast<zek::Boolean&> (target).setValue (text.toLowerCase() == "true" || readSinglePrecision (text) != 0.0);
    else if (isExactly (target, zek::ColorClass::getInstance()))
        static_cast<zek::Color&> (target).setColour (colorFromText (text));
    else if (isExactly (target, zek::ColorWithAlphaClass::getInstance()))
        static_cast<zek::ColorWithAlpha&> (target).setColour (colorFromText (text));
    else if (isExactly (target, zek::SecondsClass::getInstance()))
        assignSecondsFromText (text, static_cast<zek::Seconds&> (target));
}

bool assignParameterValue (const zek::Object& source, zek::Object& target)
{
    if (isExactly (source, zek::StringObjectClass::getInstance()))
    {
        assignValueFromText (static_cast<const zek::StringObject&> (source).get(), target);
        // True means the text route was taken, even if the target's class has no parser or the
        // text was refused.
        return true;
    }

    if (isExactly (source, zek::TriggerClass::getInstance()) && isExactly (target, zek::BooleanClass::getInstance()))
    {
        static_cast<zek::Boolean&> (target).setValue (false);
        return true;
    }

    auto& from = const_cast<zek::Object&> (source);

    // The answer is convertTo's own, so a conversion that was possible can still end in false.
    if (from.isConvertibleTo (target))
        return source.convertTo (target);

    return false;
}

} // namespace palvo
