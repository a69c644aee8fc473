#include "PalvoSDK/Graphics/BlendingMode/Technique/ColorDodgeBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (ColorDodgeBlendingModeTechnique)

ColorDodgeBlendingModeTechniqueClass::ColorDodgeBlendingModeTechniqueClass()
    : CppClassOf ({ "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
