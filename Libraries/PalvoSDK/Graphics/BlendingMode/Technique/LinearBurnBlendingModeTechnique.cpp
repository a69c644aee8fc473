/*
 * Hands the linearBurn snippet and the name of its per-component base to the meta-class, leaving
 * the blending arithmetic entirely to the shader code.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/LinearBurnBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "LinearBurnBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (LinearBurnBlendingModeTechnique)

LinearBurnBlendingModeTechniqueClass::LinearBurnBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (LinearBurnBlendingModeTechnique), { "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
