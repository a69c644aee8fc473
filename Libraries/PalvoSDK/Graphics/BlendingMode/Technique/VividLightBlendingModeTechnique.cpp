/*
 * Binds the vivid light meta-class to its snippet and per-component base; opaque grey 0.25 over
 * 0.8 burns by 0.5, giving 1 - 0.2 / 0.5 = 0.6.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/VividLightBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "VividLightBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (VividLightBlendingModeTechnique)

VividLightBlendingModeTechniqueClass::VividLightBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (VividLightBlendingModeTechnique), { "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
