#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "darkerColor" mode: the whole colour, source or target, of lower luminosity (the target when
    they are equal), laid over the other. Computed in the fragment shader against a snapshot of the
    target (its formula works on whole colours); its class carries its formula, the snippet
    "DarkerColorBlendingModeTechnique.pglsl". */
class DarkerColorBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "DarkerColorBlendingModeTechnique": base "ShaderBlendingModeTechnique", its snippet. */
class DarkerColorBlendingModeTechniqueClass : public ShaderClassOf<DarkerColorBlendingModeTechnique, DarkerColorBlendingModeTechniqueClass>
{ public: DarkerColorBlendingModeTechniqueClass(); };

} // namespace palvo
