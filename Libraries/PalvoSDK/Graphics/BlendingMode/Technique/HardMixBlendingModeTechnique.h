#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "hardMix" mode: all or nothing: full where source plus target reach one, else none. Computed
    in the fragment shader against a snapshot of the target (per component: its formula is applied
    to red, green and blue alike); its class carries its formula, the snippet
    "HardMixBlendingModeTechnique.pglsl". */
class HardMixBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "HardMixBlendingModeTechnique": base "PerComponentBlendingModeTechnique", its snippet. */
class HardMixBlendingModeTechniqueClass : public ShaderClassOf<HardMixBlendingModeTechnique, HardMixBlendingModeTechniqueClass>
{ public: HardMixBlendingModeTechniqueClass(); };

} // namespace palvo
