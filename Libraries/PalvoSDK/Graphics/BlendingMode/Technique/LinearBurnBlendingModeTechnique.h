#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "linearBurn" mode: source plus target less one, never below 0. Computed in the fragment
    shader against a snapshot of the target (per component: its formula is applied to red, green and
    blue alike); its class carries its formula, the snippet "LinearBurnBlendingModeTechnique.pglsl". */
class LinearBurnBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LinearBurnBlendingModeTechnique": base "PerComponentBlendingModeTechnique", its snippet. */
class LinearBurnBlendingModeTechniqueClass : public ShaderClassOf<LinearBurnBlendingModeTechnique, LinearBurnBlendingModeTechniqueClass>
{ public: LinearBurnBlendingModeTechniqueClass(); };

} // namespace palvo
