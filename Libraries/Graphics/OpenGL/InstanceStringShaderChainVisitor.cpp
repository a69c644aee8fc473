// The instance walk written out as text, for looking at what a draw's chain holds.

#include "Graphics/OpenGL/InstanceStringShaderChainVisitor.h"

#include "Graphics/Context/CustomShaderInterface.h"
#include "Graphics/OpenGL/ShaderHashShaderChainVisitor.h"
#include "Graphics/OpenGL/ShaderHashing.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"

namespace graphics
{

// Every entry passes through here, which keeps text and hash in step. Appending "Int(3)" to
// "Bool(1)" gives "Bool(1), Int(3)"; the separator is skipped for the first entry.
void InstanceStringShaderChainVisitor::append (const juce::String& entry, juce::uint64 valueHash)
{
    if (text.isNotEmpty())
        text << ", ";
    text << entry;
    shaderhash::combine (hash, valueHash);
}

// Writes the object's own entries first, then lets the base class carry on with what the structure
// holds, so an object precedes its contents in the text.
void InstanceStringShaderChainVisitor::visitObject (zek::Object& object, const ShaderStructure& structure)
{
    append ("Pointer(" + object.getClassName() + " " + juce::String::toHexString ((juce::pointer_sized_int) &object) + ")",
            shaderhash::hashOfAddress (&object));
    // The cast is tried only for structures marked custom; an object that does not implement the
    // interface adds no second entry.
    if (structure.custom)
        if (auto* custom = dynamic_cast<CustomShaderInterface*> (&object))
            append ("Int(" + juce::String (custom->customHash) + ")", shaderhash::hashOf (custom->customHash));
    ShaderChainVisitor::visitObject (object, structure);
}

// Only a missing link is written here. A present one goes to the base class, and the object's
// entry comes from visitObject.
void InstanceStringShaderChainVisitor::visitPointer (const zek::VariableDeclaration* declaration, zek::Object* object)
{
    if (object == nullptr)
        append ("Pointer(<null>)", shaderhash::nullHash);
    else
        ShaderChainVisitor::visitPointer (declaration, object);
}

void InstanceStringShaderChainVisitor::visitSelection (const zek::VariableDeclaration* declaration, zek::ObjectSelection& selection)
{
    const auto count = (juce::uint64) selection.getNumSelected();
    // The count comes before the elements, so an empty selection still leaves "Int(0)". In the
    // text it looks just like an integer value of the same number; only its position tells them
    // apart.
    append ("Int(" + juce::String (count) + ")", shaderhash::hashOf (count));
    ShaderChainVisitor::visitSelection (declaration, selection);
}

void InstanceStringShaderChainVisitor::visitVector (const zek::VariableDeclaration* declaration, zek::ObjectOwnedVector& vector)
{
    const auto count = (juce::uint64) vector.getNumElements();
    append ("Int(" + juce::String (count) + ")", shaderhash::hashOf (count));
    ShaderChainVisitor::visitVector (declaration, vector);
}

// The first matching type decides the label: a true Boolean gives "Bool(1)". A value of any other
// type returns early and changes neither text nor hash.
void InstanceStringShaderChainVisitor::visitValue (const zek::VariableDeclaration*, zek::Object& value)
{
    juce::String entry;
    if (auto* boolean = dynamic_cast<zek::Boolean*> (&value))
        entry = "Bool(" + juce::String (boolean->getValue() ? 1 : 0) + ")";
    else if (auto* enumeration = dynamic_cast<zek::Enumeration*> (&value))
        entry = "Enum(" + enumeration->toString() + ")";
    else if (auto* integer = dynamic_cast<zek::Integer*> (&value))
        entry = "Int(" + juce::String (integer->getValue()) + ")";
    else if (auto* real = dynamic_cast<zek::Real*> (&value))
        entry = "Real(" + juce::String (real->getValue()) + ")";
    else
        return;

    juce::uint64 valueHash = 0;
    // Uses the shader hash visitor's own value hashing rather than hashing the printed text, so
    // the way a number is formatted has no effect on the hash.
    ShaderHashShaderChainVisitor::hashValue (value, valueHash);
    append (entry, valueHash);
}

} // namespace graphics
