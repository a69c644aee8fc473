/*
 * Defines the colorBurn meta-class from its snippet; the base named by string is
 * PerComponentBlendingModeTechnique, the same class the technique derives from in C++.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/ColorBurnBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "ColorBurnBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (ColorBurnBlendingModeTechnique)

ColorBurnBlendingModeTechniqueClass::ColorBurnBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ColorBurnBlendingModeTechnique), { "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
