#pragma once

#include "PalvoSDK/Graphics/BlendingMode/StraightBlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingMode/NativeBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "linearDodge" mode: the colour weighed by its alpha added to the target, unclamped (c a + D). Fixed-function factors: RGB sourceAlpha and one, alpha one and oneMinusSourceAlpha, equations add;
    the shader is a StraightBlendFragmentShader. Its snippet gives the same mode in the technique interface. */
class LinearDodgeBlendingModeTechnique : public NativeBlendingModeTechniqueWithShader<StraightBlendFragmentShader>
{
public:
    void getBlendingFunction (BlendingFunction& function) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LinearDodgeBlendingModeTechnique": base "NativeBlendingModeTechnique", its snippet. */
class LinearDodgeBlendingModeTechniqueClass : public ShaderClassOf<LinearDodgeBlendingModeTechnique, LinearDodgeBlendingModeTechniqueClass>
{ public: LinearDodgeBlendingModeTechniqueClass(); };

} // namespace palvo
