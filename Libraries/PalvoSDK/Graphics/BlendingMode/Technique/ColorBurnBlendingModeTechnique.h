#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "colorBurn" mode: the target darkened to reflect the source. Computed in the fragment shader
    against a snapshot of the target (per component: its formula is applied to red, green and blue
    alike); its class carries its formula, the snippet "ColorBurnBlendingModeTechnique.pglsl". */
class ColorBurnBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ColorBurnBlendingModeTechnique": base "PerComponentBlendingModeTechnique", its snippet. */
class ColorBurnBlendingModeTechniqueClass : public ShaderClassOf<ColorBurnBlendingModeTechnique, ColorBurnBlendingModeTechniqueClass>
{ public: ColorBurnBlendingModeTechniqueClass(); };

} // namespace palvo
