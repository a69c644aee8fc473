#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "colorDodge" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "PerComponentBlendingModeTechnique". */
class ColorDodgeBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ColorDodgeBlendingModeTechnique": base "PerComponentBlendingModeTechnique". */
class ColorDodgeBlendingModeTechniqueClass : public zek::CppClassOf<ColorDodgeBlendingModeTechnique, ColorDodgeBlendingModeTechniqueClass>
{ public: ColorDodgeBlendingModeTechniqueClass(); };

} // namespace palvo
