#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

//==============================================================================
/** Where a light shines: `compoAndSubCompos` (0, a new value), in the composition that holds it and
    those nested in it; `compo` (1), in that composition only. Stored by name: never rename. */
class LightVisibilityScope : public zek::Enumeration
{
public:
    enum : int { compoAndSubCompos = 0, compo, numScopes };

    explicit LightVisibilityScope (juce::int64 initialValue = compoAndSubCompos);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LightVisibilityScope": its two elements in value order, without friendly names. */
class LightVisibilityScopeClass : public zek::EnumerationClassOf<LightVisibilityScope, LightVisibilityScopeClass>
{ public: LightVisibilityScopeClass(); };

} // namespace palvo
