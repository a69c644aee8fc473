#include "PalvoSDK/Graphics/BlendingMode/Technique/LighterColorBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (LighterColorBlendingModeTechnique)

LighterColorBlendingModeTechniqueClass::LighterColorBlendingModeTechniqueClass()
    : CppClassOf ({ "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
