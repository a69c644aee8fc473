#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "luminosity" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "ShaderBlendingModeTechnique". */
class LuminosityBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LuminosityBlendingModeTechnique": base "ShaderBlendingModeTechnique". */
class LuminosityBlendingModeTechniqueClass : public zek::CppClassOf<LuminosityBlendingModeTechnique, LuminosityBlendingModeTechniqueClass>
{ public: LuminosityBlendingModeTechniqueClass(); };

} // namespace palvo
