#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "colorDodge" mode: the target brightened to reflect the source. Computed in the fragment
    shader against a snapshot of the target (per component: its formula is applied to red, green and
    blue alike); its class carries its formula, the snippet "ColorDodgeBlendingModeTechnique.pglsl". */
class ColorDodgeBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ColorDodgeBlendingModeTechnique": base "PerComponentBlendingModeTechnique", its snippet. */
class ColorDodgeBlendingModeTechniqueClass : public ShaderClassOf<ColorDodgeBlendingModeTechnique, ColorDodgeBlendingModeTechniqueClass>
{ public: ColorDodgeBlendingModeTechniqueClass(); };

} // namespace palvo
