#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "hue" mode: the source's hue with the target's saturation and luminosity. Computed in the
    fragment shader against a snapshot of the target (its formula works on whole colours); its class
    carries its formula, the snippet "HueBlendingModeTechnique.pglsl". */
class HueBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "HueBlendingModeTechnique": base "ShaderBlendingModeTechnique", its snippet. */
class HueBlendingModeTechniqueClass : public ShaderClassOf<HueBlendingModeTechnique, HueBlendingModeTechniqueClass>
{ public: HueBlendingModeTechniqueClass(); };

} // namespace palvo
