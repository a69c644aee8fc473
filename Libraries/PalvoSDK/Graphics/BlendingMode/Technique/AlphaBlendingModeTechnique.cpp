#include "PalvoSDK/Graphics/BlendingMode/Technique/AlphaBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (AlphaBlendingModeTechnique)

AlphaBlendingModeTechniqueClass::AlphaBlendingModeTechniqueClass()
    : CppClassOf ({ "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
