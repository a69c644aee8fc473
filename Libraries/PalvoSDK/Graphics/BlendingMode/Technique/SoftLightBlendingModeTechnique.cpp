#include "PalvoSDK/Graphics/BlendingMode/Technique/SoftLightBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (SoftLightBlendingModeTechnique)

SoftLightBlendingModeTechniqueClass::SoftLightBlendingModeTechniqueClass()
    : CppClassOf ({ "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
