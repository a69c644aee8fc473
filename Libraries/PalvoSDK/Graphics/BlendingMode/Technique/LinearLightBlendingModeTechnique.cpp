#include "PalvoSDK/Graphics/BlendingMode/Technique/LinearLightBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (LinearLightBlendingModeTechnique)

LinearLightBlendingModeTechniqueClass::LinearLightBlendingModeTechniqueClass()
    : CppClassOf ({ "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
