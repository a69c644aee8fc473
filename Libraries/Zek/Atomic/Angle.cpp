/*
 * Holds angles as a Real value in radians while text and the degree methods work in degrees.
 * Setters convert and hand the result to Real::setValue with notification; getters split the value
 * into whole turns and a remainder by fmod, both carrying the sign of the angle. Text output is
 * built from that split, and parsing joins the parts again. The class constructors at the end
 * describe the angle types, with their limits and presets in radians.
 */
#include "Zek/Atomic/Angle.h"

#include "Zek/Core/ObjectImporter.h"

#include <cmath>
#include <limits>

namespace zek
{

namespace
{
    constexpr double pi = juce::MathConstants<double>::pi;
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
}

//==============================================================================
float degreesToRadians (float degrees) noexcept     { return degrees * (juce::MathConstants<float>::pi / 180.0f); }
// The double overloads use double constants throughout, so stored values do not lose precision by
// passing through float.
double degreesToRadians (double degrees) noexcept   { return degrees * (pi / 180.0); }
float radiansToDegrees (float radians) noexcept     { return radians * (180.0f / juce::MathConstants<float>::pi); }
double radiansToDegrees (double radians) noexcept   { return radians * (180.0 / pi); }

double wrapAngle (double radians) noexcept
{
    // fmod leaves a result strictly between -2π and 2π with the sign of the input, so a single
    // correction is enough to reach (-π, π]. For example 270° becomes -90°, and -180° becomes
    // 180°.
    auto r = std::fmod (radians, twoPi);

    if (r > pi)
        r -= twoPi;
    else if (r <= -pi)
        r += twoPi;

    return r;
}

//==============================================================================
void Angle::setDegrees (double degrees)
{
    Real::setValue (degreesToRadians (degrees), Notify::yes);
}

void Angle::setTurnsAndDegrees (int turns, double degrees)
{
    // The degrees are not limited to one turn: 1 turn and 400 degrees stores 760 degrees, which
    // reads back as 2 turns and 40 degrees.
    Real::setValue ((double) turns * twoPi + degreesToRadians (degrees), Notify::yes);
}

void Angle::setTurns (int turns)
{
    // Replaces the whole turns and keeps the remainder: 370° set to 3 turns becomes 1090°.
    Real::setValue ((double) turns * twoPi + std::fmod (value, twoPi), Notify::yes);
}

// Counts toward zero, matching the remainder of getDegreesInTurn: -370° is -1 turn and -10°, not
// -2 turns and 350°.
int Angle::getTurns() const
{
    // value - (value mod 2π) is a whole number of turns up to rounding: round instead of truncating,
    // and keep angles beyond the integer range from overflowing the conversion.
    const auto turns = std::round ((value - std::fmod (value, twoPi)) / twoPi);

    // An infinite or NaN value makes fmod return NaN, and converting NaN to int is undefined.
    if (std::isnan (turns))
        return 0;

    return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), turns);
}

double Angle::getDegreesInTurn() const
{
    // Lies between -360 and 360 and has the sign of the value, so a negative angle gives negative
    // degrees.
    return radiansToDegrees (std::fmod (value, twoPi));
}

double Angle::getResolution() const
{
    // In radians like the value itself, although chosen as a round number of degrees; the default
    // step is a hundred times as large.
    return degreesToRadians (0.001);
}

double Angle::getDefaultStep() const
{
    return degreesToRadians (0.1);
}

juce::String Angle::toString() const
{
    const auto turns = getTurns();
    const auto degrees = getDegreesInTurn();

    juce::String turnPart, degreePart;

    if (turns != 0)
        turnPart = juce::String (turns) + (turns > 1 ? " turns" : " turn");

    // The conversion from radians leaves tiny remainders, so anything up to a billionth of a
    // degree counts as a whole turn and is not printed.
    if (std::abs (degrees) > 0.000000001)
        degreePart = doubleToText (degrees) + " deg";

    if (turnPart.isNotEmpty() && degreePart.isNotEmpty())
        return turnPart + " and " + degreePart;

    if (turnPart.isNotEmpty())
        return turnPart;

    if (degreePart.isNotEmpty())
        return degreePart;

    // Reached when both parts are empty, so that a zero angle still shows a number.
    return "0 deg";
}

bool Angle::parseText (const juce::String& text, juce::String&)
{
    const auto t = text.trim().toLowerCase();

    // The form that toString writes for more than one turn reads back as the same angle.
    if (t.contains ("turn"))
    {
        const auto turns = readLeadingDouble (t);
        // For "1 turn and 40 deg" the number before the word is 1, and the text after "and"
        // supplies the 40, which together make 400°. Turns are read as a double, so fractions
        // count too.
        const auto degreesText = t.fromFirstOccurrenceOf ("and", false, false);
        Real::setValue (turns * twoPi + degreesToRadians (readLeadingDouble (degreesText)), Notify::yes);
        return true;
    }

    // Without the word "turn" the number is taken as degrees whether or not a unit follows: "90"
    // stores about 1.5708.
    Real::setValue (degreesToRadians (readLeadingDouble (t)), Notify::yes);
    return true;
}

bool Angle::load (ObjectImporter& importer)
{
    // A string ending in "deg" holds degrees and is converted here: "90 deg" loses its last three
    // characters and the space, then becomes π/2. Other states are left to Real, with no
    // conversion from degrees here.
    if (importer.getStateType() == State::Type::string)
    {
        juce::String text;

        if (importer.readString (text) && text.endsWith ("deg"))
        {
            Real::setValue (degreesToRadians (readLeadingDouble (text.dropLastCharacters (3).trim())), Notify::yes);
            return true;
        }
    }

    return Real::load (importer);
}

// These three types print the bare number of degrees, leaving out the unit and the whole turns;
// parseText reads such a number as degrees again.
juce::String SignedAngle::toString() const      { return doubleToText (getDegreesInTurn()); }
juce::String PositiveAngle::toString() const    { return doubleToText (getDegreesInTurn()); }
juce::String SingleTurnAngle::toString() const  { return doubleToText (getDegreesInTurn()); }

//==============================================================================
// The declarations write π with 31 decimals; the parser reads them as doubles.
AngleClass::AngleClass()
    : CppClassOf ({ "Real", false, { { "friendlyName", "\"Angle\"" },
                                     { "unit", "\"deg\"" },
                                     { "defaultLargeValue", "6.283185307179586476925286766559" },
                                     { "presets", "{0degree = 0, 90degrees = 1.5707963267948966192313216916398, "
                                                  "180degrees = 3.1415926535897932384626433832795, "
                                                  "1turn = 6.283185307179586476925286766559, "
                                                  "2turns = 12.566370614359172953850573533118, "
                                                  "5turns = 31.415926535897932384626433832795, "
                                                  "10turns = 62.83185307179586476925286766559}" },
                                     { "diff", "Angle" } } })
{
}

// The limits are -π and π because they apply to the stored radians; the degrees appear only in the
// friendly name. Its "diff" entry names the 0 to 360 type, whose own entry names this one in turn.
SignedAngleClass::SignedAngleClass()
    : CppClassOf ({ "Angle", false, { { "friendlyName", "\"Angle (-180 - 180 deg)\"" },
                                      { "minimum", "-3.1415926535897932384626433832795" },
                                      { "maximum", "3.1415926535897932384626433832795" },
                                      { "diff", "SingleTurnAngle" } } })
{
}

SingleTurnAngleClass::SingleTurnAngleClass()
    : CppClassOf ({ "Angle", false, { { "friendlyName", "\"Angle (0 - 360 deg)\"" },
                                      { "minimum", "0.0" },
                                      { "maximum", "6.283185307179586476925286766559" },
                                      { "diff", "SignedAngle" } } })
{
}

// Limited to half a turn, 0 to π, and unlike the two types above it sets no "diff" entry of its
// own.
PositiveAngleClass::PositiveAngleClass()
    : CppClassOf ({ "Angle", false, { { "friendlyName", "\"Angle (0 - 180 deg)\"" },
                                      { "minimum", "0.0" },
                                      { "maximum", "3.1415926535897932384626433832795" } } })
{
}

} // namespace zek
