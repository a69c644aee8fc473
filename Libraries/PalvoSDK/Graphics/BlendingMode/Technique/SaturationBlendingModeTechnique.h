#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "saturation" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "ShaderBlendingModeTechnique". */
class SaturationBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SaturationBlendingModeTechnique": base "ShaderBlendingModeTechnique". */
class SaturationBlendingModeTechniqueClass : public zek::CppClassOf<SaturationBlendingModeTechnique, SaturationBlendingModeTechniqueClass>
{ public: SaturationBlendingModeTechniqueClass(); };

} // namespace palvo
