#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "lighten" mode: the lighter of source and target, component by component. Computed in the
    fragment shader against a snapshot of the target (its formula works on whole colours); its class
    carries its formula, the snippet "LightenBlendingModeTechnique.pglsl". */
class LightenBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LightenBlendingModeTechnique": base "ShaderBlendingModeTechnique", its snippet. */
class LightenBlendingModeTechniqueClass : public ShaderClassOf<LightenBlendingModeTechnique, LightenBlendingModeTechniqueClass>
{ public: LightenBlendingModeTechniqueClass(); };

} // namespace palvo
