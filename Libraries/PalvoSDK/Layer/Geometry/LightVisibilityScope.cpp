/*
 * Ties the scope values to the names they are stored under.
 */
#include "PalvoSDK/Layer/Geometry/LightVisibilityScope.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

LightVisibilityScope::LightVisibilityScope (juce::int64 initialValue)
    : Enumeration (LightVisibilityScopeClass::getInstance(), initialValue)
{
}

PALVO_DEFINE_STATIC_CLASS (LightVisibilityScope)

LightVisibilityScopeClass::LightVisibilityScopeClass()
{
    // numScopes follows the last scope in the enum, so it equals 2, matching the two elements
    // added below.
    reserveElements (LightVisibilityScope::numScopes);
    addElement ("compoAndSubCompos", {}, LightVisibilityScope::compoAndSubCompos, {});
    addElement ("compo", {}, LightVisibilityScope::compo, {});
}

} // namespace palvo
