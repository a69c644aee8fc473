#include "PalvoSDK/Project/Stage/Locator.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/State.h"

namespace palvo
{

Locator::Locator() = default;
Locator::~Locator() = default;

PALVO_DEFINE_STATIC_CLASS (Locator)

LocatorClass::LocatorClass()
    : CppClassOf ({ "Placed3dElement", true })
{
}

void LocatorClass::declareVariables (zek::ExecutionContext& context)
{
    CppClassOf::declareVariables (context);

    // A locator is a point: a position and an orientation, no size.
    setVariableAttribute ("placement", "default",
                          zek::State::readFromText (context, "=> 'PositionOrientation3dPlacement void",
                                                    "Declaration of Locator::placement::default"));
}

} // namespace palvo
