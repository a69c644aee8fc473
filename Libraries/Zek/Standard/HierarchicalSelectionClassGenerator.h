#pragma once

#include "Zek/Core/TemplateGeneratedClass.h"

namespace zek
{

//==============================================================================
/**
    The generator "HierarchicalSelection": one parameter target (any class). HierarchicalSelection(T)
    derives from HierarchicalSelection, stays abstract like it, and only adds the class attribute
    target = T, which tells its selections which objects are leaves.
*/
class HierarchicalSelectionClassGenerator : public DescribedTemplateClassGenerator
{
public:
    HierarchicalSelectionClassGenerator();

    /** The generated classes (abstract, like their base). */
    using HierarchicalSelectionClass = DescribedTemplateClass;
};

} // namespace zek
