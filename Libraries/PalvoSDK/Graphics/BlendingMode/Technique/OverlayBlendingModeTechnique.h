#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "overlay" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "PerComponentBlendingModeTechnique". */
class OverlayBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "OverlayBlendingModeTechnique": base "PerComponentBlendingModeTechnique". */
class OverlayBlendingModeTechniqueClass : public zek::CppClassOf<OverlayBlendingModeTechnique, OverlayBlendingModeTechniqueClass>
{ public: OverlayBlendingModeTechniqueClass(); };

} // namespace palvo
