/*
 * Gives locators a default name taken from their identifier and a default placement without size.
 * The name and the declared dependencies both go through getIdentifier, which concrete kinds
 * supply and which may answer null.
 */
#include "PalvoSDK/Project/Stage/Locator.h"

#include "PalvoSDK/Project/Stage/LocatorIdentifier.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/State.h"

namespace palvo
{

Locator::Locator() = default;
Locator::~Locator() = default;

juce::String Locator::getDefaultName() const
{
    if (auto* identifier = getIdentifier())
        return identifier->toString();

    return Placed3dElement::getDefaultName();
}

// Must declare what getDefaultName reads; otherwise a changed identifier text would leave the old
// name in place.
void Locator::declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    Placed3dElement::declareVariableDependencies (declarator);

    // The name follows the identifier's text.
    if (auto* identifier = getIdentifier())
        declarator.declareDependency (*identifier);
}

PALVO_DEFINE_STATIC_CLASS (Locator)

LocatorClass::LocatorClass()
    : CppClassOf ({ "Placed3dElement", true })
{
}

void LocatorClass::declareVariables (zek::ExecutionContext& context)
{
    // The inherited declaration comes first, because the line below changes an attribute of
    // `placement`, a variable this class does not declare itself.
    CppClassOf::declareVariables (context);

    // A locator is a point: a position and an orientation, no size.
    setVariableAttribute ("placement", "default",
                          zek::State::readFromText (context, "=> 'PositionOrientation3dPlacement void",
                                                    "Declaration of Locator::placement::default"));
}

} // namespace palvo
