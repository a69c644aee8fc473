/*
 * Binds the soft light meta-class to its snippet and per-component base; opaque grey 0.25 over 0.5
 * darkens the target only to 0.375.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/SoftLightBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "SoftLightBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (SoftLightBlendingModeTechnique)

SoftLightBlendingModeTechniqueClass::SoftLightBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (SoftLightBlendingModeTechnique), { "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
