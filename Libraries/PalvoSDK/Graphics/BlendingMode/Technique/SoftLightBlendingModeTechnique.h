#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "softLight" mode: the target darkened or lightened softly, as the source is dark or light.
    Computed in the fragment shader against a snapshot of the target (per component: its formula is
    applied to red, green and blue alike); its class carries its formula, the snippet
    "SoftLightBlendingModeTechnique.pglsl". */
class SoftLightBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SoftLightBlendingModeTechnique": base "PerComponentBlendingModeTechnique", its snippet. */
class SoftLightBlendingModeTechniqueClass : public ShaderClassOf<SoftLightBlendingModeTechnique, SoftLightBlendingModeTechniqueClass>
{ public: SoftLightBlendingModeTechniqueClass(); };

} // namespace palvo
