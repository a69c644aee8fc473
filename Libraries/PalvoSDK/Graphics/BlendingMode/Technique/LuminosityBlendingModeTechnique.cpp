/*
 * Links the luminosity snippet to its meta-class under the whole-colour base, since luminosity is
 * weighed from red, green and blue together.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/LuminosityBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "LuminosityBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (LuminosityBlendingModeTechnique)

LuminosityBlendingModeTechniqueClass::LuminosityBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (LuminosityBlendingModeTechnique), { "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
