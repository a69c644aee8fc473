#pragma once

#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "divide" mode, computed in the fragment shader. So far it carries no formula of its own: its
    class carries the snippet of its base "PerComponentBlendingModeTechnique". */
class DivideBlendingModeTechnique : public PerComponentBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "DivideBlendingModeTechnique": base "PerComponentBlendingModeTechnique". */
class DivideBlendingModeTechniqueClass : public zek::CppClassOf<DivideBlendingModeTechnique, DivideBlendingModeTechniqueClass>
{ public: DivideBlendingModeTechniqueClass(); };

} // namespace palvo
