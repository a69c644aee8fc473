#pragma once

#include "Zek/Core/TemplateGeneratedClass.h"

#include <vector>

namespace palvo
{

//==============================================================================
/**
    What the templates "Size2d", "Size3d" and "Interval" share: one parameter "real" (any class,
    the class of the components), a generated class Value(C) that derives from the plain class of the
    template's name, makes its instances empty (their components come when the class is set), is named
    by a "friendlyNameExpression" and declares its variables from a table, their types naming the
    parameter ("real", "real:diff").
*/
struct ComponentTemplate
{
    struct Variable
    {
        const char* name;
        const char* typeExpression;
        const char* defaultText;        ///< State text of "default", or null
    };

    const char* plainClassName;
    const char* friendlyNameExpression;     ///< or null for none
    std::vector<Variable> variables;
    /** A new, empty instance. */
    zek::Object* (*create)();
    /** The own variable k (in declaration order) of an instance, or null when object is not one. */
    zek::Object* (*variableOf) (zek::Object& object, int k);
    /** The name of the template's parameter, which the variables' types may name. */
    const char* parameterName = "real";
};

/** The generated class Value(C) of a ComponentTemplate. */
class ComponentGeneratedClass : public zek::TemplateGeneratedClass
{
public:
    explicit ComponentGeneratedClass (const ComponentTemplate& t) : description (t) {}

    bool isAbstract() const override        { return false; }
    /** The plain class of the template's name. */
    zek::Class* getBaseClass() override;
    zek::Object* createInstance() override  { return description.create(); }
    void declareAttributes (zek::ExecutionContext& context) override;
    /** Each default text is parsed under "Declaration of ::<variable>::default". */
    void declareVariables (zek::ExecutionContext& context) override;
    /** The inherited indices through the base class; the next ones are the table's variables. */
    zek::Object* getVariable (zek::Object& object, int index) override;

private:
    const ComponentTemplate& description;
};

/** The generator of a ComponentTemplate: declares its parameter (required base "Object"). */
class ComponentClassGenerator : public zek::TemplateClassGenerator
{
public:
    explicit ComponentClassGenerator (const ComponentTemplate& t) : description (t) {}

protected:
    std::unique_ptr<zek::TemplateGeneratedClass> createClass() override;
    void declareParameters (zek::ExecutionContext& context) override;

private:
    const ComponentTemplate& description;
};

} // namespace palvo
