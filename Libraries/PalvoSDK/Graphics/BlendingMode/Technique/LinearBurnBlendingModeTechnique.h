#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "linearBurn" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "PerComponentBlendingModeTechnique". */
class LinearBurnBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LinearBurnBlendingModeTechnique": base "PerComponentBlendingModeTechnique". */
class LinearBurnBlendingModeTechniqueClass : public zek::CppClassOf<LinearBurnBlendingModeTechnique, LinearBurnBlendingModeTechniqueClass>
{ public: LinearBurnBlendingModeTechniqueClass(); };

} // namespace palvo
