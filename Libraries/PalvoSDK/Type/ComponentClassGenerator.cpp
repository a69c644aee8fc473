/*
 * Builds template classes from a ComponentTemplate table. The generator declares the parameter and
 * creates a ComponentGeneratedClass, which takes its base class, attributes and variables from the
 * same description. Both keep that description by reference, so the table must outlive them.
 */
#include "PalvoSDK/Type/ComponentClassGenerator.h"

#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/State.h"

namespace palvo
{

zek::Class* ComponentGeneratedClass::getBaseClass()
{
    return resolveClassExpression (description.plainClassName);
}

void ComponentGeneratedClass::declareAttributes (zek::ExecutionContext& context)
{
    if (description.friendlyNameExpression != nullptr)
        declareAttribute (context, "friendlyNameExpression", juce::String ("\"") + description.friendlyNameExpression + "\"");

    TemplateGeneratedClass::declareAttributes (context);
}

void ComponentGeneratedClass::declareVariables (zek::ExecutionContext& context)
{
    for (auto& variable : description.variables)
    {
        zek::AttributesHost attributes;

        if (variable.defaultText != nullptr)
            attributes.setAttribute ("default", zek::State::readFromText (context, variable.defaultText,
                                                                          juce::String ("Declaration of ::") + variable.name + "::default"));

        declareVariable (context, variable.typeExpression, variable.name, false, attributes);
    }
}

zek::Object* ComponentGeneratedClass::getVariable (zek::Object& object, int index)
{
    // Table variables are numbered after the inherited ones: with 2 inherited, index 3 gives own =
    // 1, the table's second entry. A negative own, an own past the table or a null from variableOf
    // falls through to the base lookup with the unshifted index.
    const auto own = index - getNumInheritedVariables();

    if (own >= 0 && own < (int) description.variables.size())
        if (auto* variable = description.variableOf (object, own))
            return variable;

    return Class::getVariable (object, index);
}

std::unique_ptr<zek::TemplateGeneratedClass> ComponentClassGenerator::createClass()
{
    return std::make_unique<ComponentGeneratedClass> (description);
}

void ComponentClassGenerator::declareParameters (zek::ExecutionContext&)
{
    addParameter (description.parameterName, "Object");
}

} // namespace palvo
