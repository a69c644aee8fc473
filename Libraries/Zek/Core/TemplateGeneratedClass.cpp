/*
 * Builds classes from a template's parameter values and lets the resulting classes describe
 * themselves. A generator declares its parameters on first use; generate then creates an empty
 * class, checks each given value against the base class its parameter requires, and stores the
 * accepted ones with setParameter. The generated class publishes those values as attributes and
 * can build its friendly name from an expression with numbered markers. The Described variants
 * take base class, instance creation, name expression and parameters from data instead of from
 * overridden code.
 */
#include "Zek/Core/TemplateGeneratedClass.h"

#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/CoreMetaClasses.h"
#include "Zek/Core/ExecutionContext.h"

namespace zek
{

//==============================================================================
TemplateGeneratedClass::TemplateGeneratedClass() = default;
TemplateGeneratedClass::~TemplateGeneratedClass() = default;

void TemplateGeneratedClass::setParameter (const juce::String& name, const StatePtr& value)
{
    parameterValues.push_back ({ name, value });
}

const juce::String& TemplateGeneratedClass::getParameterValueName (int index) const
{
    // A static, because the function returns a reference that must stay valid for an index out of
    // range.
    static const juce::String none;
    return juce::isPositiveAndBelow (index, (int) parameterValues.size()) ? parameterValues[(size_t) index].name : none;
}

StatePtr TemplateGeneratedClass::getParameterValue (int index) const
{
    return juce::isPositiveAndBelow (index, (int) parameterValues.size()) ? parameterValues[(size_t) index].value : StatePtr();
}

// The first match wins when a name was set twice. A null result means either an unknown name or a
// parameter whose value is null.
StatePtr TemplateGeneratedClass::findParameterValue (const juce::String& name) const
{
    for (auto& p : parameterValues)
        if (p.name == name)
            return p.value;

    return {};
}

void TemplateGeneratedClass::declareAttributes (ExecutionContext& context)
{
    for (auto& p : parameterValues)
        declareAttribute (context, p.name, p.value);
}

// Needs a valid index and a non-null value, both of which computeFriendlyName checks beforehand. A
// class expression that cannot be resolved falls through to its plain text.
juce::String TemplateGeneratedClass::describeParameter (int index) const
{
    const auto& value = parameterValues[(size_t) index].value;

    if (value->getType() == State::Type::classExpression)
        if (auto* r = ClassRegistry::getInstance())
            if (auto* cls = r->resolve (value->getClassExpressionValue()))
                return cls->getName();

    return value->toString();
}

// Replaces %1 to %9 with the parameter values, counted from 1. With parameters Float and Int, "Map
// %1 to %2" gives "Map Float to Int" if those are the names the values resolve to. Only one digit
// is read, so "%12" is parameter 1 followed by the character 2.
juce::String TemplateGeneratedClass::computeFriendlyName()
{
    const auto expression = getStringAttribute ("friendlyNameExpression", {});

    if (expression.isEmpty())
        return Class::computeFriendlyName();

    // A family that declares no expression of its own inherits its base's, which describes the base.
    if (auto* base = getDeclaredBaseClass())
        if (base->getStringAttribute ("friendlyNameExpression", {}) == expression)
            return Class::computeFriendlyName();

    juce::String result;
    auto rest = expression.getCharPointer();

    for (;;)
    {
        auto marker = rest;

        while (! marker.isEmpty() && *marker != '%')
            ++marker;

        auto digit = marker;

        if (! marker.isEmpty())
            ++digit;

        // Without a digit after the percent sign, the whole remainder is copied as it stands and
        // the loop ends, which also handles text with no marker left.
        if (marker.isEmpty() || digit.isEmpty() || ! juce::CharacterFunctions::isDigit (*digit))
        {
            result << juce::String (rest);
            break;
        }

        result << juce::String (rest, marker);

        const auto d = (int) (*digit - '0');

        if (d >= 1 && d <= (int) parameterValues.size())
        {
            // A null value adds nothing, and the marker disappears from the name.
            if (parameterValues[(size_t) d - 1].value != nullptr)
                result << describeParameter (d - 1);
        }
        else
        {
            result << "%%";
        }

        rest = digit + 1;
    }

    return result;
}

//==============================================================================
TemplateClassGenerator::TemplateClassGenerator() = default;
TemplateClassGenerator::~TemplateClassGenerator() = default;

void TemplateClassGenerator::declareParametersIfNeeded()
{
    const juce::ScopedLock sl (ClassRegistry::getModelLock());

    if (parametersDeclared)
        return;

    // Set before declareParameters runs, so that a nested call on the same thread returns at once
    // instead of declaring the parameters again.
    parametersDeclared = true;
    ExecutionContext context;
    declareParameters (context);
}

void TemplateClassGenerator::addParameter (const juce::String& name, const juce::String& baseClassText)
{
    auto* r = ClassRegistry::getInstance();

    // A parameter whose required class is not found is left out, so the entries added here have a
    // non-null requiredBaseClass, which generate dereferences.
    if (auto* required = r != nullptr ? r->findClass (baseClassText) : nullptr)
        parameters.push_back ({ name, required });
}

int TemplateClassGenerator::findParameter (const juce::String& name)
{
    declareParametersIfNeeded();

    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name)
            return (int) i;

    return -1;
}

int TemplateClassGenerator::getNumParameters()
{
    declareParametersIfNeeded();
    return (int) parameters.size();
}

const juce::String& TemplateClassGenerator::getParameterName (int index)
{
    static const juce::String none;
    declareParametersIfNeeded();
    return juce::isPositiveAndBelow (index, (int) parameters.size()) ? parameters[(size_t) index].name : none;
}

Class* TemplateClassGenerator::getParameterRequiredClass (int index)
{
    declareParametersIfNeeded();
    return juce::isPositiveAndBelow (index, (int) parameters.size()) ? parameters[(size_t) index].requiredBaseClass : nullptr;
}

// Returns the resolved class, or null when the value has the wrong type, does not resolve or does
// not inherit from required.
Class* TemplateClassGenerator::checkParameterValue (const StatePtr& value, Class& required, juce::String& error)
{
    // Stands in for a null value, so the type check below handles that case too.
    const State voidState;
    const auto& state = value != nullptr ? *value : voidState;

    if (! state.checkType (State::Type::classExpression, error))
        return nullptr;

    auto* r = ClassRegistry::getInstance();
    auto* cls = r != nullptr ? r->resolve (state.getClassExpressionValue(), error) : nullptr;

    if (cls == nullptr)
        return nullptr;

    // A requirement of the root object class accepts whatever resolves, without an inheritance
    // test.
    if (&required == ObjectClass::getInstance() || cls->inheritsFrom (&required))
        return cls;

    error = "Cannot generate class " + getName() + ": parameter " + cls->getClassExpressionText()
              + " does not inherit from " + required.getClassExpressionText();
    return nullptr;
}

std::unique_ptr<Class> TemplateClassGenerator::generate (const StatePtr& values, juce::String& error)
{
    declareParametersIfNeeded();

    auto result = createClass();

    if (result == nullptr)
        return nullptr;

    // A single parameter takes its class expression directly; otherwise values must be a variable
    // list that maps parameter names to class expressions.
    if (parameters.size() == 1)
    {
        auto* cls = checkParameterValue (values, *parameters[0].requiredBaseClass, error);

        if (cls == nullptr)
            return nullptr;

        // Stores the expression of the class that was resolved, not the value passed in.
        result->setParameter (parameters[0].name, makeState (cls->getExpression()));
        return result;
    }

    const State voidState;
    const auto& state = values != nullptr ? *values : voidState;

    if (! state.checkType (State::Type::variables, error))
        return nullptr;

    for (int i = 0; i < state.getNumVariables(); ++i)
    {
        const auto& entryName = state.getVariableName (i);
        const auto index = findParameter (entryName);

        if (index < 0)
        {
            error = "Could not find parameter " + entryName;
            return nullptr;
        }

        auto& parameter = parameters[(size_t) index];
        auto* cls = checkParameterValue (state.getVariableValue (i), *parameter.requiredBaseClass, error);

        if (cls == nullptr)
            return nullptr;

        // setParameter appends, so the numbers used in a friendly name follow the order of the
        // entries in values, not the order of declaration.
        result->setParameter (parameter.name, makeState (cls->getExpression()));
    }

    return result;
}

//==============================================================================
Class* DescribedTemplateClass::getBaseClass()
{
    return description.baseExpression.isEmpty() ? nullptr : resolveClassExpression (description.baseExpression);
}

Object* DescribedTemplateClass::createInstance()
{
    return description.abstract || description.create == nullptr ? nullptr : description.create();
}

void DescribedTemplateClass::declareAttributes (ExecutionContext& context)
{
    // Declared only when present, as computeFriendlyName treats an empty expression as a request
    // for the default name.
    if (description.friendlyNameExpression.isNotEmpty())
        declareAttribute (context, "friendlyNameExpression", makeState (description.friendlyNameExpression));

    TemplateGeneratedClass::declareAttributes (context);
}

std::unique_ptr<TemplateGeneratedClass> DescribedTemplateClassGenerator::createClass()
{
    return std::make_unique<DescribedTemplateClass> (description);
}

void DescribedTemplateClassGenerator::declareParameters (ExecutionContext&)
{
    for (auto& spec : specs)
        addParameter (spec.name, spec.requiredBaseClass);
}

} // namespace zek
