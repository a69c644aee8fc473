#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "hardLight" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "PerComponentBlendingModeTechnique". */
class HardLightBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "HardLightBlendingModeTechnique": base "PerComponentBlendingModeTechnique". */
class HardLightBlendingModeTechniqueClass : public zek::CppClassOf<HardLightBlendingModeTechnique, HardLightBlendingModeTechniqueClass>
{ public: HardLightBlendingModeTechniqueClass(); };

} // namespace palvo
