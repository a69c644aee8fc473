#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "lighterColor" mode: the whole colour, source or target, of higher luminosity (the target
    when they are equal), laid over the other. Computed in the fragment shader against a snapshot of
    the target (its formula works on whole colours); its class carries its formula, the snippet
    "LighterColorBlendingModeTechnique.pglsl". */
class LighterColorBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LighterColorBlendingModeTechnique": base "ShaderBlendingModeTechnique", its snippet. */
class LighterColorBlendingModeTechniqueClass : public ShaderClassOf<LighterColorBlendingModeTechnique, LighterColorBlendingModeTechniqueClass>
{ public: LighterColorBlendingModeTechniqueClass(); };

} // namespace palvo
