/*
 * Attaches the hardLight snippet to its meta-class under the per-component base, so dark or light
 * is decided separately for each colour component.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/HardLightBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "HardLightBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (HardLightBlendingModeTechnique)

HardLightBlendingModeTechniqueClass::HardLightBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (HardLightBlendingModeTechnique), { "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
