/*
 * Holds a pair of text variables, each parented to its property in both constructors, and declares
 * them to the meta-class in the order name, then value.
 */
#include "Zek/Standard/Property.h"

namespace zek
{

Property::Property()
{
    name.setParent (this);
    value.setParent (this);
}

Property::Property (const juce::String& initialName, const juce::String& initialValue)
    : name (initialName), value (initialValue)
{
    name.setParent (this);
    value.setParent (this);
}

PropertyClass::PropertyClass()
    : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (Property, name, "String", false),
                                           ZEK_VARIABLE (Property, value, "String", false) } })
{
}

} // namespace zek
