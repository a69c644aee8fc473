/*
 * Builds the exclusion meta-class from the included snippet, with ShaderBlendingModeTechnique
 * named as base to mirror the C++ inheritance in the header.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/ExclusionBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "ExclusionBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (ExclusionBlendingModeTechnique)

ExclusionBlendingModeTechniqueClass::ExclusionBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ExclusionBlendingModeTechnique), { "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
