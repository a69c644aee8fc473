#include "PalvoSDK/Graphics/BlendingMode/Technique/LightenBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (LightenBlendingModeTechnique)

LightenBlendingModeTechniqueClass::LightenBlendingModeTechniqueClass()
    : CppClassOf ({ "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
