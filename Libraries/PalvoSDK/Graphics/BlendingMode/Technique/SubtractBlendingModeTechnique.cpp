#include "PalvoSDK/Graphics/BlendingMode/Technique/SubtractBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (SubtractBlendingModeTechnique)

SubtractBlendingModeTechniqueClass::SubtractBlendingModeTechniqueClass()
    : CppClassOf ({ "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
