/*
 * Equips the overlay mode with a meta-class holding its snippet; the per-component base means each
 * component of the target picks its own branch.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/OverlayBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "OverlayBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (OverlayBlendingModeTechnique)

OverlayBlendingModeTechniqueClass::OverlayBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (OverlayBlendingModeTechnique), { "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
