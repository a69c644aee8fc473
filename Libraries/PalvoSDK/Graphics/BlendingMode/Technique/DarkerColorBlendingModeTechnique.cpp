/*
 * Joins the darkerColor snippet to its meta-class; the whole-colour base fits, since choosing by
 * luminosity needs red, green and blue together.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/DarkerColorBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "DarkerColorBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (DarkerColorBlendingModeTechnique)

DarkerColorBlendingModeTechniqueClass::DarkerColorBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (DarkerColorBlendingModeTechnique), { "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
