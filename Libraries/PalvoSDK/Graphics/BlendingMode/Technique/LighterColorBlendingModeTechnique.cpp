/*
 * Pairs the lighterColor snippet with its meta-class; a per-component base would not do, as the
 * choice is made once for the whole colour.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/LighterColorBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "LighterColorBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (LighterColorBlendingModeTechnique)

LighterColorBlendingModeTechniqueClass::LighterColorBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (LighterColorBlendingModeTechnique), { "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
