#include "PalvoSDK/Graphics/BlendingMode/Technique/HueBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (HueBlendingModeTechnique)

HueBlendingModeTechniqueClass::HueBlendingModeTechniqueClass()
    : CppClassOf ({ "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
