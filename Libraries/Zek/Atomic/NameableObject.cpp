/*
 * Gives an object a name held as a child StringObject, which also serves as its text.
 */
#include "Zek/Atomic/NameableObject.h"

namespace zek
{

NameableObject::NameableObject()
{
    // Makes this object the parent of name; every constructor has to repeat this step.
    name.setParent (this);
}

NameableObject::NameableObject (const juce::String& initialName)
    : name (initialName)
{
    name.setParent (this);
}

NameableObject::NameableObject (Class* objectClass, const juce::String& initialName)
    : Object (objectClass), name (initialName)
{
    name.setParent (this);
}

juce::String NameableObject::toString() const
{
    return name.getValue();
}

NameableObjectClass::NameableObjectClass()
    : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (NameableObject, name, "String", false) } })
{
}

} // namespace zek
