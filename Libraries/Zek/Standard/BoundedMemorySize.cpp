#include "Zek/Standard/BoundedMemorySize.h"

#include "Zek/Atomic/Percentage.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace zek
{

juce::uint64 BoundedMemorySize::limitToBound (juce::uint64 v, juce::uint64 b) noexcept
{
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
    if (bound == newBound)
        return;

    bound = newBound;
    value = limitToBound (value, newBound);
    changed();
}

void BoundedMemorySize::setValueAndBound (juce::uint64 newValue, juce::uint64 newBound)
{
    const auto limited = limitToBound (newValue, newBound);

    if (limited == value && newBound == bound)
        return;

    value = limited;
    bound = newBound;
    changed();
}

//==============================================================================
double BoundedMemorySize::getMaximum() const
{
    return bound == 0 ? 0.0 : (double) (bound - 1);
}

bool BoundedMemorySize::parseText (const juce::String& text, juce::String& message)
{
    juce::StringArray tokens;

    // Every blank separates: two neighbouring blanks give an empty token, which reads as 0.
    if (text.isNotEmpty())
        tokens.addTokens (text, " ", {});

    if (tokens.size() < 2)
    {
        message = "Not enough tokens";
        return false;
    }

    setValueAndBound (readLeadingCount (tokens[0]), readLeadingCount (tokens[1]));
    return true;
}

//==============================================================================
bool BoundedMemorySize::copyTo (Object& target) const
{
    if (&target == this)
        return true;

    auto* other = dynamic_cast<BoundedMemorySize*> (&target);

    if (other == nullptr)
        return MemorySize::copyTo (target);

    copyClassToSameType (*this, target);

    if (other->value != value || other->bound != bound)
    {
        other->value = value;
        other->bound = bound;
        other->changed();
    }

    return true;
}

bool BoundedMemorySize::equals (const Object& other) const
{
    auto* size = dynamic_cast<const MemorySize*> (&other);

    if (size == nullptr || size->getValue() != value)
        return false;

    auto* bounded = dynamic_cast<const BoundedMemorySize*> (&other);
    return bounded == nullptr || bounded->bound == bound || bounded->bound == 0 || bound == 0;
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
    exporter.writeIntegerVariable ("value", (juce::int64) value);
    exporter.writeIntegerVariable ("bound", (juce::int64) bound);
}

bool BoundedMemorySize::load (ObjectImporter& importer)
{
    // Only a variables node (or nothing) describes a bounded size; anything else is reported.
    if (importer.getStateType() != State::Type::voidType && ! importer.checkType (State::Type::variables))
        return false;

    juce::int64 newValue = 0, newBound = 0;
    bool ok = true;

    for (int i = 0; i < importer.getNumVariables(); ++i)
    {
        const auto name = importer.getVariableName (i);
        ObjectImporter::VariableScope scope (importer, i);

        if (name == "value")
            ok = importer.readInteger (newValue) && ok;
        else if (name == "bound")
            ok = importer.readInteger (newBound) && ok;
        else
            importer.sendUnknownVariableWarning ("BoundedMemorySize", name);
    }

    // Compared as the unsigned counts they are: counts from 2^63 on are saved as negative integers,
    // and a negative value must not slip below a bound by its sign.
    const auto unsignedValue = (juce::uint64) newValue;
    const auto unsignedBound = (juce::uint64) newBound;

    if (unsignedValue < unsignedBound || (unsignedValue == 0 && unsignedBound == 0))
    {
        setValueAndBound (unsignedValue, unsignedBound);
        return ok;
    }

    importer.reportError ("BoundedMemorySize::load", "value is too large");
    return false;
}

bool BoundedMemorySize::isConvertibleTo (Object& target)
{
    if (dynamic_cast<Percentage*> (&target) != nullptr && target.getClass() == PercentageClass::getInstance())
        return true;

    return MemorySize::isConvertibleTo (target);
}

bool BoundedMemorySize::assignTo (Object& target) const
{
    if (auto* percentage = dynamic_cast<Percentage*> (&target);
        percentage != nullptr && target.getClass() == PercentageClass::getInstance())
    {
        const auto fraction = bound >= 2 ? (double) value / (double) (bound - 1) : 0.0;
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
