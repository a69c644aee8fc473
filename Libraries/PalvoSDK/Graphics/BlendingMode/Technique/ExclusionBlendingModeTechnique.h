#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "exclusion" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "ShaderBlendingModeTechnique". */
class ExclusionBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ExclusionBlendingModeTechnique": base "ShaderBlendingModeTechnique". */
class ExclusionBlendingModeTechniqueClass : public zek::CppClassOf<ExclusionBlendingModeTechnique, ExclusionBlendingModeTechniqueClass>
{ public: ExclusionBlendingModeTechniqueClass(); };

} // namespace palvo
