/*
 * Gives the colorDodge technique its static class, built from the included snippet and a base name
 * that has to follow the C++ base if that changes.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/ColorDodgeBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "ColorDodgeBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (ColorDodgeBlendingModeTechnique)

ColorDodgeBlendingModeTechniqueClass::ColorDodgeBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ColorDodgeBlendingModeTechnique), { "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
