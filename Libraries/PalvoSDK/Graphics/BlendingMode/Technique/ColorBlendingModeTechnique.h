#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "color" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "ShaderBlendingModeTechnique". */
class ColorBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ColorBlendingModeTechnique": base "ShaderBlendingModeTechnique". */
class ColorBlendingModeTechniqueClass : public zek::CppClassOf<ColorBlendingModeTechnique, ColorBlendingModeTechniqueClass>
{ public: ColorBlendingModeTechniqueClass(); };

} // namespace palvo
