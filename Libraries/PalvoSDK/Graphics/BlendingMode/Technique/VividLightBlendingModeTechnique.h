#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "vividLight" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "PerComponentBlendingModeTechnique". */
class VividLightBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "VividLightBlendingModeTechnique": base "PerComponentBlendingModeTechnique". */
class VividLightBlendingModeTechniqueClass : public zek::CppClassOf<VividLightBlendingModeTechnique, VividLightBlendingModeTechniqueClass>
{ public: VividLightBlendingModeTechniqueClass(); };

} // namespace palvo
