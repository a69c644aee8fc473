#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "overlay" mode: multiply or screen, as the target is dark or light. Computed in the fragment
    shader against a snapshot of the target (per component: its formula is applied to red, green and
    blue alike); its class carries its formula, the snippet "OverlayBlendingModeTechnique.pglsl". */
class OverlayBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "OverlayBlendingModeTechnique": base "PerComponentBlendingModeTechnique", its snippet. */
class OverlayBlendingModeTechniqueClass : public ShaderClassOf<OverlayBlendingModeTechnique, OverlayBlendingModeTechniqueClass>
{ public: OverlayBlendingModeTechniqueClass(); };

} // namespace palvo
