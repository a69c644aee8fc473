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
class HierarchicalSelectionClassGenerator : public TemplateClassGenerator
{
public:
    /** The generated class HierarchicalSelection(T). */
    class HierarchicalSelectionClass : public TemplateGeneratedClass
    {
    public:
        bool isAbstract() const override            { return true; }
        /** HierarchicalSelection. */
        Class* getBaseClass() override;
        /** Null: a generated selection class has no instances of its own. */
        Object* createInstance() override           { return nullptr; }
    };

protected:
    std::unique_ptr<TemplateGeneratedClass> createClass() override;
    void declareParameters (ExecutionContext& context) override;
};

} // namespace zek
