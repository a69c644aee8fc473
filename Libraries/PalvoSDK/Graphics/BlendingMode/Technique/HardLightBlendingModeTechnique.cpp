#include "PalvoSDK/Graphics/BlendingMode/Technique/HardLightBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (HardLightBlendingModeTechnique)

HardLightBlendingModeTechniqueClass::HardLightBlendingModeTechniqueClass()
    : CppClassOf ({ "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
