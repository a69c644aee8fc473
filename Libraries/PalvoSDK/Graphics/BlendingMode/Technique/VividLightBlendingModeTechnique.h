#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "vividLight" mode: color burn by twice a dark source, color dodge by twice a light source
    less one. Computed in the fragment shader against a snapshot of the target (per component: its
    formula is applied to red, green and blue alike); its class carries its formula, the snippet
    "VividLightBlendingModeTechnique.pglsl". */
class VividLightBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "VividLightBlendingModeTechnique": base "PerComponentBlendingModeTechnique", its snippet. */
class VividLightBlendingModeTechniqueClass : public ShaderClassOf<VividLightBlendingModeTechnique, VividLightBlendingModeTechniqueClass>
{ public: VividLightBlendingModeTechniqueClass(); };

} // namespace palvo
