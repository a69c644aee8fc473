#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "hardMix" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "PerComponentBlendingModeTechnique". */
class HardMixBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "HardMixBlendingModeTechnique": base "PerComponentBlendingModeTechnique". */
class HardMixBlendingModeTechniqueClass : public zek::CppClassOf<HardMixBlendingModeTechnique, HardMixBlendingModeTechniqueClass>
{ public: HardMixBlendingModeTechniqueClass(); };

} // namespace palvo
