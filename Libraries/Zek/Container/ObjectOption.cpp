/*
 * Pairs a Boolean switch with content that can be edited only while the switch is on. ObjectOption
 * holds one value object, created from the "value" attribute of the first class that names one,
 * and passes conversions on to it. Optional instead ties the variables of its derived classes to
 * the switch. The generator builds the option classes and exposes the held value as a variable
 * after the inherited ones.
 */
#include "Zek/Container/ObjectOption.h"

#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/State.h"

namespace zek
{

//==============================================================================
ObjectOption::ObjectOption()
{
    enabled.setParent (this);
}

ObjectOption::ObjectOption (Class* valueClass)
{
    enabled.setParent (this);
    value.createIfEmpty (valueClass, this);
}

ObjectOption::~ObjectOption() = default;

void ObjectOption::setClass (Class* newClass)
{
    Object::setClass (newClass);

    // The first class that names a value class gives the option its value; a later one keeps it, so
    // that whatever refers to the value object stays valid.
    if (value.isEmpty() && newClass != nullptr)
        if (auto* valueClass = newClass->getClassAttribute ("value", nullptr))
            value.createIfEmpty (valueClass, this);
}

// The held value is asked first, then the option itself; enabled plays no part, so a disabled
// option still converts.
bool ObjectOption::isConvertibleTo (Object& target)
{
    if (auto* held = value.get())
        if (held->isConvertibleTo (target))
            return true;

    return Object::isConvertibleTo (target);
}

// Follows the order of isConvertibleTo. Once the value accepts the target its result is final: a
// failed conversion does not fall back to the option.
bool ObjectOption::assignTo (Object& target) const
{
    if (auto* held = value.get())
        if (held->isConvertibleTo (target))
            return held->convertTo (target);

    return Object::assignTo (target);
}

juce::String ObjectOption::toString() const
{
    return enabled.getValue() ? value.toString() : juce::String ("<optional>");
}

bool ObjectOption::isVariableEditable (const Object& variable, VariableDependenciesDeclarator& declarator) const
{
    const auto editable = Object::isVariableEditable (variable, declarator);

    if (&variable != value.get())
        return editable;

    // Declared because the answer changes with enabled: with it off, the value is not editable
    // even if the base class allows it.
    declarator.declareDependency (const_cast<Boolean&> (enabled));
    return editable && enabled.getValue();
}

//==============================================================================
Optional::Optional()
{
    enabled.setParent (this);
}

Optional::~Optional() = default;

// The alias is checked before the regular lookup, so it hides any variable of a derived class that
// is named "enable".
Object* Optional::findVariable (const juce::String& name) const
{
    // Older States call the switch "enable".
    if (name == "enable")
        return const_cast<Boolean*> (&enabled);

    return Object::findVariable (name);
}

bool Optional::isVariableEditable (const Object& variable, VariableDependenciesDeclarator& declarator) const
{
    const auto editable = Object::isVariableEditable (variable, declarator);

    // The switch keeps the base answer; tied to itself, it could not be edited back on once off.
    if (&variable == &enabled)
        return editable;

    declarator.declareDependency (const_cast<Boolean&> (enabled));
    return editable && enabled.getValue();
}

//==============================================================================
ObjectOptionClass::ObjectOptionClass()
    : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (ObjectOption, enabled, "Boolean", false) } })
{
}

OptionalClass::OptionalClass()
    : CppClassOf ({ "Object", true, {}, { ZEK_VARIABLE (Optional, enabled, "Boolean", false) } })
{
}

//==============================================================================
Class* OptionClassGenerator::ObjectOptionClass::getBaseClass()
{
    return resolveClassExpression ("ObjectOption");
}

// The instance starts without a value; ObjectOption::setClass creates it from the class it is
// given.
Object* OptionClassGenerator::ObjectOptionClass::createInstance()
{
    return new ObjectOption();
}

void OptionClassGenerator::ObjectOptionClass::declareAttributes (ExecutionContext& context)
{
    declareAttribute (context, "friendlyNameExpression",
                      State::readFromText (context, "\"%1 (Optional)\"", "Declaration of ObjectOption::friendlyNameExpression"));
    TemplateGeneratedClass::declareAttributes (context);
}

void OptionClassGenerator::ObjectOptionClass::declareVariables (ExecutionContext& context)
{
    // The type "value" is the template parameter, substituted when the expression is resolved.
    declareVariable (context, "value", "value", false, {});
}

Object* OptionClassGenerator::ObjectOptionClass::getVariable (Object& object, int index)
{
    // The value is the one variable declared here, so its index equals the inherited count: with
    // one inherited variable, index 0 goes to the base class and index 1 is the value.
    if (index == getNumInheritedVariables())
        if (auto* option = dynamic_cast<ObjectOption*> (&object))
            return option->value.get();

    return Class::getVariable (object, index);
}

std::unique_ptr<TemplateGeneratedClass> OptionClassGenerator::createClass()
{
    return std::make_unique<ObjectOptionClass>();
}

void OptionClassGenerator::declareParameters (ExecutionContext&)
{
    // The name must match the attribute read in ObjectOption::setClass and the type named in
    // declareVariables.
    addParameter ("value", "Object");
}

} // namespace zek
