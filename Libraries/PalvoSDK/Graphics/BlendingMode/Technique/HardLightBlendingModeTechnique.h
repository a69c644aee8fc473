#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "hardLight" mode: multiply or screen, as the source is dark or light. Computed in the
    fragment shader against a snapshot of the target (per component: its formula is applied to red,
    green and blue alike); its class carries its formula, the snippet
    "HardLightBlendingModeTechnique.pglsl". */
class HardLightBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "HardLightBlendingModeTechnique": base "PerComponentBlendingModeTechnique", its snippet. */
class HardLightBlendingModeTechniqueClass : public ShaderClassOf<HardLightBlendingModeTechnique, HardLightBlendingModeTechniqueClass>
{ public: HardLightBlendingModeTechniqueClass(); };

} // namespace palvo
