/*
 * Binds the subtract meta-class to its snippet and whole-colour base; opaque grey 0.2 over 0.6
 * gives 0.4, while 0.8 over 0.3 stops at 0.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/SubtractBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "SubtractBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (SubtractBlendingModeTechnique)

SubtractBlendingModeTechniqueClass::SubtractBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (SubtractBlendingModeTechnique), { "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
