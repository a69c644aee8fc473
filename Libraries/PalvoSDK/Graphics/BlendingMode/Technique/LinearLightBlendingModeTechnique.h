#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "linearLight" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "PerComponentBlendingModeTechnique". */
class LinearLightBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LinearLightBlendingModeTechnique": base "PerComponentBlendingModeTechnique". */
class LinearLightBlendingModeTechniqueClass : public zek::CppClassOf<LinearLightBlendingModeTechnique, LinearLightBlendingModeTechniqueClass>
{ public: LinearLightBlendingModeTechniqueClass(); };

} // namespace palvo
