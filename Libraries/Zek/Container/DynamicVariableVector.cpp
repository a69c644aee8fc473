/*
 * Keeps a list of owned dynamic variables in step with what declareDynamicVariables asks for,
 * finds entries by name or identifier, and loads saved lists. An update collects the wanted
 * variables in a declarator and hands them over in one call. The selection is a cached list of
 * owned pointers whose target class fits the class given by the elementClass hook, and
 * getSelection rebuilds it when needsUpdate is set. Loading converts old entries in a copy of the
 * State, then leaves the reading to the base class.
 */
#include "Zek/Container/DynamicVariableVector.h"

#include "Zek/Container/DynamicVariableDeclarator.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/ObjectImporter.h"

namespace zek
{

namespace
{
    /** The current form of an element State written when a dynamic variable held its value through
        an owned pointer (the object State had no class and "value" was that pointer), or null when
        the entry is already in the current form. */
    StatePtr upgradeLegacyEntry (const StatePtr& entry)
    {
        if (entry == nullptr || entry->getType() != State::Type::ownedPointer)
            return {};

        const auto objectState = entry->getOwnedState();

        // A class on the object State marks the current form, so an entry that has been converted
        // is not converted again.
        if (objectState == nullptr || objectState->getClassExpression() != nullptr)
            return {};

        // The index is kept because the converted value goes back into the same slot; without a
        // "value" variable the State stays null and the next check ends the conversion.
        const auto valueIndex = objectState->indexOfVariable ("value");
        const auto valueState = valueIndex >= 0 ? objectState->getVariableValue (valueIndex) : StatePtr();

        if (valueState == nullptr || valueState->getType() != State::Type::ownedPointer)
            return {};

        const auto nested = valueState->getOwnedState();

        if (nested == nullptr || nested->getClassExpression() == nullptr)
            return {};

        // The class of the nested object becomes the template argument: a nested object of class X
        // gives an entry of class DynamicVariable(X).
        auto parameter = makeState();
        parameter->setClassExpressionValue (nested->getClassExpression());

        auto* expression = ClassExpression::templateInstance ("DynamicVariable", parameter);

        if (expression == nullptr)
            return {};

        // Copies: the State being loaded belongs to the caller and stays as it was.
        auto nestedCopy = makeState();
        nested->copyTo (*nestedCopy);
        nestedCopy->uid = 0;

        // The copies are linked from the inside out: the nested State replaces the pointer in
        // "value", and the object State then goes into the copied entry.
        auto objectCopy = makeState();
        objectState->copyTo (*objectCopy);
        objectCopy->setClassExpression (expression);
        objectCopy->setVariableValue (valueIndex, nestedCopy);

        auto entryCopy = makeState();
        entry->copyTo (*entryCopy);
        entryCopy->setOwnedState (objectCopy);
        return entryCopy;
    }
}

//==============================================================================
DynamicVariableVector::DynamicVariableVector() = default;
DynamicVariableVector::~DynamicVariableVector() = default;

void DynamicVariableVector::updateDynamicVariables()
{
    UpdateDynamicVariableDeclarator declarator (*this);
    declareDynamicVariables (declarator);

    const auto& declared = declarator.getDeclaredVariables();
    // Must run while the declarator is alive: its destructor destroys the new variables that are
    // still counted at 0, so the vector has to take them first.
    setElements (std::vector<Object*> (declared.begin(), declared.end()), true);
}

Selection<ObjectOwnedPointer>& DynamicVariableVector::getSelection()
{
    if (needsUpdate)
    {
        rebuildSelection();
        needsUpdate = false;
    }

    return selection;
}

Hook<Class* ()> DynamicVariableVector::elementClass;

void DynamicVariableVector::rebuildSelection()
{
    auto* heldClass = elementClass.callOr (nullptr);

    // Without a class from the hook there is nothing to filter by, and the selection stays as it
    // was.
    if (heldClass == nullptr)
        return;

    std::vector<Object*> retained;

    for (auto* element : getElements())
    {
        auto* variable = dynamic_cast<DynamicVariable*> (element);

        if (variable == nullptr)
            continue;

        // Three places are tried in turn, and the first that yields an owned pointer wins: the
        // value itself, "player" on the dynamic variable, then "player" on the value.
        auto* value = variable->getValue();
        auto* pointer = dynamic_cast<ObjectOwnedPointer*> (value);

        // A value that is a clock of its own (a playable transport) holds its player, an element
        // that its owner's walks must reach like any other: the pointer is the value's "player".
        if (pointer == nullptr)
            pointer = dynamic_cast<ObjectOwnedPointer*> (variable->findVariable ("player"));

        if (pointer == nullptr && value != nullptr)
            pointer = dynamic_cast<ObjectOwnedPointer*> (value->findVariable ("player"));

        if (pointer != nullptr)
            if (auto* targetClass = pointer->getTargetClass())
                if (targetClass->inheritsFrom (heldClass))
                    retained.push_back (pointer);
    }

    selection.set (retained, true);
}

int DynamicVariableVector::indexOfName (const juce::String& name) const
{
    const auto& elements = getElements();

    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i] != nullptr && elements[i]->getName() == name)
            return (int) i;

    return -1;
}

int DynamicVariableVector::indexOfIdentifier (const juce::String& identifier) const
{
    const auto& elements = getElements();

    for (size_t i = 0; i < elements.size(); ++i)
    {
        if (auto* variable = dynamic_cast<DynamicVariable*> (elements[i]))
        {
            const auto state = variable->getValueDeclaration().getAttribute ("identifier");

            if (state != nullptr && state->getType() == State::Type::string && state->getString() == identifier)
                return (int) i;
        }
    }

    // When no "identifier" attribute matches, the text is turned into a friendly name and compared
    // with the element names; -1 if that fails too.
    return indexOfName (makeFriendlyName (identifier, true));
}

//==============================================================================
Class* DynamicVariableVector::computeClass()
{
    // Looks for a class registered under the name of the object's actual C++ type first, so a
    // derived vector can have its own class.
    if (auto* cls = findClass (getTypeClassName (typeid (*this))))
        return cls;

    return OwnedVector<DynamicVariable>::computeClass();
}

juce::String DynamicVariableVector::getClassName() const
{
    return getTypedFormClassName (*this);
}

bool DynamicVariableVector::load (ObjectImporter& importer)
{
    // A silent update with nothing to say about the list keeps it.
    if (isInSilentUpdate() && importer.getStateType() == State::Type::voidType && ! isEmpty())
        return true;

    const auto& state = importer.getCurrentState();
    // Stays null until an entry needs converting. If only entry 1 of 3 is old, the whole State is
    // copied at that entry, slot 1 is replaced, and entries 0 and 2 stay as copied.
    StatePtr upgraded;

    if (state != nullptr && state->getType() == State::Type::variables)
    {
        for (int i = 0; i < state->getNumVariables(); ++i)
        {
            if (auto entry = upgradeLegacyEntry (state->getVariableValue (i)))
            {
                if (upgraded == nullptr)
                {
                    upgraded = makeState();
                    state->copyTo (*upgraded);
                }

                upgraded->setVariableValue (i, entry);
            }
        }
    }

    if (upgraded == nullptr)
        return OwnedVector<DynamicVariable>::load (importer);

    // The base class reads the importer's current State, so the converted copy is pushed for that
    // call and popped before returning, which leaves the importer on the caller's State whatever
    // the result.
    importer.pushState (upgraded);
    const auto result = OwnedVector<DynamicVariable>::load (importer);
    importer.popState();
    return result;
}

} // namespace zek
