#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "difference" mode: the absolute difference of source and target. Computed in the fragment
    shader against a snapshot of the target (its formula works on whole colours); its class carries
    its formula, the snippet "DifferenceBlendingModeTechnique.pglsl". */
class DifferenceBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "DifferenceBlendingModeTechnique": base "ShaderBlendingModeTechnique", its snippet. */
class DifferenceBlendingModeTechniqueClass : public ShaderClassOf<DifferenceBlendingModeTechnique, DifferenceBlendingModeTechniqueClass>
{ public: DifferenceBlendingModeTechniqueClass(); };

} // namespace palvo
