#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectOptionValue.h"
#include "Zek/Core/TemplateGeneratedClass.h"

namespace zek
{

//==============================================================================
/**
    A value that can be switched off: an "enabled" boolean and a value object of the option's value
    class. While disabled the value is kept but does not apply. The value object lives as long as the
    option; loading and copying write into it, they never replace it.

    Both members are ordinary variables (index 0 "enabled", then "value" for a generated Option(T)
    class), so copying, comparing, exporting and loading are those of every object.
*/
class ObjectOption : public Object
{
public:
    /** Disabled, without value: the value comes when the class is set to an Option(T) class. */
    ObjectOption();
    /** Disabled, with a new value of valueClass (null: no value). */
    explicit ObjectOption (Class* valueClass);
    ~ObjectOption() override;

    /** Whether the value applies; false by default. */
    Boolean enabled;
    /** The value object, held as a variable of this option. */
    ObjectOptionValue value;

    bool isEnabled() const noexcept                     { return enabled.getValue(); }
    Object* getValue() const noexcept                   { return value.get(); }

    /** Object's setClass; then, when no value is held yet, creates one of the class attribute "value". */
    void setClass (Class* newClass) override;
    /** The value's answer when it converts to target, else the generic rule for the option itself. */
    bool isConvertibleTo (Object& target) override;
    /** The value converted into target when it converts; else the generic rule. "enabled" plays no part. */
    bool assignTo (Object& target) const override;
    /** The value's text when enabled, "<optional>" when not. */
    juce::String toString() const override;
    /** The value is editable only while "enabled" is true (and the option is editable). */
    bool isVariableEditable (const Object& variable, VariableDependenciesDeclarator& declarator) const override;
};

//==============================================================================
/**
    The base of groups of settings switched on and off together: every variable other than "enabled"
    is editable only while "enabled" is true. Derived classes declare their variables after it. The
    older name "enable" still finds the "enabled" variable.
*/
class Optional : public Object
{
public:
    Optional();
    ~Optional() override;

    /** Whether the other variables apply; false by default. */
    Boolean enabled;

    /** "enable" answers the "enabled" variable; every other name the generic lookup. */
    Object* findVariable (const juce::String& name) const override;
    bool isVariableEditable (const Object& variable, VariableDependenciesDeclarator& declarator) const override;
};

//==============================================================================
/** The meta-class "ObjectOption": one variable "enabled" (Boolean). */
class ObjectOptionClass : public CppClassOf<ObjectOption, ObjectOptionClass>
{
public:
    ObjectOptionClass();
};

/** The meta-class "Optional": abstract, one variable "enabled" (Boolean). */
class OptionalClass : public CppClassOf<Optional, OptionalClass>
{
public:
    OptionalClass();
};

//==============================================================================
/**
    The generator "Option": Option(T) is an ObjectOption whose class attribute "value" is T, named
    "<friendly name of T> (Optional)", and which declares the held value as a second variable "value".
*/
class OptionClassGenerator : public TemplateClassGenerator
{
public:
    /** The generated meta-class Option(T). */
    class ObjectOptionClass : public TemplateGeneratedClass
    {
    public:
        bool isAbstract() const override            { return false; }
        Class* getBaseClass() override;
        /** An empty option: its value is made when its class is set. */
        Object* createInstance() override;
        void declareAttributes (ExecutionContext& context) override;
        void declareVariables (ExecutionContext& context) override;
        /** The inherited indices through the base class; the next one is the held value. */
        Object* getVariable (Object& object, int index) override;
    };

protected:
    std::unique_ptr<TemplateGeneratedClass> createClass() override;
    void declareParameters (ExecutionContext& context) override;
};

//==============================================================================
/**
    The typed option of compiled code. Its owner passes T's class (or a subclass) as the value class;
    its class is Option(<class of the held value>).
*/
template <class T>
class Option : public ObjectOption
{
public:
    explicit Option (Class* valueClass) : ObjectOption (valueClass) {}
    Option() : ObjectOption (findClass (getTypeClassName (typeid (T)))) {}

    /** The held value as T (null when there is none or it is of another type). */
    T* getTypedValue() const noexcept       { return dynamic_cast<T*> (value.get()); }

    juce::String getClassName() const override
    {
        return getTypedFormClassName (*this);
    }

    Class* computeClass() override
    {
        auto* valueClass = value.getValueClass();

        if (valueClass == nullptr)
            valueClass = findClass (getTypeClassName (typeid (T)));

        return valueClass != nullptr ? getTemplateClass ("Option", valueClass) : nullptr;
    }
};

} // namespace zek
