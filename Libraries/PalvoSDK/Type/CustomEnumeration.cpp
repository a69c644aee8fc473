/*
 * Keeps a choice as its label text and translates it to and from integers by searching an owned
 * list of labelled values. The selected integer is not stored but looked up on each request, so
 * editing the elements can change it while the text stays. Copying and comparing cover both text
 * and elements, whereas an ordinary export writes the text alone. The dynamic variable refreshes
 * its value's elements from a prototype before the base update runs.
 */
#include "PalvoSDK/Type/CustomEnumeration.h"

#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

CustomEnumerationElement::CustomEnumerationElement()
{
    value.setParent (this);
    label.setParent (this);
}

CustomEnumerationElement::~CustomEnumerationElement() = default;

CustomEnumerationElementClass* CustomEnumerationElement::getStaticClass() noexcept     { return CustomEnumerationElementClass::getInstance(); }

//==============================================================================
CustomEnumeration::CustomEnumeration()      { elements.setParent (this); }
CustomEnumeration::~CustomEnumeration() = default;

CustomEnumerationClass* CustomEnumeration::getStaticClass() noexcept   { return CustomEnumerationClass::getInstance(); }

void CustomEnumeration::addElement (const juce::String& label, int value)
{
    // Duplicates are not rejected: a second element with an existing label is stored, but lookups
    // by label stop at the first one.
    auto* element = new CustomEnumerationElement();
    element->label.setValue (label);
    element->value.setValue (value);
    elements.append (element, true);
}

const CustomEnumerationElement* CustomEnumeration::findByLabel (const juce::String& label, int* index) const
{
    // The comparison is exact, including case. The index is written only on a match, so a caller
    // must initialise it or test the returned pointer first.
    for (int i = 0; i < elements.getNumElements(); ++i)
    {
        if (auto* element = elements.getTypedElement (i); element != nullptr && element->label.getValue() == label)
        {
            if (index != nullptr)
                *index = i;

            return element;
        }
    }

    return nullptr;
}

int CustomEnumeration::getSelectedValue() const
{
    // A result of 0 is ambiguous: it may be the value of the chosen element, or mean that the text
    // matches no label.
    auto* element = findByLabel (getValue());
    return element != nullptr ? element->value.getValue() : 0;
}

void CustomEnumeration::selectValue (int key, zek::Notify notify)
{
    // With A = 5 and B = 5, key 5 selects A. An unknown key leaves the text alone and sends no
    // notification.
    for (int i = 0; i < elements.getNumElements(); ++i)
    {
        if (auto* element = elements.getTypedElement (i); element != nullptr && element->value.getValue() == key)
        {
            setValue (element->label.getValue(), notify);
            return;
        }
    }
}

juce::String CustomEnumeration::getChoiceHint (const juce::String& choice) const
{
    int index = 0;
    auto* element = findByLabel (choice, &index);

    // With elements A = 0 and B = 5, A equals its position 0 and gives no hint, while B stands at
    // position 1 and gives its value 5 as text.
    if (element == nullptr || element->value.getValue() == index)
        return {};

    return element->value.toString();
}

void CustomEnumeration::getChoices (juce::StringArray& choices) const
{
    for (auto* element : elements.getElements())
        if (auto* typed = dynamic_cast<CustomEnumerationElement*> (element))
            choices.add (typed->label.getValue());
}

bool CustomEnumeration::copyTo (zek::Object& target) const
{
    // The base copies the text first; if it refuses the target, the elements are left untouched
    // too.
    if (! zek::StringObject::copyTo (target))
        return false;

    if (auto* other = dynamic_cast<CustomEnumeration*> (&target); other != nullptr && other != this)
    {
        // The target list takes this list's class before its contents, so both have the same class
        // when the copy starts. The cast is there only to call getClass() on a const list.
        other->elements.setClass (const_cast<zek::OwnedVector<CustomEnumerationElement>&> (elements).getClass());
        elements.copyTo (other->elements);
    }

    return true;
}

bool CustomEnumeration::equals (const zek::Object& other) const
{
    auto* enumeration = dynamic_cast<const CustomEnumeration*> (&other);
    // The same text over different elements is not equal, since it could stand for another
    // integer.
    return enumeration != nullptr && enumeration->getValue() == getValue() && elements.equals (enumeration->elements);
}

bool CustomEnumeration::assignTo (zek::Object& target) const
{
    if (auto* integer = dynamic_cast<zek::Integer*> (&target))
    {
        integer->setValue (getSelectedValue());
        return true;
    }

    if (auto* enumeration = dynamic_cast<CustomEnumeration*> (&target))
    {
        enumeration->setValue (getValue());

        // An enumeration without elements passes on its text only, so the target keeps its own
        // choices. Equal lists are skipped, which avoids rewriting the target's elements for
        // nothing.
        if (! elements.isEmpty() && ! elements.equals (enumeration->elements))
        {
            enumeration->elements.setClass (const_cast<zek::OwnedVector<CustomEnumerationElement>&> (elements).getClass());
            elements.copyTo (enumeration->elements);
        }

        return true;
    }

    return zek::ConfigurableString::assignTo (target);
}

bool CustomEnumeration::assignFrom (const zek::Object& source)
{
    // Integers are tested before the base sees the source, so they go through the elements. The
    // assignment counts as done even when no element has the value, and the text then stays as it
    // was.
    if (auto* integer = dynamic_cast<const zek::Integer*> (&source))
    {
        selectValue (integer->getValue());
        return true;
    }

    return zek::StringObject::assignFrom (source);
}

bool CustomEnumeration::canAssignFrom (const zek::Object& source) const
{
    return dynamic_cast<const zek::Integer*> (&source) != nullptr || zek::StringObject::canAssignFrom (source);
}

bool CustomEnumeration::isConvertibleTo (zek::Object& target)
{
    return dynamic_cast<zek::Integer*> (&target) != nullptr || dynamic_cast<CustomEnumeration*> (&target) != nullptr
        || zek::ConfigurableString::isConvertibleTo (target);
}

bool CustomEnumeration::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // The comparison is by address, so it hides this instance's own list and leaves the decision
    // on other variables to the base.
    return &variable != &elements && zek::ConfigurableString::isVariableVisible (variable, declarator);
}

void CustomEnumeration::exportTo (zek::ObjectExporter& exporter) const
{
    exporter.writeStringVariable ("value", getValue());

    // The elements are read-only: only exports that carry read-only variables (undo, copies) hold them.
    if (exporter.hasFlag (zek::ObjectExporter::exportReadOnlyVariables))
        exporter.writeObjectVariable ("elements", elements);
}

bool CustomEnumeration::load (zek::ObjectImporter& importer)
{
    // A State of variables is read entry by entry and reaches loadVariable by name; other State
    // types are read directly as the text.
    if (importer.getStateType() == zek::State::Type::variables)
        return zek::Object::load (importer);

    return zek::StringObject::load (importer);
}

bool CustomEnumeration::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // This is the counterpart of the "value" entry written by exportTo: its content is read as the
    // string itself.
    if (name == "value")
        return zek::StringObject::load (importer);

    return zek::ConfigurableString::loadVariable (importer, name);
}

//==============================================================================
void CustomEnumerationDynamicVariable::update (const zek::Object* prototype, const zek::Object* defaultValue,
                                               const zek::DynamicVariableAttributes& attributes)
{
    auto* source = dynamic_cast<const CustomEnumeration*> (prototype);
    auto* own = dynamic_cast<CustomEnumeration*> (getValue());

    // Nothing is copied when either side is not a CustomEnumeration, or when the value is the
    // prototype itself. Otherwise the copy comes before the base update, so the elements are
    // already in place when that handles the prototype and the default value.
    if (source != nullptr && own != nullptr && source != own)
    {
        own->elements.setClass (const_cast<zek::OwnedVector<CustomEnumerationElement>&> (source->elements).getClass());
        source->elements.copyTo (own->elements);
    }

    zek::DynamicVariable::update (prototype, defaultValue, attributes);
}

CustomEnumerationDynamicVariableClass* CustomEnumerationDynamicVariable::getStaticClass() noexcept
{
    return CustomEnumerationDynamicVariableClass::getInstance();
}

//==============================================================================
CustomEnumerationElementClass::CustomEnumerationElementClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (CustomEnumerationElement, value, "Integer", false),
                      ZEK_VARIABLE (CustomEnumerationElement, label, "String", false) } })
{
}

CustomEnumerationClass::CustomEnumerationClass()
    : CppClassOf ({ "ConfigurableString", false, {},
                    { ZEK_VARIABLE (CustomEnumeration, elements, "OwnedVector(CustomEnumerationElement)", true) } })
{
}

CustomEnumerationDynamicVariableClass::CustomEnumerationDynamicVariableClass()
    : CppClassOf ({ "DynamicVariable(CustomEnumeration)", false })
{
}

} // namespace palvo
