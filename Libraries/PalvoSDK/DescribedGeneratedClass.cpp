/*
 * Answers for a generated class out of its description table: base class, attributes, variables
 * and access to them. The generator gives each class it creates a copy of one shared description,
 * and declares the parameters that the table's expressions may name.
 */
#include "PalvoSDK/DescribedGeneratedClass.h"

namespace palvo
{

zek::Class* DescribedGeneratedClass::getBaseClass()
{
    // The parameter names of the expression are replaced by their values.
    if (description.baseExpression.isNotEmpty())
        return resolveClassExpression (description.baseExpression);

    return description.baseClass != nullptr ? description.baseClass() : nullptr;
}

void DescribedGeneratedClass::declareAttributes (zek::ExecutionContext& context)
{
    if (description.declareOtherAttributes != nullptr)
        description.declareOtherAttributes (*this);

    for (auto& a : description.attributes)
        declareAttribute (context, a.first, a.second);

    TemplateGeneratedClass::declareAttributes (context);
}

void DescribedGeneratedClass::declareVariables (zek::ExecutionContext& context)
{
    // Declared in the table's order, because getVariable turns an index back into a position in
    // the same table.
    for (auto& v : description.variables)
        declareVariable (context, v.typeExpression, v.name, v.readOnly, zek::parseVariableAttributes (*this, context, v));
}

zek::Object* DescribedGeneratedClass::getVariable (zek::Object& object, int index)
{
    // With 3 inherited variables, index 4 is the table's entry 1, while index 2 gives -1 and is
    // left to the base class.
    const auto own = index - getNumInheritedVariables();

    if (own >= 0 && own < (int) description.variables.size())
        return description.variables[(size_t) own].access (object);

    return Class::getVariable (object, index);
}

std::unique_ptr<zek::TemplateGeneratedClass> DescribedGeneratedClassGenerator::createClass()
{
    return std::make_unique<DescribedGeneratedClass> (description);
}

void DescribedGeneratedClassGenerator::declareParameters (zek::ExecutionContext&)
{
    for (auto& name : parameterNames)
        addParameter (name, "Object");
}

} // namespace palvo
