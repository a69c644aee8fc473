#include "Zek/Standard/Rational.h"

#include "Zek/Core/ObjectImporter.h"

#include <cmath>
#include <limits>

namespace zek
{

namespace
{
    constexpr auto int32Max = (juce::int64) std::numeric_limits<juce::int32>::max();

    /** Rounds half away from zero into the 32-bit range (a NaN gives 0): converting a double beyond
        the range of an integer is undefined in C++. */
    juce::int32 roundToInt32 (double x) noexcept
    {
        if (std::isnan (x))
            return 0;

        const auto r = std::round (x);

        if (r >= (double) int32Max)                                     return std::numeric_limits<juce::int32>::max();
        if (r <= (double) std::numeric_limits<juce::int32>::min())      return std::numeric_limits<juce::int32>::min();
        return (juce::int32) r;
    }

    juce::int64 absolute (juce::int64 x) noexcept     { return x < 0 ? -x : x; }
}

juce::int64 greatestCommonDivisor (juce::int64 a, juce::int64 b) noexcept
{
    if (a == b)
        return a;

    while (a != 0)
    {
        const auto remainder = b % a;
        b = a;
        a = remainder;
    }

    return b;
}

//==============================================================================
Rational::Rational()
{
    p.setParent (this);
    q.setParent (this);
}

Rational::Rational (juce::int32 numerator, juce::int32 denominator)
    : p (numerator), q (denominator)
{
    p.setParent (this);
    q.setParent (this);
}

double Rational::toDouble() const noexcept
{
    return q.getValue() == 0 ? 0.0 : (double) p.getValue() / (double) q.getValue();
}

namespace
{
    /** n / d divided by their greatest common divisor, the sign carried by the numerator; 0 and 1 when
        either is 0. Computed on 64 bits, where the magnitude of the lowest 32-bit value fits. */
    void reduceFraction (juce::int64 n, juce::int64 d, juce::int64& numerator, juce::int64& denominator) noexcept
    {
        if (n == 0 || d == 0)
        {
            numerator = 0;
            denominator = 1;
            return;
        }

        if (d < 0)
        {
            n = -n;
            d = -d;
        }

        const auto a = absolute (n);
        const auto larger = juce::jmax (a, d), smaller = juce::jmin (a, d);
        const auto divisor = greatestCommonDivisor (larger, smaller);

        numerator = n / divisor;
        denominator = d / divisor;
    }

    juce::int32 toInt32 (juce::int64 x) noexcept
    {
        return (juce::int32) juce::jlimit (-int32Max - 1, int32Max, x);
    }
}

void Rational::getReduced (juce::int32& numerator, juce::int32& denominator) const noexcept
{
    juce::int64 n = 0, d = 1;
    reduceFraction (p.getValue(), q.getValue(), n, d);
    numerator = toInt32 (n);
    denominator = toInt32 (d);
}

void Rational::reduce (Notify notify)
{
    juce::int32 n = 0, d = 1;
    getReduced (n, d);
    p.setValue (n, notify);
    q.setValue (d, notify);
}

void Rational::setReduced (juce::int64 numerator, juce::int64 denominator)
{
    juce::int64 n = 0, d = 1;
    reduceFraction (numerator, denominator, n, d);
    p.setValue (toInt32 (n), Notify::yes);
    q.setValue (toInt32 (d), Notify::yes);
}

void Rational::setFromDouble (double x)
{
    // A rate is positive; 0, negatives and NaN have no meaningful fraction here and give 0/1. Values
    // whose whole part does not fit the 32-bit numerator saturate to the largest one.
    if (! (x > 0.0))
    {
        setReduced (0, 1);
        return;
    }

    if (x >= (double) int32Max)
    {
        p.setValue ((juce::int32) int32Max, Notify::yes);
        q.setValue (1, Notify::yes);
        return;
    }

    if (x >= 1.0 && std::abs (x - std::round (x)) < 0.000000001)
    {
        p.setValue (roundToInt32 (x), Notify::yes);
        q.setValue (1, Notify::yes);
        return;
    }

    const auto s = std::pow (10.0, juce::jmin (std::log10 (x), 0.0) - 4.0);
    auto n = x / s;
    auto d = 1.0 / s;

    // Above 214748 four decimals no longer fit in 32 bits, and below about 5e-6 the denominator does
    // not: give up precision instead of saturating one side, which would change the value itself.
    while (n >= (double) int32Max && d >= 10.0)
    {
        n /= 10.0;
        d /= 10.0;
    }

    if (d >= (double) int32Max)
    {
        n *= (double) int32Max / d;
        d = (double) int32Max;
    }

    setReduced (roundToInt32 (n), roundToInt32 (d));
}

//==============================================================================
juce::String Rational::toString() const
{
    return p.toString() + "/" + q.toString();
}

bool Rational::load (ObjectImporter& importer)
{
    if (importer.getStateType() == State::Type::real)
    {
        double x = 0.0;

        if (! importer.readReal (x))
            return false;

        setFromDouble (x);
        return true;
    }

    return Object::load (importer);
}

//==============================================================================
RationalClass::RationalClass()
    : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (Rational, p, "PositiveInteger", false),
                                          ZEK_VARIABLE (Rational, q, "StrictlyPositiveInteger", false) } })
{
}

} // namespace zek
