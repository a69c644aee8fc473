#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** A shader technique whose formula is written for one colour component and applied to red, green
    and blue separately (its snippet "PerComponentBlendingModeTechnique.pglsl"). Abstract
    ("ShaderBlendingModeTechnique"). */
class PerComponentBlendingModeTechnique : public ShaderBlendingModeTechnique
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PerComponentBlendingModeTechnique": abstract, base "ShaderBlendingModeTechnique". */
class PerComponentBlendingModeTechniqueClass : public ShaderClassOf<PerComponentBlendingModeTechnique, PerComponentBlendingModeTechniqueClass>
{ public: PerComponentBlendingModeTechniqueClass(); };

} // namespace palvo
