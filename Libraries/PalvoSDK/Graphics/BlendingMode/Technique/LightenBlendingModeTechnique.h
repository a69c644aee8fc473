#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "lighten" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "ShaderBlendingModeTechnique". */
class LightenBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LightenBlendingModeTechnique": base "ShaderBlendingModeTechnique". */
class LightenBlendingModeTechniqueClass : public zek::CppClassOf<LightenBlendingModeTechnique, LightenBlendingModeTechniqueClass>
{ public: LightenBlendingModeTechniqueClass(); };

} // namespace palvo
