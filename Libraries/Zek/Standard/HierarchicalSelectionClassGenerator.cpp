#include "Zek/Standard/HierarchicalSelectionClassGenerator.h"

namespace zek
{

Class* HierarchicalSelectionClassGenerator::HierarchicalSelectionClass::getBaseClass()
{
    return resolveClassExpression ("HierarchicalSelection");
}

std::unique_ptr<TemplateGeneratedClass> HierarchicalSelectionClassGenerator::createClass()
{
    return std::make_unique<HierarchicalSelectionClass>();
}

void HierarchicalSelectionClassGenerator::declareParameters (ExecutionContext&)
{
    addParameter ("target", "Object");
}

} // namespace zek
