#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "colorBurn" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "PerComponentBlendingModeTechnique". */
class ColorBurnBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ColorBurnBlendingModeTechnique": base "PerComponentBlendingModeTechnique". */
class ColorBurnBlendingModeTechniqueClass : public zek::CppClassOf<ColorBurnBlendingModeTechnique, ColorBurnBlendingModeTechniqueClass>
{ public: ColorBurnBlendingModeTechniqueClass(); };

} // namespace palvo
