/*
 * Owns one heap object whose class is chosen at run time and ties it to an owner as a variable.
 * Objects come in through the constructor, set or createIfEmpty; replacement and destruction both
 * go through deleteObject. Holding nothing is a normal state, shown as "<null>".
 */
#include "Zek/Container/ObjectOptionValue.h"

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"
#include "Zek/Core/Class.h"

namespace zek
{

ObjectOptionValue::ObjectOptionValue (Object* o) noexcept
    : object (o)
{
    if (object != nullptr)
        object->makeVariable();
}

ObjectOptionValue::~ObjectOptionValue()
{
    deleteObject();
}

void ObjectOptionValue::deleteObject()
{
    if (object == nullptr)
        return;

    // Cleared before the deletion, so that nothing reached from the object's destructor finds a
    // half-destroyed value through this holder.
    auto* old = object;
    object = nullptr;

    if (old->isAttached())
        old->detachFromSpace();

    delete old;
}

void ObjectOptionValue::set (Object* newObject, Object* owner)
{
    // Passing the object already held skips the deletion: it is only marked again and given owner
    // as its parent.
    if (newObject != object)
        deleteObject();

    object = newObject;

    if (object != nullptr)
    {
        object->makeVariable();
        object->setParent (owner);
    }
}

Class* ObjectOptionValue::createIfEmpty (Class* cls, Object* owner)
{
    if (object != nullptr)
        return cls;

    if (cls != nullptr)
        set (cls->createObject (nullptr), owner);

    // Null also comes back when cls is null or creates nothing, so it does not prove that a value
    // is now held.
    return nullptr;
}

Class* ObjectOptionValue::getValueClass() const
{
    return object != nullptr ? object->getClass() : nullptr;
}

juce::String ObjectOptionValue::toString() const
{
    if (object == nullptr)
        return "<null>";

    auto* cls = object->getClass();
    auto* enumerationClass = EnumerationClass::getInstance();

    if (cls != nullptr && enumerationClass != nullptr && cls->inheritsFrom (enumerationClass))
        if (auto* enumeration = dynamic_cast<const Enumeration*> (object))
            return enumeration->getElementName();

    return object->toString();
}

} // namespace zek
