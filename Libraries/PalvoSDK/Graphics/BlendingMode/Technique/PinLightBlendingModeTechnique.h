#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "pinLight" mode: darken by twice a dark source, lighten by twice a light source less one.
    Computed in the fragment shader against a snapshot of the target (per component: its formula is
    applied to red, green and blue alike); its class carries its formula, the snippet
    "PinLightBlendingModeTechnique.pglsl". */
class PinLightBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PinLightBlendingModeTechnique": base "PerComponentBlendingModeTechnique", its snippet. */
class PinLightBlendingModeTechniqueClass : public ShaderClassOf<PinLightBlendingModeTechnique, PinLightBlendingModeTechniqueClass>
{ public: PinLightBlendingModeTechniqueClass(); };

} // namespace palvo
