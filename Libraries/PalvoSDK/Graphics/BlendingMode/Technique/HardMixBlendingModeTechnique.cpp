#include "PalvoSDK/Graphics/BlendingMode/Technique/HardMixBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (HardMixBlendingModeTechnique)

HardMixBlendingModeTechniqueClass::HardMixBlendingModeTechniqueClass()
    : CppClassOf ({ "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
