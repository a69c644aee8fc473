#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "saturation" mode: the source's saturation with the target's hue and luminosity. Computed in
    the fragment shader against a snapshot of the target (its formula works on whole colours); its
    class carries its formula, the snippet "SaturationBlendingModeTechnique.pglsl". */
class SaturationBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SaturationBlendingModeTechnique": base "ShaderBlendingModeTechnique", its snippet. */
class SaturationBlendingModeTechniqueClass : public ShaderClassOf<SaturationBlendingModeTechnique, SaturationBlendingModeTechniqueClass>
{ public: SaturationBlendingModeTechniqueClass(); };

} // namespace palvo
