#pragma once

#include "PalvoSDK/Graphics/BlendingMode/DissolveBlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingMode/NativeBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "dissolve" mode: a drawn fragment writes its colour opaque, the others leave the target as it is. Fixed-function factors: RGB sourceAlpha and oneMinusSourceAlpha, alpha one and oneMinusSourceAlpha, equations add;
    the shader is a DissolveBlendFragmentShader. Its snippet gives the same mode in the technique interface. */
class DissolveBlendingModeTechnique : public NativeBlendingModeTechniqueWithShader<DissolveBlendFragmentShader>
{
public:
    void getBlendingFunction (BlendingFunction& function) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "DissolveBlendingModeTechnique": base "NativeBlendingModeTechnique", its snippet. */
class DissolveBlendingModeTechniqueClass : public ShaderClassOf<DissolveBlendingModeTechnique, DissolveBlendingModeTechniqueClass>
{ public: DissolveBlendingModeTechniqueClass(); };

} // namespace palvo
