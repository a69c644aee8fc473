#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectMap.h"
#include "Zek/Core/StateObject.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace zek
{

//==============================================================================
/**
    What a dynamic variable is declared with: the name shown for it, an owned copy of its default
    value (or nothing) and free attributes ("identifier", "readonly"...) as text keys to State values.
    The dynamic variable builds its value's declaration from it.
*/
class DynamicVariableSignature : public Object
{
public:
    /** An empty name, no default, no attributes. */
    DynamicVariableSignature();
    explicit DynamicVariableSignature (const juce::String& name);
    ~DynamicVariableSignature() override;

    /** The friendly name (also when it is empty: a signature is named by nothing else). */
    juce::String getName() const override;

    StringObject friendlyName;
    /** Read-only: set by the dynamic variable's setDefaultValue. */
    ObjectOwnedPointer defaultValue;
    /** Map({key=String,value=State}). */
    Map<StringObject, StateObject> attributes;
};

/** The meta-class "DynamicVariableSignature": base "Object", variables friendlyName, defaultValue
    (read-only) and attributes. */
class DynamicVariableSignatureClass : public CppClassOf<DynamicVariableSignature, DynamicVariableSignatureClass>
{
public:
    DynamicVariableSignatureClass();
};

} // namespace zek
