/*
 * Matches the dynamic variables an owner wants against those a vector already holds, so that a
 * match keeps its object. The constructor indexes the vector once; each declare then looks up and
 * updates a variable, or creates one, and appends it to the declared list. The index holds plain
 * pointers, so the vector's elements must stay alive until the last declare.
 */
#include "Zek/Container/DynamicVariableDeclarator.h"

#include "Zek/Container/DynamicVariableVector.h"

namespace zek
{

UpdateDynamicVariableDeclarator::UpdateDynamicVariableDeclarator (const DynamicVariableVector& vector)
{
    for (auto* element : vector.getElements())
    {
        auto* variable = dynamic_cast<DynamicVariable*> (element);

        if (variable == nullptr)
            continue;

        auto* valueClass = variable->getValueClass();
        const auto identifier = variable->getIdentifier();
        const auto name = variable->getName();

        // Assignment replaces an earlier entry under the same key, so of two elements with equal
        // class and identifier the later one is found.
        existing[{ valueClass, identifier }] = variable;

        if (identifier != name)
            existing[{ valueClass, name }] = variable;
    }
}

UpdateDynamicVariableDeclarator::~UpdateDynamicVariableDeclarator()
{
    // New dynamic variables start uncounted; those that no vector took over go with the declarator.
    for (auto* variable : created)
        if (variable->getReferenceCount() == 0)
            variable->destroy();
}

DynamicVariable* UpdateDynamicVariableDeclarator::find (Class* valueClass, const juce::String& text) const
{
    const auto found = existing.find ({ valueClass, text });
    return found != existing.end() ? found->second : nullptr;
}

void UpdateDynamicVariableDeclarator::declare (const juce::String& identifier, const Object& value, const Object* defaultValue,
                                               const DynamicVariableAttributes& attributes)
{
    auto* valueObjectClass = const_cast<Object&> (value).getClass();

    if (valueObjectClass == nullptr)
    {
        jassertfalse;   // a value without class cannot say which dynamic variable it needs
        return;
    }

    // A class may name its own dynamic-variable class ("CustomEnumeration" + "DynamicVariable");
    // its default instance tells which value class that one holds.
    Class* variableClass = valueObjectClass->findAssociatedClass ("DynamicVariable");
    Class* valueClass = valueObjectClass;

    if (variableClass != nullptr)
    {
        if (auto* prototype = dynamic_cast<DynamicVariable*> (variableClass->getDefaultObject()))
            valueClass = prototype->getValueClass();
    }
    else
    {
        variableClass = findClass ("DynamicVariable(" + valueObjectClass->getClassExpressionText() + ")");
    }

    // A non-null "identifier" attribute overrides the argument as the lookup key, because the
    // index is built from getIdentifier, which prefers that attribute too.
    juce::String key = identifier;

    for (auto& [name, state] : attributes)
    {
        if (name == "identifier" && state != nullptr)
        {
            key = state->getType() == State::Type::string ? state->getString() : state->toString();
            break;
        }
    }

    auto* variable = find (valueClass, key);

    // With the attribute "gain" and the argument "Gain", a variable indexed only as "Gain" is
    // missed by the first lookup and found by this one.
    if (variable == nullptr && key != identifier)
        variable = find (valueClass, identifier);

    if (variable != nullptr)
    {
        variable->update (&value, defaultValue, attributes);
    }
    else
    {
        variable = DynamicVariable::createDynamicVariable (variableClass, identifier, value, defaultValue, attributes);

        if (variable == nullptr)
            return;

        // Recorded while still uncounted, so the destructor can reclaim it if no holder takes it.
        created.push_back (variable);
    }

    declared.push_back (variable);
}

} // namespace zek
