#pragma once

#include "Zek/Core/TemplateGeneratedClass.h"

namespace palvo
{

//==============================================================================
/**
    A class generated for its class parameters and described by a table: its base class, how its
    instances are made, the class attributes it declares before the parameters', and its own
    variables (written with ZEK_VARIABLE; their type expressions may name the parameters).
*/
class DescribedGeneratedClass : public zek::TemplateGeneratedClass
{
public:
    /** Whether the generated classes make no instances of their own. */
    enum class Abstract { no, yes };

    struct Description
    {
        /** The base class, when baseExpression is empty. */
        zek::Class* (*baseClass)();
        /** A new instance; null for an abstract class. */
        zek::Object* (*create)();
        std::vector<std::pair<juce::String, juce::String>> attributes;  ///< name, State text
        std::vector<zek::VariableSpec> variables;
        Abstract abstract = Abstract::no;
        /** The base class as an expression of the parameters ("Function({input=input,output=output})"),
            resolved for each generated class; empty: baseClass. */
        juce::String baseExpression = {};
        /** Declares attributes that are no State texts (shader sources), before the table's; may be null. */
        void (*declareOtherAttributes) (zek::Class&) = nullptr;
    };

    explicit DescribedGeneratedClass (Description d) : description (std::move (d)) {}

    bool isAbstract() const override                { return description.abstract == Abstract::yes; }
    zek::Class* getBaseClass() override;
    zek::Object* createInstance() override          { return description.create != nullptr ? description.create() : nullptr; }
    void declareAttributes (zek::ExecutionContext& context) override;
    void declareVariables (zek::ExecutionContext& context) override;
    /** The inherited indices through the base class; the next ones are the table's variables. */
    zek::Object* getVariable (zek::Object& object, int index) override;

private:
    Description description;
};

/** The generator of a DescribedGeneratedClass family: its parameters, each a class deriving from Object. */
class DescribedGeneratedClassGenerator : public zek::TemplateClassGenerator
{
public:
    DescribedGeneratedClassGenerator (juce::String parameter, DescribedGeneratedClass::Description d)
        : parameterNames (parameter), description (std::move (d)) {}
    DescribedGeneratedClassGenerator (juce::StringArray parameters, DescribedGeneratedClass::Description d)
        : parameterNames (std::move (parameters)), description (std::move (d)) {}

protected:
    std::unique_ptr<zek::TemplateGeneratedClass> createClass() override;
    void declareParameters (zek::ExecutionContext& context) override;

private:
    juce::StringArray parameterNames;
    DescribedGeneratedClass::Description description;
};

} // namespace palvo
