#pragma once

#include "Zek/Core/Class.h"
#include "Zek/Core/State.h"

#include <memory>

namespace palvo::test
{

/** A new object of the registered class className, or null when no class has that name or its
    objects are not T. */
template <class T>
std::unique_ptr<T> makeTestObject (const juce::String& className)
{
    auto* cls = zek::findClass (className);
    return std::unique_ptr<T> (cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr);
}

/** For shader tests: a meta-class that declares one class attribute holding a pglsl text as it is
    (a "shaderSourceCode", or a "shaderInclude..." that other sources include by name). */
template <class ObjectType, class Self>
class PglslTestClassOf : public zek::CppClassOf<ObjectType, Self>
{
public:
    PglslTestClassOf (typename zek::CppClassOf<ObjectType, Self>::Description description, const char* attribute, const char* text)
        : zek::CppClassOf<ObjectType, Self> (std::move (description)), attributeName (attribute), attributeText (text) {}

    void declareAttributes (zek::ExecutionContext& context) override
    {
        zek::CppClassOf<ObjectType, Self>::declareAttributes (context);
        this->declareAttribute (attributeName, zek::makeState (juce::String (attributeText)));
    }

private:
    const char* attributeName;
    const char* attributeText;
};

} // namespace palvo::test
