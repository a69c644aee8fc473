/*
 * Builds the classes DynamicVariable(X) for the template system: the argument given for the
 * parameter decides the class of the one variable added to the inherited ones.
 */
#include "Zek/Container/DynamicVariableClassGenerator.h"

#include "Zek/Container/DynamicVariable.h"

namespace zek
{

Class* DynamicVariableClassGenerator::DynamicVariableClass::getBaseClass()
{
    return resolveClassExpression ("DynamicVariable");
}

Object* DynamicVariableClassGenerator::DynamicVariableClass::createInstance()
{
    return new DynamicVariable();
}

void DynamicVariableClassGenerator::DynamicVariableClass::declareVariables (ExecutionContext& context)
{
    // "value" names the template parameter, which substitution turns into the parameter's class.
    declareVariable (context, "value", "value", false, AttributesHost());
}

Object* DynamicVariableClassGenerator::DynamicVariableClass::getVariable (Object& object, int index)
{
    // The own variable sits directly after the inherited ones, so with 3 inherited variables it
    // has index 3; other indexes go to the base lookup.
    if (index == getNumInheritedVariables())
        if (auto* variable = dynamic_cast<DynamicVariable*> (&object))
            return variable->getValue();

    return Class::getVariable (object, index);
}

std::unique_ptr<TemplateGeneratedClass> DynamicVariableClassGenerator::createClass()
{
    return std::make_unique<DynamicVariableClass>();
}

void DynamicVariableClassGenerator::declareParameters (ExecutionContext&)
{
    // Must keep the name used as class text in declareVariables, which refers to this parameter.
    addParameter ("value", "Object");
}

} // namespace zek
