/*
 * Gives a seed its two child variables and its conversion to integers. Both constructors make the
 * seed the parent of its two members. The convertibility test and the assignment share one class
 * check, so they agree on which targets count as integers.
 */
#include "Zek/Standard/Seed.h"

namespace zek
{

Seed::Seed()
{
    value.setParent (this);
    incrementAtActivation.setParent (this);
}

Seed::Seed (juce::int32 initialValue, bool initialIncrementAtActivation)
    : value (initialValue), incrementAtActivation (initialIncrementAtActivation)
{
    value.setParent (this);
    incrementAtActivation.setParent (this);
}

Integer* Seed::asInteger (Object& target)
{
    auto* integerClass = IntegerClass::getInstance();
    auto* targetClass = target.getClass();

    // A missing class object on either side counts as no match, which leaves the target to the
    // generic Object rules.
    if (integerClass == nullptr || targetClass == nullptr || ! targetClass->inheritsFrom (integerClass))
        return nullptr;

    return dynamic_cast<Integer*> (&target);
}

bool Seed::isConvertibleTo (Object& target)
{
    if (asInteger (target) != nullptr)
        return true;

    return Object::isConvertibleTo (target);
}

bool Seed::assignTo (Object& target) const
{
    if (auto* integer = asInteger (target))
    {
        integer->setValue (value.getValue(), Notify::yes);
        return true;
    }

    return Object::assignTo (target);
}

SeedClass::SeedClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (Seed, value, "PositiveInteger", false),
                      ZEK_VARIABLE (Seed, incrementAtActivation, "Boolean", false) } })
{
}

} // namespace zek
