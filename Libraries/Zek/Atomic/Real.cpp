/*
 * Holds the behaviour of double values: limits, text, loading, assignment and copying, then the
 * units built on them. Numbers from outside pass through limitValue or a clamp before
 * Real::setValue, whose Notify argument decides whether listeners hear of it; copyTo and the
 * decibel parser store without that step. The bounds come from attribute States, so the
 * meta-classes at the end shape what the methods do. Between them stand the conversions from
 * 16-bit floats, which use none of this.
 */
#include "Zek/Atomic/Real.h"

#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

#include <cmath>
#include <cstring>
#include <typeinfo>

namespace zek
{

//==============================================================================
void Real::setValueFromDouble (double newValue)
{
    Real::setValue (limitValue (newValue), Notify::yes);
}

double Real::getMinimum() const
{
    // A missing or non-numeric "minimum" yields lowestDouble, the mark of an open end that
    // assignTo compares against.
    return numericValueOf (findRangeStates().minimum, lowestDouble);
}

double Real::getMaximum() const
{
    return numericValueOf (findRangeStates().maximum, highestDouble);
}

bool Real::parseText (const juce::String& text, juce::String& message)
{
    // Lower case lets "1E3" pass the character test below, which lists only the small e.
    const auto t = text.trim().toLowerCase();

    if (t == "+oo")
    {
        Real::setValue (limitValue (highestDouble), Notify::no);
        return true;
    }

    // "-oo" is what toString writes for the lowest double: it must read back as the same value.
    if (t == "-oo")
    {
        Real::setValue (limitValue (lowestDouble), Notify::no);
        return true;
    }

    // This tests characters, not syntax: "1-2" passes and reads as its leading number, 1, and
    // empty text reads as 0 before limiting.
    if (t.containsOnly ("+-0123456789.e"))
    {
        Real::setValue (limitValue (readLeadingDouble (t)), Notify::no);
        return true;
    }

    // The stored value is left untouched on failure.
    message = "Could not parse Real value " + t.quoted();
    return false;
}

bool Real::assignTo (Object& target) const
{
    // A plain real into a plain real of its class, what animation writes into nearly every value:
    // the bounds, the constraint and the setter that Number::assignTo reaches through four virtual
    // calls and three look-ups of the range are this class's own, so the range is looked up once.
    // An unbounded target takes the value through the constraint (a one-sided range clamps); a
    // bounded one takes the general path, which maps from a bounded source by position.
    if (typeid (target) == typeid (Real) && typeid (*this) == typeid (Real))
    {
        auto& real = static_cast<Real&> (target);
        auto* targetClass = real.getClass();

        // Equal C++ types are not enough, as the attributes belong to the meta-class. Both
        // pointers can be null, and two nulls must not count as a match.
        if (targetClass != nullptr && targetClass == getNumberClass())
        {
            const auto range = real.findRangeStates();
            const auto minimum = numericValueOf (range.minimum, lowestDouble);
            const auto maximum = numericValueOf (range.maximum, highestDouble);

            // Exact comparison works because numericValueOf hands back these very constants for an
            // absent bound. With only a minimum of 0, -3 is stored as 0 and 5 stays 5; with 0 and
            // 10 both set, control falls through to Number::assignTo.
            if (minimum == lowestDouble || maximum == highestDouble)
            {
                // As constrain: a NaN stays a NaN.
                real.setValue (value < minimum ? minimum : (value > maximum ? maximum : value), Notify::yes);
                return true;
            }
        }
    }

    return Number::assignTo (target);
}

bool Real::copyTo (Object& target) const
{
    // Copying onto itself succeeds without a notification.
    if (&target == this)
        return true;

    auto* other = copyTargetOf (*this, target);

    if (other == nullptr)
        return false;

    // The value goes over without limitValue, unlike in setValueFromDouble.
    other->Real::setValue (value, Notify::yes);
    return true;
}

bool Real::equals (const Object& other) const
{
    auto* real = dynamic_cast<const Real*> (&other);
    // The cast also accepts subclasses, so a Percentage of 0.5 equals a Real of 0.5. There is no
    // tolerance, and a NaN equals nothing, itself included.
    return real != nullptr && real->value == value;
}

juce::String Real::toString() const
{
    if (value == highestDouble) return "+oo";
    if (value == lowestDouble)  return "-oo";
    // Six significant digits are for display: 1234567 becomes "1.23457e+06". exportTo hands over
    // the full double instead.
    return doubleToText (value);
}

void Real::exportTo (ObjectExporter& exporter) const
{
    exporter.writeReal (value);
}

bool Real::load (ObjectImporter& importer)
{
    // A whole number such as 3 arrives as an integer State and must be read as one, then
    // converted.
    if (importer.getStateType() == State::Type::integer)
    {
        juce::int64 n = 0;

        if (! importer.readInteger (n))
            return false;

        // The virtual setter lets a subclass apply its own rounding or limits. Beyond 2^53 the
        // cast may round.
        setValueFromDouble ((double) n);
        return true;
    }

    double x = 0.0;

    if (! importer.readReal (x))
        return false;

    setValueFromDouble (x);
    return true;
}

//==============================================================================
juce::String Meters::toLengthText (double precision) const
{
    if (value == 0.0)
        return "0 m";

    // 1234.5 splits into 1 km, 234 m and 50 cm. trunc and fmod keep the sign, so each part of a
    // negative length is negative.
    const auto km = std::trunc (value / 1000.0);
    const auto rest = value - km * 1000.0;
    const auto m = std::trunc (rest);
    const auto cm = 100.0 * std::fmod (rest, 1.0);

    juce::StringArray parts;

    if ((precision == 0.0 || precision > 1000.0) && km != 0.0)
        parts.add (doubleToText (km) + " km");

    if ((precision == 0.0 || precision > 1.0) && m != 0.0)
        parts.add (doubleToText (m) + " m");

    if ((precision == 0.0 || precision > 0.01) && cm != 0.0)
        parts.add (doubleToText (cm) + " cm");

    return parts.joinIntoString (" ");
}

//==============================================================================
juce::String Decibel::toString() const
{
    // The stored value is a linear factor: 1.0 prints "0.00" and 0.5 prints "-6.02". Zero and
    // below never reach the logarithm and print the floor, "-50.00".
    const auto decibels = value > 0.0 ? juce::jmax (-50.0, 20.0 * std::log10 (value)) : -50.0;
    return doubleToFixedText (decibels, 2);
}

bool Decibel::parseText (const juce::String& text, juce::String&)
{
    const auto decibels = readLeadingDouble (text);
    // The inverse of toString: -6 gives about 0.501. The floor maps to exactly 0, so the text of a
    // muted value reads back as 0. Text without a leading number counts as 0 dB, hence 1.0.
    Real::setValue (decibels > -50.0 ? std::pow (10.0, decibels * 0.05) : 0.0, Notify::no);
    return true;
}

//==============================================================================
float halfToFloat (juce::uint16 half) noexcept
{
    const auto sign = (juce::uint32) (half & 0x8000u) << 16;
    auto exponent = (juce::uint32) (half >> 10) & 0x1fu;
    auto mantissa = (juce::uint32) half & 0x3ffu;
    juce::uint32 bits = 0;

    if (exponent == 0x1f)
    {
        // Shifting by 13 aligns the 10 mantissa bits with the top of the float's 23, so a NaN
        // keeps its nonzero mantissa.
        bits = sign | 0x7f800000u | (mantissa << 13);          // infinity or NaN
    }
    else if (exponent != 0)
    {
        // The exponent moves from bias 15 to bias 127: 0x3c00 has exponent 15, which becomes 127,
        // giving 1.0.
        bits = sign | ((exponent + 127 - 15) << 23) | (mantissa << 13);
    }
    else if (mantissa == 0)
    {
        bits = sign;                                            // signed zero
    }
    else
    {
        // A subnormal half is a normal float: shift the mantissa up to its leading bit.
        exponent = 127 - 15 + 1;

        // Ends because the mantissa is nonzero here. For 0x0001 ten shifts take the exponent from
        // 113 to 103, which is 2^-24.
        while ((mantissa & 0x400u) == 0)
        {
            mantissa <<= 1;
            --exponent;
        }

        // The leading bit is implicit in a normal float, so it is masked off.
        bits = sign | (exponent << 23) | ((mantissa & 0x3ffu) << 13);
    }

    float result;
    // Copying the bytes avoids the undefined behaviour of reading an integer through a float
    // pointer.
    std::memcpy (&result, &bits, sizeof (result));
    return result;
}

double halfToDouble (juce::uint16 half) noexcept
{
    // Every half is exactly a float, and every float exactly a double.
    return (double) halfToFloat (half);
}

bool isNaN (float x) noexcept       { return std::isnan (x); }
bool isNaN (double x) noexcept      { return std::isnan (x); }
bool isFinite (float x) noexcept    { return std::isfinite (x); }
bool isFinite (double x) noexcept   { return std::isfinite (x); }

//==============================================================================
namespace
{
    // Wider than what parseText accepts: parentheses, * and / belong to arithmetic that
    // evaluateArithmeticExpression reduces to plain number text. The inner quotes make the
    // attribute a string.
    const char* const realCharacters = "\"()+-*/0123456789.e\"";
}

RealClass::RealClass()
    : CppClassOf ({ "Number", false, { { "friendlyName", "\"Floating point number\"" },
                                       { "keepNameInFriendlyNames", "true" },
                                       { "presets", "{0 = 0.0}" },
                                       { "diff", "Real" },
                                       { "allowedCharacters", realCharacters } } })
{
}

PositiveRealClass::PositiveRealClass()
    : CppClassOf ({ "Real", false, { { "friendlyName", "\"Positive floating point number\"" },
                                     { "minimum", "0.0" },
                                     { "allowedCharacters", realCharacters } } })
{
}

MetersClass::MetersClass()
    : CppClassOf ({ "Real", false, { { "unit", "\"m\"" } } })
{
}

// Two positive lengths can differ by a negative one, 2 - 5 = -3, so "diff" names the class without
// the minimum.
PositiveMetersClass::PositiveMetersClass()
    : CppClassOf ({ "Meters", false, { { "friendlyName", "\"Meters\"" }, { "minimum", "0.0" }, { "diff", "Meters" } } })
{
}

MillimetersClass::MillimetersClass()
    : CppClassOf ({ "Real", false, { { "friendlyName", "\"Millimeters\"" }, { "unit", "\"mm\"" } } })
{
}

PositiveMillimetersClass::PositiveMillimetersClass()
    : CppClassOf ({ "Millimeters", false, { { "minimum", "0.0" }, { "diff", "Millimeters" } } })
{
}

PixelsClass::PixelsClass()
    : CppClassOf ({ "Real", false, { { "friendlyName", "\"Pixels (positive or negative)\"" }, { "unit", "\"px\"" } } })
{
}

PositivePixelsClass::PositivePixelsClass()
    : CppClassOf ({ "Pixels", false, { { "friendlyName", "\"Pixels\"" }, { "minimum", "0.0" } } })
{
}

StrictlyPositivePixelsClass::StrictlyPositivePixelsClass()
    : CppClassOf ({ "PositivePixels", false, { { "minimum", "1.0" } } })
{
}

// Presets and the minimum of the base apply to the linear factor, not to decibels: identity is 0
// dB.
DecibelClass::DecibelClass()
    : CppClassOf ({ "PositiveReal", false, { { "unit", "\"dB\"" },
                                             { "presets", "{identity = 1.0, mute = 0.0}" },
                                             { "displayInRedIfDifferentFromDefaultValue", "true" } } })
{
}

FrequencyClass::FrequencyClass()
    : CppClassOf ({ "PositiveReal", false, { { "unit", "\"Hz\"" } } })
{
}

BrightnessClass::BrightnessClass()
    : CppClassOf ({ "PositiveReal", false, { { "unit", "\"nit\"" } } })
{
}

// Replaces the base's minimum of 0.0; a variable declaration with its own "minimum" still comes
// first.
IlluminanceClass::IlluminanceClass()
    : CppClassOf ({ "PositiveReal", false, { { "unit", "\"lx\"" }, { "minimum", "1.0" } } })
{
}

LuminousPowerClass::LuminousPowerClass()
    : CppClassOf ({ "PositiveReal", false, { { "unit", "\"lm\"" } } })
{
}

} // namespace zek
