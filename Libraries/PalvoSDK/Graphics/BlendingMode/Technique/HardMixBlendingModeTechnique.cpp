/*
 * Defines the hardMix static class from its snippet; with the per-component base, one component
 * can come out full while another is none.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/HardMixBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "HardMixBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (HardMixBlendingModeTechnique)

HardMixBlendingModeTechniqueClass::HardMixBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (HardMixBlendingModeTechnique), { "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
