#pragma once

#include "Zek/Core/ClassGenerator.h"

namespace zek
{

//==============================================================================
/**
    The base of every meta-class made by a TemplateClassGenerator: it keeps the parameter values it was
    generated with, in order, and declares each one as a class attribute of the parameter's name (so
    "target" of OwnedVector(Layer) answers Layer). Its friendly name follows the family's
    "friendlyNameExpression", where %1, %2... stand for the parameters.

    A family's meta-class derives from it, supplies isAbstract, getBaseClass and createInstance, and
    usually declares its "friendlyNameExpression" before calling declareAttributes of this class.
*/
class TemplateGeneratedClass : public Class
{
public:
    TemplateGeneratedClass();
    ~TemplateGeneratedClass() override;

    /** Appends a parameter value (no check for an existing name); called by the generator only. */
    void setParameter (const juce::String& name, const StatePtr& value);

    int getNumParameterValues() const noexcept                  { return (int) parameterValues.size(); }
    const juce::String& getParameterValueName (int index) const;
    /** The value of the parameter at index; an empty handle when out of range. */
    StatePtr getParameterValue (int index) const;
    /** The value of the first parameter of that name; an empty handle when there is none. */
    StatePtr findParameterValue (const juce::String& name) const;

    /** Declares every parameter value as a class attribute of its name, in order. */
    void declareAttributes (ExecutionContext& context) override;
    /** The "friendlyNameExpression" with %1..%9 replaced by the parameters; the default rule when the
        class has none or inherits the same one from its base. */
    juce::String computeFriendlyName() override;

private:
    struct ParameterValue
    {
        juce::String name;
        StatePtr value;
    };

    std::vector<ParameterValue> parameterValues;

    juce::String describeParameter (int index) const;
};

//==============================================================================
/**
    A generator whose parameters are classes, each required to inherit from a given base class. The
    parameters are declared lazily (once, on first use) by declareParameters.

    generate accepts the bare class when exactly one parameter is declared, OwnedVector(Layer), and
    otherwise a variables State of named entries in any order, Map({key=String,value=Widget}). It runs
    under the class registry's model lock, like every generation.
*/
class TemplateClassGenerator : public ClassGenerator
{
public:
    TemplateClassGenerator();
    ~TemplateClassGenerator() override;

    /** A new class with the parameters checked and set; null with an error text:
        "Could not find parameter " + name, "Cannot generate class ...", a State type error or the
        resolution error of a parameter class. */
    std::unique_ptr<Class> generate (const StatePtr& parameters, juce::String& error) override;

    /** Appends a parameter when baseClassText resolves; otherwise nothing is appended or reported. */
    void addParameter (const juce::String& name, const juce::String& baseClassText);
    /** The index of a declared parameter (exact comparison), or -1. */
    int findParameter (const juce::String& name);
    int getNumParameters();
    const juce::String& getParameterName (int index);
    Class* getParameterRequiredClass (int index);

protected:
    /** A new, empty class of the family. */
    virtual std::unique_ptr<TemplateGeneratedClass> createClass() = 0;
    /** Declares the parameters with addParameter. */
    virtual void declareParameters (ExecutionContext& context) = 0;

private:
    struct Parameter
    {
        juce::String name;
        Class* requiredBaseClass = nullptr;
    };

    bool parametersDeclared = false;
    std::vector<Parameter> parameters;

    void declareParametersIfNeeded();
    /** The class named by value when it inherits from required; null with an error otherwise. */
    Class* checkParameterValue (const StatePtr& value, Class& required, juce::String& error);
};

//==============================================================================
/**
    A generated class described by data: its base-class expression (which may name the parameters,
    "Converter({source=OwnedPointer(sourcePointed), target=OwnedPointer(targetPointed)})"), whether it
    is abstract and its friendly-name expression. Its classes have no instances of their own; families
    with compiled instances derive from TemplateGeneratedClass themselves.
*/
class DescribedTemplateClass : public TemplateGeneratedClass
{
public:
    struct Description
    {
        juce::String baseExpression;
        bool abstract = true;
        juce::String friendlyNameExpression {};
        /** Makes a new instance of a creatable generated class; null (and abstract classes) make none. */
        Object* (*create)() = nullptr;
    };

    explicit DescribedTemplateClass (Description d) : description (std::move (d)) {}

    bool isAbstract() const override            { return description.abstract; }
    Class* getBaseClass() override;
    Object* createInstance() override;
    void declareAttributes (ExecutionContext& context) override;

private:
    Description description;
};

/** The generator of a DescribedTemplateClass family: a list of (parameter name, required base class
    text) and the description every generated class gets. */
class DescribedTemplateClassGenerator : public TemplateClassGenerator
{
public:
    struct ParameterSpec
    {
        juce::String name;
        juce::String requiredBaseClass;
    };

    DescribedTemplateClassGenerator (std::vector<ParameterSpec> parameterSpecs, DescribedTemplateClass::Description classDescription)
        : specs (std::move (parameterSpecs)), description (std::move (classDescription)) {}

protected:
    std::unique_ptr<TemplateGeneratedClass> createClass() override;
    void declareParameters (ExecutionContext& context) override;

private:
    std::vector<ParameterSpec> specs;
    DescribedTemplateClass::Description description;
};

} // namespace zek
