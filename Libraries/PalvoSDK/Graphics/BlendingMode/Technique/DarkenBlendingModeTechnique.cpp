/*
 * Registers the darken snippet under ShaderBlendingModeTechnique, not the per-component base, so
 * the snippet itself has to handle the whole colour.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/DarkenBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "DarkenBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (DarkenBlendingModeTechnique)

DarkenBlendingModeTechniqueClass::DarkenBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (DarkenBlendingModeTechnique), { "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
