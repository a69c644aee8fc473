#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "hue" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "ShaderBlendingModeTechnique". */
class HueBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "HueBlendingModeTechnique": base "ShaderBlendingModeTechnique". */
class HueBlendingModeTechniqueClass : public zek::CppClassOf<HueBlendingModeTechnique, HueBlendingModeTechniqueClass>
{ public: HueBlendingModeTechniqueClass(); };

} // namespace palvo
