/*
 * Binds the pin light meta-class to its shader snippet and, by name, to its per-component base;
 * opaque grey 0.2 over 0.6 gives min (0.6, 2 x 0.2) = 0.4.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/PinLightBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "PinLightBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (PinLightBlendingModeTechnique)

PinLightBlendingModeTechniqueClass::PinLightBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (PinLightBlendingModeTechnique), { "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
