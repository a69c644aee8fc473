/*
 * Turns a variables State into an enumeration class. The generator checks the parameter, collects
 * one element per entry and hands the list to the class constructor.
 */
#include "Zek/Atomic/EnumerationClassGenerator.h"

namespace zek
{

EnumerationGeneratedClass::EnumerationGeneratedClass (const std::vector<EnumerationElement>& elementList)
{
    reserveElements ((int) elementList.size());

    for (auto& element : elementList)
        addElement (element.name, element.alternativeName, element.value, element.labels);
}

Class* EnumerationGeneratedClass::getBaseClass()
{
    return EnumerationClass::getInstance();
}

//==============================================================================
std::unique_ptr<Class> EnumerationClassGenerator::generate (const StatePtr& parameters, juce::String& error)
{
    const State voidState;
    // A missing parameter is replaced by a void State, so that checkType reports the error for it
    // too.
    const auto& state = parameters != nullptr ? *parameters : voidState;

    if (! state.checkType (State::Type::variables, error))
        return nullptr;

    std::vector<EnumerationElement> elements;
    elements.reserve ((size_t) state.getNumVariables());

    for (int i = 0; i < state.getNumVariables(); ++i)
    {
        const auto& entry = state.getVariableValue (i);
        // For {low, medium, high} this gives low 0, medium 1 and high 2; a null entry takes the
        // void State's text.
        elements.push_back ({ entry != nullptr ? entry->toString() : voidState.toString(), {}, (juce::int32) i, {} });
    }

    return std::make_unique<EnumerationGeneratedClass> (elements);
}

} // namespace zek
