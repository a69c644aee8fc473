#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "lighterColor" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "ShaderBlendingModeTechnique". */
class LighterColorBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LighterColorBlendingModeTechnique": base "ShaderBlendingModeTechnique". */
class LighterColorBlendingModeTechniqueClass : public zek::CppClassOf<LighterColorBlendingModeTechnique, LighterColorBlendingModeTechniqueClass>
{ public: LighterColorBlendingModeTechniqueClass(); };

} // namespace palvo
