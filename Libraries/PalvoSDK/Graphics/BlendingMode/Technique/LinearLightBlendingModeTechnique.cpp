/*
 * Makes the linearLight static class from its snippet; the base string names
 * PerComponentBlendingModeTechnique, in step with the C++ base declared in the header.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/LinearLightBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "LinearLightBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (LinearLightBlendingModeTechnique)

LinearLightBlendingModeTechniqueClass::LinearLightBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (LinearLightBlendingModeTechnique), { "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
