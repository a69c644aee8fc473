#include "PalvoSDK/Graphics/BlendingMode/Technique/DarkerColorBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (DarkerColorBlendingModeTechnique)

DarkerColorBlendingModeTechniqueClass::DarkerColorBlendingModeTechniqueClass()
    : CppClassOf ({ "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
