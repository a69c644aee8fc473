#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "darken" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "ShaderBlendingModeTechnique". */
class DarkenBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "DarkenBlendingModeTechnique": base "ShaderBlendingModeTechnique". */
class DarkenBlendingModeTechniqueClass : public zek::CppClassOf<DarkenBlendingModeTechnique, DarkenBlendingModeTechniqueClass>
{ public: DarkenBlendingModeTechniqueClass(); };

} // namespace palvo
