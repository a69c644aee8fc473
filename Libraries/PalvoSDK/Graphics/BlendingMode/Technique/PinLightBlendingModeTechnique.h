#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "pinLight" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "PerComponentBlendingModeTechnique". */
class PinLightBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PinLightBlendingModeTechnique": base "PerComponentBlendingModeTechnique". */
class PinLightBlendingModeTechniqueClass : public zek::CppClassOf<PinLightBlendingModeTechnique, PinLightBlendingModeTechniqueClass>
{ public: PinLightBlendingModeTechniqueClass(); };

} // namespace palvo
