#pragma once

#include "Zek/Core/Class.h"

namespace zek
{

//==============================================================================
/**
    Makes the meta-classes of a template ("OwnedVector", "Map") for given parameters. The registry asks
    its generator the first time a template instance is resolved; the generated class is then named
    with the instance's expression, registered, owned by the template's record and declared.
*/
class ClassGenerator
{
public:
    virtual ~ClassGenerator() = default;

    /** A new meta-class for the parameter State, or null with an error text. */
    virtual std::unique_ptr<Class> generate (const StatePtr& parameters, juce::String& error) = 0;

    const juce::String& getName() const noexcept    { return name; }
    Library* getLibrary() const noexcept            { return library; }

private:
    friend class Library;
    juce::String name;
    Library* library = nullptr;
};

} // namespace zek
