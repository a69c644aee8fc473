#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/Class.h"

namespace zek
{

//==============================================================================
/** A named text value, as memory block descriptions carry them ("format" = "RGBA8"). */
class Property : public Object
{
public:
    /** A property with an empty name and an empty value. */
    Property();
    Property (const juce::String& initialName, const juce::String& initialValue);

    StringObject name;
    StringObject value;
};

/** The meta-class "Property": base "Object", variables name and value (String). */
class PropertyClass : public CppClassOf<Property, PropertyClass>
{
public:
    PropertyClass();
};

} // namespace zek
