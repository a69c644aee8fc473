/*
 * Describes a concrete shader technique that supplies only a formula snippet; copying the target
 * and setting up the shader come from ShaderBlendingModeTechnique.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/AlphaBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "AlphaBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (AlphaBlendingModeTechnique)

AlphaBlendingModeTechniqueClass::AlphaBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (AlphaBlendingModeTechnique), { "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
