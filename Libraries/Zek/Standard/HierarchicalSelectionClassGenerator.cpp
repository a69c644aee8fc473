/*
 * Describes the template HierarchicalSelection(T) by its parameter target and its base class;
 * DescribedTemplateClassGenerator does the rest.
 */
#include "Zek/Standard/HierarchicalSelectionClassGenerator.h"

namespace zek
{

HierarchicalSelectionClassGenerator::HierarchicalSelectionClassGenerator()
    : DescribedTemplateClassGenerator ({ { "target", "Object" } },
                                      { "HierarchicalSelection", true })
{
}

} // namespace zek
