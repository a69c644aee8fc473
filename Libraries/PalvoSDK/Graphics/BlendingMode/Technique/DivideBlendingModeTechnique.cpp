/*
 * Binds the divide snippet to a meta-class based on PerComponentBlendingModeTechnique; the string
 * repeats the C++ base, so the two must change together.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/DivideBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "DivideBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (DivideBlendingModeTechnique)

DivideBlendingModeTechniqueClass::DivideBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (DivideBlendingModeTechnique), { "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
