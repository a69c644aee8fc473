#include "Zek/Standard/MemorySize.h"

#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

#include <cmath>
#include <limits>

namespace zek
{

namespace
{
    constexpr auto largestSignedCount = (juce::uint64) std::numeric_limits<juce::int64>::max();

    /** The digits of n with a blank between groups of three, counted from the right. */
    juce::String groupThousands (juce::uint64 n)
    {
        auto digits = juce::String (n);
        juce::String result;
        const auto length = digits.length();

        for (int i = 0; i < length; ++i)
        {
            if (i > 0 && (length - i) % 3 == 0)
                result << ' ';

            result << digits[i];
        }

        return result;
    }

    /** x with one decimal and grouped thousands ("5 120.0"). Counts are never negative; the tenths are
        held unsigned and saturate, since the largest count in bytes times ten is beyond 64 bits. */
    juce::String formatNumber (double x)
    {
        const auto scaled = x * 10.0 + 0.5;
        juce::uint64 k = 0;

        if (scaled >= 18446744073709551615.0)
            k = std::numeric_limits<juce::uint64>::max();
        else if (scaled > 0.0)
            k = (juce::uint64) scaled;

        return groupThousands (k / 10) + "." + juce::String ((int) (k % 10));
    }
}

//==============================================================================
juce::uint64 MemorySize::readLeadingCount (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();

    if (*p == '+')
        ++p;

    juce::uint64 n = 0;

    while (*p >= '0' && *p <= '9')
    {
        const auto digit = (juce::uint64) (p.getAndAdvance() - '0');

        if (n > (largestSignedCount - digit) / 10)
            return largestSignedCount;

        n = n * 10 + digit;
    }

    return n;
}

juce::uint64 MemorySize::roundToCount (double x) noexcept
{
    // A count cannot be negative: wrapping a negative number around to a huge unsigned count would
    // turn a small mistake upstream into an absurd size, so anything below 0 (and a NaN) is 0.
    if (! (x > 0.0))
        return 0;

    const auto r = std::floor (x + 0.5);

    if (r >= 18446744073709551615.0)
        return std::numeric_limits<juce::uint64>::max();

    return (juce::uint64) r;
}

void MemorySize::setValue (juce::uint64 newValue, Notify notify)
{
    setAndNotify (*this, value, newValue, notify);
}

void MemorySize::setValueFromDouble (double newValue)
{
    setValue (roundToCount (newValue), Notify::yes);
}

double MemorySize::getMinimum() const
{
    const auto minimum = numericValueOf (findRangeStates().minimum, 0.0);
    return minimum == 0.0 ? lowestDouble : minimum;
}

double MemorySize::getMaximum() const
{
    const auto state = getAttributeState (maximumAttributeName());

    if (state == nullptr || state->getType() != State::Type::integer || state->getInteger() == -1)
        return highestDouble;

    return (double) (juce::uint64) state->getInteger();
}

double MemorySize::constrain (double newValue) const
{
    return roundToWholeNumber (Number::constrain (newValue));
}

bool MemorySize::parseText (const juce::String& text, juce::String& message)
{
    const auto t = text.trim().toLowerCase().removeCharacters (" ,");

    if (t.containsOnly ("+0123456789"))
    {
        setValue (readLeadingCount (t), Notify::yes);
        return true;
    }

    // Quoted by hand: juce::String::quoted() adds no quote where the text already has one, so a
    // typed '"' would vanish from the message.
    message = "Could not parse MemorySize value \"" + t + "\"";
    return false;
}

//==============================================================================
juce::String MemorySize::formatBytes (juce::uint64 count)
{
    if (count == 0)
        return "empty";

    if (count < 1024)
        return juce::String (count) + " bytes";

    auto v = (double) count / 1024.0;

    if (v < 1024.0)
        return formatNumber (v) + " Kb";

    v /= 1024.0;

    if (v < 1024.0)
        return formatNumber (v) + " Mb";

    return formatNumber (v / 1024.0) + " Gb";
}

juce::String MemorySize::formatValue (juce::uint64 count) const
{
    const auto unit = getUnit();

    if (unit == "bytes")    return formatNumber ((double) count);
    if (unit == "Kb")       return formatNumber ((double) count / 1024.0);
    if (unit == "Mb")       return formatNumber ((double) count / 1048576.0);
    if (unit == "Gb")       return formatNumber ((double) count / 1073741824.0);

    const auto rate = getBooleanAttribute ("rate", false);

    if (count == 0 && rate)
        return "0 Mb/s";

    return rate ? formatBytes (count) + "/s" : formatBytes (count);
}

//==============================================================================
bool MemorySize::copyTo (Object& target) const
{
    if (&target == this)
        return true;

    auto* other = dynamic_cast<MemorySize*> (&target);

    if (other == nullptr)
        return false;

    copyClassToSameType (*this, target);
    other->setValue (value, Notify::yes);
    return true;
}

bool MemorySize::equals (const Object& other) const
{
    auto* size = dynamic_cast<const MemorySize*> (&other);
    return size != nullptr && size->value == value;
}

juce::String MemorySize::toString() const
{
    return formatValue (value);
}

void MemorySize::exportTo (ObjectExporter& exporter) const
{
    // Counts from 2^63 on are written as negative integers and read back as the same bits.
    exporter.writeInteger ((juce::int64) value);
}

bool MemorySize::load (ObjectImporter& importer)
{
    juce::int64 n = 0;

    if (! importer.readInteger (n))
        return false;

    setValue ((juce::uint64) n, Notify::yes);
    return true;
}

//==============================================================================
MemorySizeClass::MemorySizeClass()
    : CppClassOf ({ "Number", false, { { "minimum", "0" },
                                       { "keepNameInFriendlyNames", "true" } } })
{
}

} // namespace zek
