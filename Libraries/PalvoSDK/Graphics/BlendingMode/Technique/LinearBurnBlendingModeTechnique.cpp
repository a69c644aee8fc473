#include "PalvoSDK/Graphics/BlendingMode/Technique/LinearBurnBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (LinearBurnBlendingModeTechnique)

LinearBurnBlendingModeTechniqueClass::LinearBurnBlendingModeTechniqueClass()
    : CppClassOf ({ "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
