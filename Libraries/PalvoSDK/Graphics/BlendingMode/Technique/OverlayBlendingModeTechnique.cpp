#include "PalvoSDK/Graphics/BlendingMode/Technique/OverlayBlendingModeTechnique.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (OverlayBlendingModeTechnique)

OverlayBlendingModeTechniqueClass::OverlayBlendingModeTechniqueClass()
    : CppClassOf ({ "PerComponentBlendingModeTechnique", false })
{
}

} // namespace palvo
