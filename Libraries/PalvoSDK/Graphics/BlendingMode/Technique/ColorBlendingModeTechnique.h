#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "color" mode: the source's hue and saturation with the target's luminosity. Computed in the
    fragment shader against a snapshot of the target (its formula works on whole colours); its class
    carries its formula, the snippet "ColorBlendingModeTechnique.pglsl". */
class ColorBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ColorBlendingModeTechnique": base "ShaderBlendingModeTechnique", its snippet. */
class ColorBlendingModeTechniqueClass : public ShaderClassOf<ColorBlendingModeTechnique, ColorBlendingModeTechniqueClass>
{ public: ColorBlendingModeTechniqueClass(); };

} // namespace palvo
