#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "exclusion" mode: source plus target less twice their product. Computed in the fragment
    shader against a snapshot of the target (its formula works on whole colours); its class carries
    its formula, the snippet "ExclusionBlendingModeTechnique.pglsl". */
class ExclusionBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ExclusionBlendingModeTechnique": base "ShaderBlendingModeTechnique", its snippet. */
class ExclusionBlendingModeTechniqueClass : public ShaderClassOf<ExclusionBlendingModeTechnique, ExclusionBlendingModeTechniqueClass>
{ public: ExclusionBlendingModeTechniqueClass(); };

} // namespace palvo
