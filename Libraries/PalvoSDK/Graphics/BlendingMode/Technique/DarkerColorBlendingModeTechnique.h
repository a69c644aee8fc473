#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "darkerColor" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "ShaderBlendingModeTechnique". */
class DarkerColorBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "DarkerColorBlendingModeTechnique": base "ShaderBlendingModeTechnique". */
class DarkerColorBlendingModeTechniqueClass : public zek::CppClassOf<DarkerColorBlendingModeTechnique, DarkerColorBlendingModeTechniqueClass>
{ public: DarkerColorBlendingModeTechniqueClass(); };

} // namespace palvo
