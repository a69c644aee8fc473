#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "subtract" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "ShaderBlendingModeTechnique". */
class SubtractBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SubtractBlendingModeTechnique": base "ShaderBlendingModeTechnique". */
class SubtractBlendingModeTechniqueClass : public zek::CppClassOf<SubtractBlendingModeTechnique, SubtractBlendingModeTechniqueClass>
{ public: SubtractBlendingModeTechniqueClass(); };

} // namespace palvo
