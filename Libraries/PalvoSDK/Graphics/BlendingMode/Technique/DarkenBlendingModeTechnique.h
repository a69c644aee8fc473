#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "darken" mode: the darker of source and target, component by component. Computed in the
    fragment shader against a snapshot of the target (its formula works on whole colours); its class
    carries its formula, the snippet "DarkenBlendingModeTechnique.pglsl". */
class DarkenBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "DarkenBlendingModeTechnique": base "ShaderBlendingModeTechnique", its snippet. */
class DarkenBlendingModeTechniqueClass : public ShaderClassOf<DarkenBlendingModeTechnique, DarkenBlendingModeTechniqueClass>
{ public: DarkenBlendingModeTechniqueClass(); };

} // namespace palvo
