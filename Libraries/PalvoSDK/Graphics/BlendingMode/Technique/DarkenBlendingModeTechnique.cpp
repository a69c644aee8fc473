#include "PalvoSDK/Graphics/BlendingMode/Technique/DarkenBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (DarkenBlendingModeTechnique)

DarkenBlendingModeTechniqueClass::DarkenBlendingModeTechniqueClass()
    : CppClassOf ({ "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
