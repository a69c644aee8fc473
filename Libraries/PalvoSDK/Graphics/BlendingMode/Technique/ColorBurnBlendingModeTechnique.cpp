#include "PalvoSDK/Graphics/BlendingMode/Technique/ColorBurnBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (ColorBurnBlendingModeTechnique)

ColorBurnBlendingModeTechniqueClass::ColorBurnBlendingModeTechniqueClass()
    : CppClassOf ({ "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
