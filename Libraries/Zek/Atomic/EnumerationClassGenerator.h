#pragma once

#include "Zek/Atomic/EnumerationClass.h"
#include "Zek/Core/ClassGenerator.h"

namespace zek
{

//==============================================================================
/** An enumeration class made from a class expression such as Enumeration({low, medium, high}): its
    elements are the parameter's entries, valued by position. Its base is the plain class itself. */
class EnumerationGeneratedClass : public EnumerationClass
{
public:
    explicit EnumerationGeneratedClass (const std::vector<EnumerationElement>& elementList);

    Class* getBaseClass() override;
};

//==============================================================================
/**
    The generator registered under the name "Enumeration": the bare name is the plain class, the name
    with a list of element names is generated here. Runs under the class registry's lock.
*/
class EnumerationClassGenerator : public ClassGenerator
{
public:
    /** A class whose elements are named after the State text of each entry of the variables State
        parameters (entry names are ignored), valued 0, 1, 2...; null with the State's wrong-type
        message when parameters is not a variables State. */
    std::unique_ptr<Class> generate (const StatePtr& parameters, juce::String& error) override;
};

} // namespace zek
