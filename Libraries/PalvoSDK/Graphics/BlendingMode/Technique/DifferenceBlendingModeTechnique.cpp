/*
 * Sets up the difference meta-class with its snippet and base name; the technique adds no drawing
 * code here, so the mode rests on the snippet.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/DifferenceBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "DifferenceBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (DifferenceBlendingModeTechnique)

DifferenceBlendingModeTechniqueClass::DifferenceBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (DifferenceBlendingModeTechnique), { "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
