#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "alpha" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "ShaderBlendingModeTechnique". */
class AlphaBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "AlphaBlendingModeTechnique": base "ShaderBlendingModeTechnique". */
class AlphaBlendingModeTechniqueClass : public zek::CppClassOf<AlphaBlendingModeTechnique, AlphaBlendingModeTechniqueClass>
{ public: AlphaBlendingModeTechniqueClass(); };

} // namespace palvo
