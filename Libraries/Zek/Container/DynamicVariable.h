#pragma once

#include "Zek/Container/DynamicVariableSignature.h"
#include "Zek/Container/ObjectOptionValue.h"
#include "Zek/Core/View.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <utility>
#include <vector>

namespace zek
{

/** The free attributes a dynamic variable is declared with: (name, State) pairs, in order. */
using DynamicVariableAttributes = std::vector<std::pair<juce::String, StatePtr>>;

//==============================================================================
/**
    A variable that an object acquires at run time (a shader parameter, a user's custom parameter):
    a signature, a value object of the class's "value" attribute, and an optional link to another
    object of that class whose value it mirrors both ways.

    Concrete dynamic variables are instances of the generated classes DynamicVariable(X); their
    declared variable "value" is the value object. The declaration of the value is rebuilt from the
    signature on request (getValueDeclaration).

    The flag bits Object::dynamicVariableGuard are set while a value travels between the value and
    the linked object, so that the copy's own change notification does not send it back.
*/
class DynamicVariable : public Object, public View
{
public:
    /** No value until the class is set (Class::createObject sets it). */
    DynamicVariable();
    ~DynamicVariable() override;

    //==============================================================================
    /** The class named by the "value" attribute of this object's class (X for DynamicVariable(X)).
        A derived class may answer a base of it: the link then reaches any object of that base, and
        declarations match the variable by it; the value object keeps the attribute's class. */
    virtual Class* getValueClass();
    /** setDefaultValue (defaultValue), then setAttributes (attributes); the value is left alone. */
    virtual void update (const Object* value, const Object* defaultValue, const DynamicVariableAttributes& attributes);
    /** Copies the value into the linked object when the link resolves to an object of the value's
        class and no copy is under way. */
    virtual void pushValueToLink();
    /** A copy of object without parent (counted at 0), or null when its class makes none. */
    virtual Object* copyForDefault (const Object& object);

    //==============================================================================
    /** The State string of the value declaration's "identifier" attribute, else getName(). */
    juce::String getIdentifier();
    /** The signature's friendly name; the generic name when it is empty. */
    juce::String getName() const override;

    /** Points the link at object (with notification); with push, sends the value there. */
    void setLink (Object* object, bool push);
    ObjectWeakPointer& getLink() noexcept                       { return link; }

    /** Takes a copy of object as the signature's default (into the held default when it has the
        same class); null empties the default. */
    void setDefaultValue (const Object* object);
    /** Brings the signature's attributes in line with the list: changed entries take the new State,
        new ones are added, and when the list is shorter than the map the entries it does not name
        are removed. */
    void setAttributes (const DynamicVariableAttributes& attributes);

    /** The declaration of the value, refreshed from the signature. */
    VariableDeclaration& getValueDeclaration();

    DynamicVariableSignature& getSignature() noexcept           { return dynamicVariableSignature; }
    /** The value object, or null before the class is set. */
    Object* getValue() const noexcept                           { return value.get(); }
    /** When candidate is the value: the signature's default (null when none), and true. */
    bool findDynamicValueDefault (const Object& candidate, Object*& declaredDefault) const override;
    /** True when copies between the value and the link are under way. */
    bool isSynchronising() const noexcept                       { return (getFlags() & dynamicVariableGuard) == dynamicVariableGuard; }

    /** A new dynamic variable of cls (without parent, counted at 0) named identifier, whose value
        takes value (copied when the classes are equal, converted otherwise), with the default and
        attributes given. Null when cls creates nothing of this type. */
    static DynamicVariable* createDynamicVariable (Class* cls, const juce::String& identifier, const Object& value,
                                                   const Object* defaultValue, const DynamicVariableAttributes& attributes);

    //==============================================================================
    void setClass (Class* newClass) override;
    VariableDeclaration* getVariableDeclaration (const Object& variable) const override;
    void exportVariable (ObjectExporter& exporter, int index) const override;
    bool loadVariable (ObjectImporter& importer, const juce::String& name) override;
    void variableChanged (Object& variable, Object& changedObject) override;

    // View
    void objectChanged (Object& viewed, Object& changedObject) override;

    /** The signature: the only declared variable of "DynamicVariable". */
    DynamicVariableSignature dynamicVariableSignature;

private:
    ObjectOptionValue value;
    ObjectWeakPointer link;
    ObjectWeakPointer observedLink;
    VariableDeclaration valueDeclaration;
    /** The signature's attributes as they were the last time they changed. */
    AttributesHost signatureAttributes;

    /** Copies every entry of the signature's attributes into the value declaration. */
    void refreshDeclarationAttributes();
    /** Sets or clears the guard bits. */
    void setGuard (bool on) noexcept                            { setFlag (dynamicVariableGuard, on); }
};

/** The meta-class "DynamicVariable": abstract, base "Object", friendlyName "Custom Parameter",
    one variable dynamicVariableSignature. */
class DynamicVariableClass : public CppClassOf<DynamicVariable, DynamicVariableClass>
{
public:
    DynamicVariableClass();
};

} // namespace zek
