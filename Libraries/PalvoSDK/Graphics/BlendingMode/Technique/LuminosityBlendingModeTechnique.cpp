#include "PalvoSDK/Graphics/BlendingMode/Technique/LuminosityBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (LuminosityBlendingModeTechnique)

LuminosityBlendingModeTechniqueClass::LuminosityBlendingModeTechniqueClass()
    : CppClassOf ({ "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
