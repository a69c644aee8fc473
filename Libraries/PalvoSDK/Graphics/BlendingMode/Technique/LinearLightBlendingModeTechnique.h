#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "linearLight" mode: the target plus twice the source less one, within [0, 1]. Computed in
    the fragment shader against a snapshot of the target (per component: its formula is applied to
    red, green and blue alike); its class carries its formula, the snippet
    "LinearLightBlendingModeTechnique.pglsl". */
class LinearLightBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LinearLightBlendingModeTechnique": base "PerComponentBlendingModeTechnique", its snippet. */
class LinearLightBlendingModeTechniqueClass : public ShaderClassOf<LinearLightBlendingModeTechnique, LinearLightBlendingModeTechniqueClass>
{ public: LinearLightBlendingModeTechniqueClass(); };

} // namespace palvo
