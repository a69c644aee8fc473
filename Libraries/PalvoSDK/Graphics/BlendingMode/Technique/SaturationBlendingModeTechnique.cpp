#include "PalvoSDK/Graphics/BlendingMode/Technique/SaturationBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (SaturationBlendingModeTechnique)

SaturationBlendingModeTechniqueClass::SaturationBlendingModeTechniqueClass()
    : CppClassOf ({ "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
