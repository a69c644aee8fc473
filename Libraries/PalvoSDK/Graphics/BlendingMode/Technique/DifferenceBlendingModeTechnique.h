#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "difference" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "ShaderBlendingModeTechnique". */
class DifferenceBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "DifferenceBlendingModeTechnique": base "ShaderBlendingModeTechnique". */
class DifferenceBlendingModeTechniqueClass : public zek::CppClassOf<DifferenceBlendingModeTechnique, DifferenceBlendingModeTechniqueClass>
{ public: DifferenceBlendingModeTechniqueClass(); };

} // namespace palvo
