#include "PalvoSDK/Graphics/BlendingMode/Technique/ExclusionBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (ExclusionBlendingModeTechnique)

ExclusionBlendingModeTechniqueClass::ExclusionBlendingModeTechniqueClass()
    : CppClassOf ({ "ShaderBlendingModeTechnique", false })
{
}

} // namespace palvo
