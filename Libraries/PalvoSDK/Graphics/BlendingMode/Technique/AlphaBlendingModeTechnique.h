#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "alpha" mode: the target's colour with its alpha scaled by the source's luminosity (a
    luminance mask). Computed in the fragment shader against a snapshot of the target (its formula
    works on whole colours); its class carries its formula, the snippet
    "AlphaBlendingModeTechnique.pglsl". */
class AlphaBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "AlphaBlendingModeTechnique": base "ShaderBlendingModeTechnique", its snippet. */
class AlphaBlendingModeTechniqueClass : public ShaderClassOf<AlphaBlendingModeTechnique, AlphaBlendingModeTechniqueClass>
{ public: AlphaBlendingModeTechniqueClass(); };

} // namespace palvo
