/*
 * Describes the abstract per-component family and gives it a snippet; the target snapshot and
 * shader handling are inherited unchanged from ShaderBlendingModeTechnique.
 */
#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "PerComponentBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (PerComponentBlendingModeTechnique)

PerComponentBlendingModeTechniqueClass::PerComponentBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (PerComponentBlendingModeTechnique), { "ShaderBlendingModeTechnique", true })
{
}

} // namespace palvo
