#pragma once

#include "Zek/Core/TemplateGeneratedClass.h"

namespace zek
{

//==============================================================================
/**
    The generator "DynamicVariable": one parameter "value" (any class). DynamicVariable(X) derives
    from "DynamicVariable", is creatable, and declares after the variables of DynamicVariable the
    variable "value" of class X, which is the value object of the dynamic variable.
*/
class DynamicVariableClassGenerator : public TemplateClassGenerator
{
public:
    /** The generated class DynamicVariable(X). */
    class DynamicVariableClass : public TemplateGeneratedClass
    {
    public:
        bool isAbstract() const override        { return false; }
        Class* getBaseClass() override;
        /** A dynamic variable with an empty name (its value comes when its class is set). */
        Object* createInstance() override;
        void declareVariables (ExecutionContext& context) override;
        /** The own variable "value" is the dynamic variable's value object. */
        Object* getVariable (Object& object, int index) override;
    };

protected:
    std::unique_ptr<TemplateGeneratedClass> createClass() override;
    void declareParameters (ExecutionContext& context) override;
};

} // namespace zek
