/*
 * Gives the signature's three member objects their parent and describes them to the class system.
 */
#include "Zek/Container/DynamicVariableSignature.h"

namespace zek
{

DynamicVariableSignature::DynamicVariableSignature()
{
    // The members are objects themselves and get the signature as parent here; the constructor
    // with a name delegates to this one, so it sets the same parents.
    friendlyName.setParent (this);
    defaultValue.setParent (this);
    attributes.setParent (this);
}

DynamicVariableSignature::DynamicVariableSignature (const juce::String& name) : DynamicVariableSignature()
{
    // Sets the name without notification, as the signature is still being constructed.
    friendlyName.setValue (name, Notify::no);
}

DynamicVariableSignature::~DynamicVariableSignature() = default;

juce::String DynamicVariableSignature::getName() const
{
    return friendlyName.getValue();
}

//==============================================================================
DynamicVariableSignatureClass::DynamicVariableSignatureClass()
    : CppClassOf ({ "Object", false, {},
                    {
                        ZEK_VARIABLE (DynamicVariableSignature, friendlyName, "String", false),
                        ZEK_VARIABLE (DynamicVariableSignature, defaultValue, "ObjectOwnedPointer", true),
                        ZEK_VARIABLE (DynamicVariableSignature, attributes, "Map({key=String,value=State})", false)
                    } })
{
}

} // namespace zek
