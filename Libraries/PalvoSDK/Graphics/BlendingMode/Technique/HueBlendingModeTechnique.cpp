/*
 * Connects the hue snippet to its meta-class under the whole-colour base, because hue cannot be
 * worked out from one component alone.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/HueBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "HueBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (HueBlendingModeTechnique)

HueBlendingModeTechniqueClass::HueBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (HueBlendingModeTechnique), { "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
