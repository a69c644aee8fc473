#include "PalvoSDK/Graphics/BlendingMode/Technique/DivideBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (DivideBlendingModeTechnique)

DivideBlendingModeTechniqueClass::DivideBlendingModeTechniqueClass()
    : CppClassOf ({ "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
