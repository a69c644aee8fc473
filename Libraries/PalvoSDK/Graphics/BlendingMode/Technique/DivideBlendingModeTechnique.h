#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "divide" mode: the target divided by the source (plus 1/256, so that black does not divide
    by zero). Computed in the fragment shader against a snapshot of the target (per component: its
    formula is applied to red, green and blue alike); its class carries its formula, the snippet
    "DivideBlendingModeTechnique.pglsl". */
class DivideBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "DivideBlendingModeTechnique": base "PerComponentBlendingModeTechnique", its snippet. */
class DivideBlendingModeTechniqueClass : public ShaderClassOf<DivideBlendingModeTechnique, DivideBlendingModeTechniqueClass>
{ public: DivideBlendingModeTechniqueClass(); };

} // namespace palvo
