#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "subtract" mode: the target less the source, never below 0. Computed in the fragment shader
    against a snapshot of the target (its formula works on whole colours); its class carries its
    formula, the snippet "SubtractBlendingModeTechnique.pglsl". */
class SubtractBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SubtractBlendingModeTechnique": base "ShaderBlendingModeTechnique", its snippet. */
class SubtractBlendingModeTechniqueClass : public ShaderClassOf<SubtractBlendingModeTechnique, SubtractBlendingModeTechniqueClass>
{ public: SubtractBlendingModeTechniqueClass(); };

} // namespace palvo
