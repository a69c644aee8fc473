/*
 * Implements the 32-bit integer values and their bounded and range-limited variants. Input is
 * narrowed to 32 bits by different rules: rounding and saturation for doubles, saturation for
 * typed text, the low bits for States. The result then goes through the virtual setValue, which is
 * where BoundedPositiveInteger enforces its bound. The ranges of the other classes are attributes
 * declared by the class constructors at the end; they act through constrain, not through setValue.
 */
#include "Zek/Atomic/Integer.h"

#include "Zek/Atomic/BoundedValue.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

#include <cmath>
#include <limits>

namespace zek
{

namespace
{
    constexpr auto int32Max = std::numeric_limits<juce::int32>::max();
    constexpr auto int32Min = std::numeric_limits<juce::int32>::min();

    /** Rounds to the nearest integer with halves away from zero, saturating at the 64-bit limits (a NaN
        gives 0): conversions of doubles beyond the range of an integer are undefined in C++. */
    juce::int64 saturatingRound (double x) noexcept
    {
        if (std::isnan (x))
            return 0;

        const auto r = std::round (x);

        // The constant is 2^63, one more than the largest 64-bit integer, so equality has to
        // saturate as well.
        if (r >= 9.2233720368547758e18)  return std::numeric_limits<juce::int64>::max();
        if (r <= -9.2233720368547758e18) return std::numeric_limits<juce::int64>::min();
        return (juce::int64) r;
    }

    juce::int64 saturatingTruncate (double x) noexcept
    {
        // The truncated value is already whole, so the rounding changes nothing and only the NaN
        // and saturation handling is reused.
        return saturatingRound (std::trunc (x));
    }

    bool isIntegerText (const juce::String& t)
    {
        return t.containsOnly ("+-0123456789");
    }
}

//==============================================================================
juce::int32 Integer::roundToInt32 (double x) noexcept
{
    // Saturates twice, first to 64 bits and then to 32, so 1e300 gives 2147483647 and 2.5 gives 3.
    return (juce::int32) juce::jlimit ((juce::int64) int32Min, (juce::int64) int32Max, saturatingRound (x));
}

bool Integer::readIntegerState (ObjectImporter& importer, juce::int32& result)
{
    if (importer.getStateType() == State::Type::real)
    {
        double x = 0.0;

        if (! importer.readReal (x))
            return false;

        // The infinities must be caught before the general path: saturated to 64 bits and cut to
        // the low 32, they would become -1 and 0.
        if (x == highestDouble)
            result = int32Max;
        else if (x == lowestDouble)
            result = int32Min;
        else
            result = lowBits (saturatingTruncate (x));

        return true;
    }

    juce::int64 n = 0;

    if (! importer.readInteger (n))
        return false;

    // Larger integers wrap instead of saturating: 4294967297 is read as 1.
    result = lowBits (n);
    return true;
}

void Integer::setValue (juce::int32 newValue, Notify notify)
{
    setAndNotify (*this, value, newValue, notify);
}

void Integer::setValueFromDouble (double newValue)
{
    setValue (roundToInt32 (newValue), Notify::yes);
}

double Integer::getMinimum() const
{
    // Without a usable attribute the limit is lowestDouble, which isBounded takes as "no minimum".
    return numericValueOf (findRangeStates().minimum, lowestDouble);
}

double Integer::getMaximum() const
{
    return numericValueOf (findRangeStates().maximum, highestDouble);
}

double Integer::getIncrement (double magnitude, double& factor) const
{
    // Written as a negated comparison so that a NaN is caught together with zero and negative
    // magnitudes.
    if (! (magnitude > 0.0))
    {
        factor = 1.0;
        return 0.0;
    }

    // 1, 2, 5, 10, 20, 50 ... 20000000, 50000000: 24 steps.
    static constexpr double mantissas[] = { 1.0, 2.0, 5.0 };
    static constexpr double factors[] = { 2.0, 2.5, 2.0 };

    // For a magnitude of 3 the logarithm is 0.477; the step 2 lies 0.176 away and the step 5 lies
    // 0.222 away, so the result is 2 with the factor 2.5 leading to 5.
    const auto target = std::log10 (magnitude);
    double best = 1.0, bestFactor = 2.0, bestDistance = std::numeric_limits<double>::infinity();
    double power = 1.0;

    for (int decade = 0; decade < 8; ++decade, power *= 10.0)
    {
        for (int i = 0; i < 3; ++i)
        {
            const auto step = mantissas[i] * power;
            const auto distance = std::abs (std::log10 (step) - target);

            // The first of equally near steps wins.
            if (distance < bestDistance)
            {
                best = step;
                bestFactor = factors[i];
                bestDistance = distance;
            }
        }
    }

    factor = bestFactor;
    return best;
}

double Integer::constrain (double newValue) const
{
    // The limits apply first: with a range of 0 to 127, 130.2 becomes 127 and 3.5 becomes 4.
    return roundToWholeNumber (Number::constrain (newValue));
}

bool Integer::parseText (const juce::String& text, juce::String& message)
{
    auto t = text.trim().toLowerCase();

    // "12.9" continues as "12" with a message, and the method still returns true: a message alone
    // does not mean failure.
    if (t.containsChar ('.'))
    {
        t = t.upToFirstOccurrenceOf (".", false, false);
        message = "Truncated number from " + text + " to " + t;
    }

    if (t == "-oo")
    {
        setValue (int32Min, Notify::yes);
        return true;
    }

    if (t == "+oo")
    {
        setValue (int32Max, Notify::yes);
        return true;
    }

    if (isIntegerText (t))
    {
        // Decimal texts beyond 32 bits are limited to the 32-bit range.
        const auto n = readLeadingInteger (t);
        // Sends no notification; PositiveInteger::parseText may still shift the value by one after
        // this returns.
        setValue ((juce::int32) juce::jlimit ((juce::int64) int32Min, (juce::int64) int32Max, n), Notify::no);
        return true;
    }

    message = "Could not parse Integer value " + t.quoted();
    return false;
}

bool Integer::copyTo (Object& target) const
{
    if (&target == this)
        return true;

    auto* other = copyTargetOf (*this, target);

    if (other == nullptr)
        return false;

    // The target's own setValue runs, so a bounded target limits the value to its bound.
    other->setValue (value, Notify::yes);
    return true;
}

bool Integer::equals (const Object& other) const
{
    // Compares by value across all Integer subclasses; the classes of the two objects do not have
    // to match.
    auto* integer = dynamic_cast<const Integer*> (&other);
    return integer != nullptr && integer->value == value;
}

juce::String Integer::toString() const
{
    return juce::String (value);
}

void Integer::exportTo (ObjectExporter& exporter) const
{
    exporter.writeInteger ((juce::int64) value);
}

bool Integer::load (ObjectImporter& importer)
{
    juce::int32 newValue = 0;

    // The State is read into a local first, so a failed read leaves the value as it was and
    // notifies nobody.
    if (! readIntegerState (importer, newValue))
        return false;

    setValue (newValue, Notify::yes);
    return true;
}

//==============================================================================
bool PositiveInteger::isOneBased() const
{
    return getBooleanAttribute ("oneBased", false);
}

bool PositiveInteger::parseText (const juce::String& text, juce::String& message)
{
    if (! Integer::parseText (text, message))
        return false;

    // With oneBased, a typed "1" is stored as 0 and "10" as 9. A typed 0 stays 0 instead of
    // becoming negative, and the 32-bit maximum, which "+oo" produces, is not shifted.
    if (value != int32Max && value != 0 && isOneBased())
        setValue (value - 1, Notify::no);

    return true;
}

juce::String PositiveInteger::toString() const
{
    // Leaving the maximum unshifted matches parseText and keeps the addition from overflowing.
    if (value != int32Max && isOneBased())
        return juce::String (value + 1);

    return juce::String (value);
}

//==============================================================================
bool PositiveInteger9Bits::load (ObjectImporter& importer)
{
    // Older documents stored this value as a variables node of two entries, one of them "value".
    if (importer.getStateType() == State::Type::variables && importer.getNumVariables() == 2)
    {
        // Makes the importer read from the entry "value"; when that entry cannot be entered,
        // loading fails and the value is kept.
        ObjectImporter::VariableScope scope (importer, "value");

        if (! scope.isEntered())
            return false;

        juce::int64 n = 0;

        if (! importer.readInteger (n))
            return false;

        setValue (lowBits (n), Notify::yes);
        return true;
    }

    return PositiveInteger::load (importer);
}

//==============================================================================
juce::int32 BoundedPositiveInteger::limitToBound (juce::int64 v, juce::uint64 b) noexcept
{
    // A bound of 0 must be handled before b - 1, which would wrap round to the largest unsigned
    // number.
    if (b == 0 || v <= 0)
        return 0;

    // With a bound of 10, 12 becomes 9 and -3 becomes 0. The cap at the 32-bit maximum keeps the
    // final cast in range for larger bounds.
    const auto highest = juce::jmin (b - 1, (juce::uint64) int32Max);
    return (juce::int32) juce::jmin ((juce::uint64) v, highest);
}

void BoundedPositiveInteger::setValue (juce::int32 newValue, Notify notify)
{
    // The base method is named explicitly to store the limited value; an unqualified call would
    // recurse into this override.
    PositiveInteger::setValue (limitToBound (newValue, bound), notify);
}

void BoundedPositiveInteger::setBound (juce::uint64 newBound)
{
    Bounds::setBound (*this, newBound);
}

void BoundedPositiveInteger::setValueAndBound (juce::int64 newValue, juce::uint64 newBound)
{
    Bounds::setValueAndBound (*this, newValue, newBound);
}

void BoundedPositiveInteger::setValueFromDouble (double newValue)
{
    // Rounding comes before limiting: 7.5 rounds to 8, and a bound of 8 then brings it down to 7.
    setValue (roundToInt32 (newValue), Notify::yes);
}

bool BoundedPositiveInteger::parseText (const juce::String& text, juce::String& message)
{
    return Bounds::parseText (*this, text, message, [] (const juce::String& token) { return readLeadingInteger (token); });
}

bool BoundedPositiveInteger::copyTo (Object& target) const
{
    // The plain Integer copy, which carries the value without the bound, runs only when the first
    // attempt returns false.
    return Bounds::copyToSameClass (*this, target) || PositiveInteger::copyTo (target);
}

bool BoundedPositiveInteger::equals (const Object& other) const
{
    return Bounds::equals (*this, other);
}

void BoundedPositiveInteger::exportTo (ObjectExporter& exporter) const
{
    Bounds::exportTo (*this, exporter);
}

bool BoundedPositiveInteger::load (ObjectImporter& importer)
{
    return Bounds::load (*this, importer, "BoundedPositiveInteger");
}

//==============================================================================
std::unique_ptr<PositiveInteger> maxOfPositiveIntegers (const PositiveInteger& a, const PositiveInteger& b,
                                                       const PositiveInteger& c)
{
    const PositiveInteger* largest = &a;

    // The strict comparison keeps the earlier argument on a tie: for 3, 7 and 7 the second one is
    // copied.
    if (b.getValue() > largest->getValue()) largest = &b;
    if (c.getValue() > largest->getValue()) largest = &c;

    // A clone keeps the class and the compiled type together; without a registered class the copy
    // is a plain PositiveInteger.
    std::unique_ptr<Object> copy (largest->clone (nullptr));

    if (auto* result = dynamic_cast<PositiveInteger*> (copy.get()))
    {
        // Ownership moves only after the cast has succeeded; otherwise copy still owns the clone
        // and deletes it.
        copy.release();
        return std::unique_ptr<PositiveInteger> (result);
    }

    auto result = std::make_unique<PositiveInteger>();
    largest->copyTo (*result);
    return result;
}

//==============================================================================
IntegerClass::IntegerClass()
    : CppClassOf ({ "Number", false, { { "friendlyName", "\"Number\"" },
                                       { "keepNameInFriendlyNames", "true" },
                                       { "minimum", "-2147483648" },
                                       { "allowedCharacters", "\"()+-*/0123456789\"" } } })
{
}

// Declares a minimum but no maximum. As isBounded needs both limits, such a number is unbounded
// unless a maximum comes from elsewhere, such as its declaration.
PositiveIntegerClass::PositiveIntegerClass()
    : CppClassOf ({ "Integer", false, { { "friendlyName", "\"Positive Number\"" }, { "minimum", "0" } } })
{
}

// Adds only the upper limit; the minimum of 0 is declared by the base class named here,
// PositiveInteger.
PositiveInteger7BitsClass::PositiveInteger7BitsClass()
    : CppClassOf ({ "PositiveInteger", false, { { "friendlyName", "\"Number (0 - 127)\"" }, { "maximum", "127" } } })
{
}

PositiveInteger8BitsClass::PositiveInteger8BitsClass()
    : CppClassOf ({ "PositiveInteger", false, { { "friendlyName", "\"Number (0 - 255)\"" }, { "maximum", "255" } } })
{
}

PositiveInteger9BitsClass::PositiveInteger9BitsClass()
    : CppClassOf ({ "PositiveInteger", false, { { "friendlyName", "\"Number (0 - 511)\"" }, { "maximum", "511" } } })
{
}

PositiveInteger14BitsClass::PositiveInteger14BitsClass()
    : CppClassOf ({ "PositiveInteger", false, { { "friendlyName", "\"Number (0 - 16383)\"" }, { "maximum", "16383" } } })
{
}

// Raises the minimum to 1, in agreement with the C++ default constructor, which starts at 1.
StrictlyPositiveIntegerClass::StrictlyPositiveIntegerClass()
    : CppClassOf ({ "PositiveInteger", false, { { "friendlyName", "\"Positive Number (> 0)\"" }, { "minimum", "1" } } })
{
}

BoundedPositiveIntegerClass::BoundedPositiveIntegerClass()
    : CppClassOf ({ "PositiveInteger", false, { { "interpolationKey", "PositiveInteger" } } })
{
}

} // namespace zek
