/*
 * Ties the color mode's included shader snippet to its meta-class, whose base is given by name and
 * matches the C++ base.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/ColorBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

#include "ColorBlendingModeTechnique.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (ColorBlendingModeTechnique)

ColorBlendingModeTechniqueClass::ColorBlendingModeTechniqueClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ColorBlendingModeTechnique), { "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
