#pragma once

#include "Zek/Core/TemplateGeneratedClass.h"

namespace palvo
{

//==============================================================================
/**
    A class generated for one class parameter and described by a table: its base class, how its
    instances are made, the class attributes it declares before the parameter's, and its own
    variables (written with ZEK_VARIABLE; their type expressions may name the parameter). Concrete.
*/
class DescribedGeneratedClass : public zek::TemplateGeneratedClass
{
public:
    struct Description
    {
        zek::Class* (*baseClass)();
        zek::Object* (*create)();
        std::vector<std::pair<juce::String, juce::String>> attributes;  ///< name, State text
        std::vector<zek::VariableSpec> variables;
    };

    explicit DescribedGeneratedClass (Description d) : description (std::move (d)) {}

    bool isAbstract() const override                { return false; }
    zek::Class* getBaseClass() override             { return description.baseClass(); }
    zek::Object* createInstance() override          { return description.create(); }
    void declareAttributes (zek::ExecutionContext& context) override;
    void declareVariables (zek::ExecutionContext& context) override;
    /** The inherited indices through the base class; the next ones are the table's variables. */
    zek::Object* getVariable (zek::Object& object, int index) override;

private:
    Description description;
};

/** The generator of a DescribedGeneratedClass family: one parameter, a class deriving from Object. */
class DescribedGeneratedClassGenerator : public zek::TemplateClassGenerator
{
public:
    DescribedGeneratedClassGenerator (juce::String parameter, DescribedGeneratedClass::Description d)
        : parameterName (std::move (parameter)), description (std::move (d)) {}

protected:
    std::unique_ptr<zek::TemplateGeneratedClass> createClass() override;
    void declareParameters (zek::ExecutionContext& context) override;

private:
    juce::String parameterName;
    DescribedGeneratedClass::Description description;
};

} // namespace palvo
