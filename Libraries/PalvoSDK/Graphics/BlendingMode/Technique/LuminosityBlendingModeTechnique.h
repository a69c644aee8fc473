#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "luminosity" mode: the source's luminosity with the target's hue and saturation. Computed in
    the fragment shader against a snapshot of the target (its formula works on whole colours); its
    class carries its formula, the snippet "LuminosityBlendingModeTechnique.pglsl". */
class LuminosityBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LuminosityBlendingModeTechnique": base "ShaderBlendingModeTechnique", its snippet. */
class LuminosityBlendingModeTechniqueClass : public ShaderClassOf<LuminosityBlendingModeTechnique, LuminosityBlendingModeTechniqueClass>
{ public: LuminosityBlendingModeTechniqueClass(); };

} // namespace palvo
