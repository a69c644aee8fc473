#pragma once

#include "Zek/Atomic/ConfigurableString.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Container/DynamicVariable.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

class CustomEnumerationElementClass;
class CustomEnumerationClass;
class CustomEnumerationDynamicVariableClass;

//==============================================================================
/** One choice of a custom enumeration: an integer value and its label. */
class CustomEnumerationElement : public zek::Object
{
public:
    CustomEnumerationElement();
    ~CustomEnumerationElement() override;

    zek::Integer value;
    zek::StringObject label;

    static CustomEnumerationElementClass* getStaticClass() noexcept;
};

/**
    A choice among labelled integer values that are data, not a registered enumeration: the text is
    the label of the current choice, and the value converts to and from integers through the
    elements. Lookups take the first element that matches. Ordinary exports keep only the chosen
    label ("value"); exports with the read-only variables carry the elements too.
*/
class CustomEnumeration : public zek::ConfigurableString
{
public:
    CustomEnumeration();
    ~CustomEnumeration() override;

    /** Read-only in editors, and never shown. */
    zek::OwnedVector<CustomEnumerationElement> elements;

    /** Appends an element with that label and value. */
    void addElement (const juce::String& label, int value);
    /** The value of the first element labelled as the text; 0 when none is. */
    int getSelectedValue() const;
    /** The text := the label of the first element of that value; nothing when none has it. */
    void selectValue (int key, zek::Notify notify = zek::Notify::yes);
    /** The value of the first element labelled choice as a text, unless it equals the element's
        position (then, and for an unknown choice, empty). */
    juce::String getChoiceHint (const juce::String& choice) const;

    static CustomEnumerationClass* getStaticClass() noexcept;

    /** The labels, in element order, after what the list held. */
    void getChoices (juce::StringArray& choices) const override;
    /** The editor's side text of a choice: getChoiceHint. */
    juce::String getChoiceDescription (const juce::String& choice) const override   { return getChoiceHint (choice); }

    bool copyTo (zek::Object& target) const override;
    bool equals (const zek::Object& other) const override;
    /** An Integer takes the selected value; another custom enumeration the text, and the elements
        when this one has any. */
    bool assignTo (zek::Object& target) const override;
    /** An Integer selects by value; any other text is taken as the text. */
    bool assignFrom (const zek::Object& source) override;
    bool canAssignFrom (const zek::Object& source) const override;
    bool isConvertibleTo (zek::Object& target) override;
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    void exportTo (zek::ObjectExporter& exporter) const override;
    /** A State of variables by name; a plain string as the text. */
    bool load (zek::ObjectImporter& importer) override;
    /** "value" is the text; other entries (the elements) by the object model's rule. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

private:
    const CustomEnumerationElement* findByLabel (const juce::String& label, int* index = nullptr) const;
};

/** The dynamic variable of a custom enumeration: declared again from a prototype, it takes the
    prototype's elements whatever its value had before. */
class CustomEnumerationDynamicVariable : public zek::DynamicVariable
{
public:
    CustomEnumerationDynamicVariable() = default;

    void update (const zek::Object* value, const zek::Object* defaultValue, const zek::DynamicVariableAttributes& attributes) override;

    static CustomEnumerationDynamicVariableClass* getStaticClass() noexcept;
};

/** "CustomEnumerationElement": value (Integer), label (String). */
class CustomEnumerationElementClass : public zek::CppClassOf<CustomEnumerationElement, CustomEnumerationElementClass>
{
public:
    CustomEnumerationElementClass();
};

/** "CustomEnumeration": base "ConfigurableString", elements (read-only). */
class CustomEnumerationClass : public zek::CppClassOf<CustomEnumeration, CustomEnumerationClass>
{
public:
    CustomEnumerationClass();
};

/** "CustomEnumerationDynamicVariable": base "DynamicVariable(CustomEnumeration)". */
class CustomEnumerationDynamicVariableClass : public zek::CppClassOf<CustomEnumerationDynamicVariable, CustomEnumerationDynamicVariableClass>
{
public:
    CustomEnumerationDynamicVariableClass();
};

} // namespace palvo
