#pragma once

#include "Zek/Atomic/StringObject.h"

namespace zek
{

//==============================================================================
/** An object that carries a name (its variable "name") for something else; it prints as its name. */
class NameableObject : public Object
{
public:
    NameableObject();
    explicit NameableObject (const juce::String& initialName);
    NameableObject (Class* objectClass, const juce::String& initialName);

    /** The name, a variable of this object. */
    StringObject name;

    /** The name. */
    juce::String toString() const override;
};

/** The meta-class "NameableObject": one variable, name (String). */
class NameableObjectClass : public CppClassOf<NameableObject, NameableObjectClass>
{
public:
    NameableObjectClass();
};

} // namespace zek
