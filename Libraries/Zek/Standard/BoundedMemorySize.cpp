/*
 * Keeps a byte count below a bound that travels with it. The template BoundedValue works on the
 * pair as a whole (setting, parsing, comparing, exporting, loading), while plain counting
 * behaviour falls back to MemorySize. A conversion to a percentage is announced by isConvertibleTo
 * and carried out by assignTo, so both must accept the same targets.
 */
#include "Zek/Standard/BoundedMemorySize.h"

#include "Zek/Atomic/BoundedValue.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace zek
{

juce::uint64 BoundedMemorySize::limitToBound (juce::uint64 v, juce::uint64 b) noexcept
{
    // Without this case b - 1 would wrap to the largest 64-bit count and limit nothing. For b =
    // 10, a v of 10 becomes 9 and a v of 9 stays.
    if (b == 0)
        return 0;

    return v >= b ? b - 1 : v;
}

void BoundedMemorySize::setValue (juce::uint64 newValue, Notify notify)
{
    MemorySize::setValue (limitToBound (newValue, bound), notify);
}

void BoundedMemorySize::setBound (juce::uint64 newBound)
{
    Bounds::setBound (*this, newBound);
}

void BoundedMemorySize::setValueAndBound (juce::uint64 newValue, juce::uint64 newBound)
{
    Bounds::setValueAndBound (*this, newValue, newBound);
}

//==============================================================================
double BoundedMemorySize::getMaximum() const
{
    return bound == 0 ? 0.0 : (double) (bound - 1);
}

bool BoundedMemorySize::parseText (const juce::String& text, juce::String& message)
{
    return Bounds::parseText (*this, text, message, [] (const juce::String& token) { return readLeadingCount (token); });
}

//==============================================================================
bool BoundedMemorySize::copyTo (Object& target) const
{
    // MemorySize::copyTo runs only when the same-class copy returns false.
    return Bounds::copyToSameClass (*this, target) || MemorySize::copyTo (target);
}

bool BoundedMemorySize::equals (const Object& other) const
{
    return Bounds::equals (*this, other);
}

juce::String BoundedMemorySize::toString() const
{
    auto text = formatValue (value) + " / " + formatValue (bound);
    const auto unit = getUnit();

    if (unit.isNotEmpty())
        text << " " << unit;

    return text;
}

void BoundedMemorySize::exportTo (ObjectExporter& exporter) const
{
    Bounds::exportTo (*this, exporter);
}

bool BoundedMemorySize::load (ObjectImporter& importer)
{
    return Bounds::load (*this, importer, "BoundedMemorySize");
}

bool BoundedMemorySize::isConvertibleTo (Object& target)
{
    // The class must match exactly: a target of a class derived from Percentage is left to
    // MemorySize.
    if (dynamic_cast<Percentage*> (&target) != nullptr && target.getClass() == PercentageClass::getInstance())
        return true;

    return MemorySize::isConvertibleTo (target);
}

bool BoundedMemorySize::assignTo (Object& target) const
{
    if (auto* percentage = dynamic_cast<Percentage*> (&target);
        percentage != nullptr && target.getClass() == PercentageClass::getInstance())
    {
        // The top of the range is bound - 1, so 50 of 101 gives 0.5 and 100 of 101 gives 1. A
        // bound of 1 would divide by zero.
        const auto fraction = bound >= 2 ? (double) value / (double) (bound - 1) : 0.0;
        // The constructor stores its arguments unlimited, so the fraction can exceed 1 before this
        // limit.
        percentage->Real::setValue (juce::jlimit (0.0, 1.0, fraction), Notify::yes);
        return true;
    }

    return MemorySize::assignTo (target);
}

//==============================================================================
BoundedMemorySizeClass::BoundedMemorySizeClass()
    : CppClassOf ({ "MemorySize", false, { { "interpolationKey", "MemorySize" } } })
{
}

} // namespace zek
