#include "PalvoSDK/Graphics/BlendingMode/Technique/VividLightBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (VividLightBlendingModeTechnique)

VividLightBlendingModeTechniqueClass::VividLightBlendingModeTechniqueClass()
    : CppClassOf ({ "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
