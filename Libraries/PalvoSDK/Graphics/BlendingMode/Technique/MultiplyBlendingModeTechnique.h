#pragma once

#include "PalvoSDK/Graphics/BlendingMode/MultiplyBlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingMode/NativeBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "multiply" mode: rgb c a (1 - D.a) + D mix (1, c, a), by dual-source blending. Fixed-function factors: RGB oneMinusDestinationAlpha and source1Color, alpha one and oneMinusSourceAlpha, equations add;
    the shader is a MultiplyBlendFragmentShader. Its snippet gives the same mode in the technique interface. */
class MultiplyBlendingModeTechnique : public NativeBlendingModeTechniqueWithShader<MultiplyBlendFragmentShader>
{
public:
    void getBlendingFunction (BlendingFunction& function) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MultiplyBlendingModeTechnique": base "NativeBlendingModeTechnique", its snippet. */
class MultiplyBlendingModeTechniqueClass : public ShaderClassOf<MultiplyBlendingModeTechnique, MultiplyBlendingModeTechniqueClass>
{ public: MultiplyBlendingModeTechniqueClass(); };

} // namespace palvo
