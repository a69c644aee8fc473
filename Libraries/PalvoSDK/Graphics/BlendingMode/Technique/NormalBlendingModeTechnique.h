#pragma once

#include "PalvoSDK/Graphics/BlendingMode/StraightBlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingMode/NativeBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "normal" mode: the straight colour over the target, rgb c a + D (1 - a). Fixed-function factors: RGB sourceAlpha and oneMinusSourceAlpha, alpha one and oneMinusSourceAlpha, equations add;
    the shader is a StraightBlendFragmentShader. Its snippet gives the same mode in the technique interface. */
class NormalBlendingModeTechnique : public NativeBlendingModeTechniqueWithShader<StraightBlendFragmentShader>
{
public:
    void getBlendingFunction (BlendingFunction& function) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "NormalBlendingModeTechnique": base "NativeBlendingModeTechnique", its snippet. */
class NormalBlendingModeTechniqueClass : public ShaderClassOf<NormalBlendingModeTechnique, NormalBlendingModeTechniqueClass>
{ public: NormalBlendingModeTechniqueClass(); };

} // namespace palvo
