#pragma once

#include "Zek/Container/DynamicVariable.h"

#include <map>

namespace zek
{

class DynamicVariableVector;

//==============================================================================
/** Receives the dynamic variables that an owner wants, one declare per variable, in order. */
class DynamicVariableDeclarator
{
public:
    virtual ~DynamicVariableDeclarator() = default;

    /** Declares a dynamic variable named identifier whose value is like value (whose class decides
        the dynamic variable's class), with an optional default and free attributes. */
    virtual void declare (const juce::String& identifier, const Object& value, const Object* defaultValue,
                          const DynamicVariableAttributes& attributes) = 0;
};

//==============================================================================
/**
    Rebuilds the list of a dynamic-variable vector: a declaration that matches an existing variable
    by value class and identifier (or name) reuses it, keeping its value; any other declaration makes
    a new one. getDeclaredVariables() is the new list, in declaration order.
*/
class UpdateDynamicVariableDeclarator : public DynamicVariableDeclarator
{
public:
    /** Indexes the elements of vector by (value class, identifier) and (value class, name). */
    explicit UpdateDynamicVariableDeclarator (const DynamicVariableVector& vector);
    /** Destroys the variables it created that nobody took over. */
    ~UpdateDynamicVariableDeclarator() override;

    void declare (const juce::String& identifier, const Object& value, const Object* defaultValue,
                  const DynamicVariableAttributes& attributes) override;

    /** The dynamic variables declared so far, in declaration order. */
    const std::vector<DynamicVariable*>& getDeclaredVariables() const noexcept   { return declared; }

private:
    using Key = std::pair<Class*, juce::String>;

    std::map<Key, DynamicVariable*> existing;
    std::vector<DynamicVariable*> declared;
    /** Made by declare, counted at 0 until a holder takes them. */
    std::vector<DynamicVariable*> created;

    DynamicVariable* find (Class* valueClass, const juce::String& text) const;
};

} // namespace zek
