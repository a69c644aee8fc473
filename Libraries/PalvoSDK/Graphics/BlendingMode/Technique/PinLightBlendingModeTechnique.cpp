#include "PalvoSDK/Graphics/BlendingMode/Technique/PinLightBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (PinLightBlendingModeTechnique)

PinLightBlendingModeTechniqueClass::PinLightBlendingModeTechniqueClass()
    : CppClassOf ({ "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
