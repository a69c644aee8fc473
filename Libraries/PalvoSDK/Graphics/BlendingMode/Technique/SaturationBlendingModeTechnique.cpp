/*
 * Binds the saturation meta-class to its snippet and whole-colour base; an opaque grey source over
 * (0.8, 0.2, 0.4) leaves only the target's luminosity, 0.402.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/SaturationBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "SaturationBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (SaturationBlendingModeTechnique)

SaturationBlendingModeTechniqueClass::SaturationBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (SaturationBlendingModeTechnique), { "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
