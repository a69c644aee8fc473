/*
 * Holds an on/off value, writes it to and reads it from a State, and hands it to other objects.
 * Copying and loading both store through setValue, so a change is signalled only when the value
 * really flips. One helper decides what counts as a bounded number for both the conversion test
 * and the assignment, so the two agree.
 */
#include "Zek/Atomic/Boolean.h"

#include "Zek/Atomic/Number.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace zek
{

namespace
{
    // An unbounded number gives null too, as it has no limits to stand for true and false.
    Number* asBoundedNumber (Object& target)
    {
        auto* number = dynamic_cast<Number*> (&target);
        return number != nullptr && number->isBounded() ? number : nullptr;
    }
}

void Boolean::setValue (bool newValue, Notify notify)
{
    if (value == newValue)
        return;

    value = newValue;

    if (notify == Notify::yes)
        changed();
}

bool Boolean::copyTo (Object& target) const
{
    if (&target == this)
        return true;

    auto* other = dynamic_cast<Boolean*> (&target);

    if (other == nullptr)
        return false;

    copyClassToSameType (*this, target);
    other->setValue (value, Notify::yes);
    return true;
}

bool Boolean::equals (const Object& other) const
{
    auto* boolean = dynamic_cast<const Boolean*> (&other);
    return boolean != nullptr && boolean->value == value;
}

juce::String Boolean::toString() const
{
    return value ? "true" : "false";
}

void Boolean::exportTo (ObjectExporter& exporter) const
{
    exporter.writeBoolean (value);
}

bool Boolean::load (ObjectImporter& importer)
{
    bool newValue = false;

    // A failed read leaves the stored value as it was, without a signal.
    if (! importer.readBoolean (newValue))
        return false;

    setValue (newValue, Notify::yes);
    return true;
}

bool Boolean::isConvertibleTo (Object& target)
{
    if (asBoundedNumber (target) != nullptr)
        return true;

    return Object::isConvertibleTo (target);
}

bool Boolean::assignTo (Object& target) const
{
    if (auto* number = asBoundedNumber (target))
    {
        // With bounds 0 to 10, true gives 10 and false gives 0.
        number->setValueFromDouble (value ? number->getMaximum() : number->getMinimum());
        return true;
    }

    return Object::assignTo (target);
}

BooleanClass::BooleanClass()
    : CppClassOf ({ "Object", false, { { "friendlyName", "\"On/off option\"" }, { "learnable", "true" } } })
{
}

} // namespace zek
