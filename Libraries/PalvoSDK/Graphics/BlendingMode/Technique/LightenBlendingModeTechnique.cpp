/*
 * Creates the lighten meta-class out of the included snippet and the name of its base, which is
 * the whole-colour one, as for darken.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/LightenBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "LightenBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (LightenBlendingModeTechnique)

LightenBlendingModeTechniqueClass::LightenBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (LightenBlendingModeTechnique), { "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
