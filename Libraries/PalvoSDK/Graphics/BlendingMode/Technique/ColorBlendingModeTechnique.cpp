#include "PalvoSDK/Graphics/BlendingMode/Technique/ColorBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (ColorBlendingModeTechnique)

ColorBlendingModeTechniqueClass::ColorBlendingModeTechniqueClass()
    : CppClassOf ({ "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
