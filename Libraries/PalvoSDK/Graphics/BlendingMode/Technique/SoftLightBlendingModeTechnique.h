#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "softLight" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "PerComponentBlendingModeTechnique". */
class SoftLightBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SoftLightBlendingModeTechnique": base "PerComponentBlendingModeTechnique". */
class SoftLightBlendingModeTechniqueClass : public zek::CppClassOf<SoftLightBlendingModeTechnique, SoftLightBlendingModeTechniqueClass>
{ public: SoftLightBlendingModeTechniqueClass(); };

} // namespace palvo
