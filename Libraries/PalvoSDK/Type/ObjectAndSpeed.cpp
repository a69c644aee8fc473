/*
 * Implements a value paired with its rate of change, so that the pair can stand in for its value
 * in assignments and conversions. The parts come from the constructor or, for typed classes, from
 * setClass, which creates them from the class attribute "type". Most operations first check which
 * parts exist, then delegate to the parts themselves. Assignment between pairs converts into the
 * existing parts where it can and otherwise replaces them with clones. The end of the file
 * describes the pair classes and the template that generates the typed ones.
 */
#include "PalvoSDK/Type/ObjectAndSpeed.h"

#include "Zek/Atomic/Number.h"

namespace palvo
{

namespace
{
    zek::Class* classOf (const zek::Object* object)
    {
        // The cast is needed because getClass is called on a non-const object; nothing is modified
        // here.
        return object != nullptr ? const_cast<zek::Object*> (object)->getClass() : nullptr;
    }

    const ObjectAndSpeed* asPair (const zek::Object& object)
    {
        // Both tests must pass: the class chain says the object is a pair, and the C++ cast gives
        // access to its parts. Callers treat null as "not a pair".
        return isObjectAndSpeed (object) ? dynamic_cast<const ObjectAndSpeed*> (&object) : nullptr;
    }
}

//==============================================================================
ObjectAndSpeed::ObjectAndSpeed() = default;

ObjectAndSpeed::ObjectAndSpeed (zek::Object* newValue, zek::Object* newSpeed)
{
    set (newValue, newSpeed);
}

ObjectAndSpeed::~ObjectAndSpeed() = default;

ObjectAndSpeedClass* ObjectAndSpeed::getStaticClass() noexcept     { return ObjectAndSpeedClass::getInstance(); }

void ObjectAndSpeed::set (zek::Object* newValue, zek::Object* newSpeed)
{
    value.set (newValue, this);
    speed.set (newSpeed, this);
}

zek::Class* ObjectAndSpeed::getValueClass() const
{
    // An existing value decides, even when its class differs from the "type" attribute; the
    // attribute only answers for a pair whose value is still empty.
    if (! value.isEmpty())
        return value.getValueClass();

    auto* cls = classOf (this);
    return cls != nullptr ? cls->getClassAttribute ("type", nullptr) : nullptr;
}

void ObjectAndSpeed::resetToDefaults()
{
    if (! hasValueAndSpeed())
        return;

    for (auto* part : { value.get(), speed.get() })
        if (auto* cls = classOf (part))
            if (auto* defaults = cls->getDefaultObject())
                defaults->copyTo (*part);
}

void ObjectAndSpeed::applySpeed (double dt, zek::Object& target) const
{
    if (! hasValueAndSpeed())
        return;

    // The result is computed from this pair's own value, not from what the target held. With value
    // 10, speed 2 and dt 0.5 a separate target gets 11 on every call; when the target is this same
    // pair, its value moves on, 11 and then 12.
    auto* destination = &target;

    if (auto* pair = asPair (target))
    {
        destination = pair->value.get();

        if (destination == nullptr)
            return;
    }

    // Extra components on either side are left alone, so a target with fewer components than the
    // value is still updated as far as it goes.
    const int count = std::min (value->getNumComponents(), destination->getNumComponents());

    for (int i = 0; i < count; ++i)
    {
        auto* from = dynamic_cast<zek::Number*> (value->getComponent (i));
        auto* rate = dynamic_cast<zek::Number*> (speed->getComponent (i));
        auto* to = dynamic_cast<zek::Number*> (destination->getComponent (i));

        // Components that are not numbers are skipped one by one, without stopping the others.
        if (from != nullptr && rate != nullptr && to != nullptr)
            to->setValueFromDouble (from->getValueAsDouble() + rate->getValueAsDouble() * dt);
    }
}

//==============================================================================
void ObjectAndSpeed::setClass (zek::Class* newClass)
{
    zek::Object::setClass (newClass);

    // Parts given to the constructor survive, which keeps the initial values of RealAndSpeed and
    // its siblings. If just one part exists, both are replaced.
    if (hasValueAndSpeed() || newClass == nullptr)
        return;

    // Two separate createObject calls, since each part needs an object of its own.
    if (auto* partClass = newClass->getClassAttribute ("type", nullptr))
        set (partClass->createObject(), partClass->createObject());
}

bool ObjectAndSpeed::equals (const zek::Object& other) const
{
    if (&other == this)
        return true;

    auto* pair = asPair (other);

    // An incomplete pair equals nothing but itself, so two empty pairs compare as different.
    if (pair == nullptr || ! hasValueAndSpeed() || ! pair->hasValueAndSpeed())
        return false;

    return value->equals (*pair->value.get()) && speed->equals (*pair->speed.get());
}

juce::String ObjectAndSpeed::toString() const
{
    return "value: " + value.toString() + "; speed: " + speed.toString();
}

bool ObjectAndSpeed::isConvertibleTo (zek::Object& target)
{
    // These tests follow the branches of assignTo, so a new branch there needs its counterpart
    // here.
    if (! value.isEmpty() && (classOf (&target) == getValueClass() || isObjectAndSpeed (target) || value->isConvertibleTo (target)))
        return true;

    return zek::Object::isConvertibleTo (target);
}

bool ObjectAndSpeed::canAssignFrom (const zek::Object& source) const
{
    if (isObjectAndSpeed (source))
        return true;

    if (value.isEmpty())
        return false;

    return classOf (&source) == getValueClass() || const_cast<zek::Object&> (source).isConvertibleTo (*value.get());
}

bool ObjectAndSpeed::assignTo (zek::Object& target) const
{
    if (value.isEmpty())
        return zek::Object::assignTo (target);

    // A target of exactly the value's class receives a plain copy; the speed is dropped.
    if (classOf (&target) == getValueClass())
        return value->copyTo (target);

    if (auto* pair = const_cast<ObjectAndSpeed*> (asPair (target)))
    {
        // Converting in place keeps the target's part objects and their classes. The speed is
        // converted only after the value has succeeded.
        if (pair->hasValueAndSpeed() && value->isConvertibleTo (*pair->value.get()))
            return value->convertTo (*pair->value.get()) && speed->convertTo (*pair->speed.get());

        // Otherwise the target's parts are replaced and may change class. Clones are passed
        // because set takes ownership, and this pair must keep its own parts.
        pair->set (value->clone (nullptr), speed.isEmpty() ? nullptr : speed->clone (nullptr));
        return true;
    }

    if (value->isConvertibleTo (target))
        return value->assignTo (target);

    // No converter of the pair's own: the target may still take it.
    return zek::Object::assignTo (target);
}

bool ObjectAndSpeed::assignFrom (const zek::Object& source)
{
    if (auto* pair = asPair (source))
    {
        // Assigning a pair to itself succeeds without work; an incomplete source fails and leaves
        // this pair unchanged.
        if (pair == this || ! pair->hasValueAndSpeed())
            return pair == this;

        // The value's answer decides for both parts.
        if (hasValueAndSpeed() && value->canAssignFrom (*pair->value.get()))
            return value->assignFrom (*pair->value.get()) && speed->assignFrom (*pair->speed.get());

        set (pair->value->clone (nullptr), pair->speed->clone (nullptr));
        return true;
    }

    if (value.isEmpty())
        return false;

    // A plain source replaces the value alone; the speed stays as it was.
    if (classOf (&source) == getValueClass())
        return source.copyTo (*value.get());

    if (const_cast<zek::Object&> (source).isConvertibleTo (*value.get()))
        return source.convertTo (*value.get());

    return false;
}

bool isObjectAndSpeed (const zek::Object& object)
{
    auto* cls = classOf (&object);
    auto* pairClass = ObjectAndSpeed::getStaticClass();
    // The null test on pairClass makes the answer false while the pair class has no instance.
    return cls != nullptr && pairClass != nullptr && cls->inheritsFrom (pairClass);
}

//==============================================================================
RealAndSpeed::RealAndSpeed (double v, double s) : ValueAndSpeed (zek::Real (v), zek::Real (s)) {}
// The temporaries are copied into new objects by ValueAndSpeed, so they need not outlive this
// call.
MetersAndSpeed::MetersAndSpeed (double v, double s) : ValueAndSpeed (zek::Meters (v), zek::Meters (s)) {}
AngleAndSpeed::AngleAndSpeed (double v, double s) : ValueAndSpeed (zek::Angle (v), zek::Angle (s)) {}
// The speed is a Position3d too, which lets applySpeed match rate and value component by
// component.
Position3dAndSpeed::Position3dAndSpeed() : ValueAndSpeed (Position3d(), Position3d()) {}
Rotation3dAndSpeed::Rotation3dAndSpeed() : ValueAndSpeed (EulerAngles(), EulerAngles()) {}

juce::String MetersAndSpeed::toString() const
{
    return value.toString() + "m; " + speed.toString() + " m/s";
}

juce::String AngleAndSpeed::toString() const
{
    return value.toString() + " degrees; " + speed.toString() + " degrees/s";
}

//==============================================================================
ObjectAndSpeedClass::ObjectAndSpeedClass()
    : CppClassOf ({ "Object", false, { { "friendlyName", "\"Position and Speed\"" }, { "learnable", "true" } }, {} })
{
}

namespace
{
    // The factory makes a pair with empty parts; they are filled when setClass receives a class
    // that has a "type".
    const ComponentTemplate objectAndSpeedTemplate
    {
        "Object", nullptr,
        { { "value", "type", nullptr }, { "speed", "type", nullptr } },
        [] () -> zek::Object* { return new ObjectAndSpeed(); },
        [] (zek::Object& object, int k) -> zek::Object*
        {
            auto* pair = dynamic_cast<ObjectAndSpeed*> (&object);
            // Index 0 is the value and any other index the speed, in the order of the component
            // list above.
            return pair == nullptr ? nullptr : (k == 0 ? pair->value.get() : pair->speed.get());
        },
        "type"
    };
}

ObjectAndSpeedClassGenerator::ObjectAndSpeedClassGenerator() : ComponentClassGenerator (objectAndSpeedTemplate) {}

// Each text names the typed pair class for its part type, so the template must be registered
// before these classes. Rotation3dAndSpeed is based on EulerAngles, not on a class of its own
// name.
RealAndSpeedClass::RealAndSpeedClass() : CppClassOf ({ "ObjectAndSpeed(Real)" }) {}
Position3dAndSpeedClass::Position3dAndSpeedClass() : CppClassOf ({ "ObjectAndSpeed(Position3d)" }) {}
MetersAndSpeedClass::MetersAndSpeedClass() : CppClassOf ({ "ObjectAndSpeed(Meters)" }) {}
AngleAndSpeedClass::AngleAndSpeedClass() : CppClassOf ({ "ObjectAndSpeed(Angle)" }) {}
Rotation3dAndSpeedClass::Rotation3dAndSpeedClass() : CppClassOf ({ "ObjectAndSpeed(EulerAngles)" }) {}

} // namespace palvo
