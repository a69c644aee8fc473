#include "PalvoSDK/Graphics/BlendingMode/Technique/DifferenceBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (DifferenceBlendingModeTechnique)

DifferenceBlendingModeTechniqueClass::DifferenceBlendingModeTechniqueClass()
    : CppClassOf ({ "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
