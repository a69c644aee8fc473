#pragma once

#include "PalvoSDK/Graphics/BlendingMode/ScreenBlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingMode/NativeBlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/** The "screen" mode: rgb c a + D max (0, 1 - c a), by dual-source blending. Fixed-function factors: RGB one and source1Color, alpha one and oneMinusSourceAlpha, equations add;
    the shader is a ScreenBlendFragmentShader. Its snippet gives the same mode in the technique interface. */
class ScreenBlendingModeTechnique : public NativeBlendingModeTechniqueWithShader<ScreenBlendFragmentShader>
{
public:
    void getBlendingFunction (BlendingFunction& function) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ScreenBlendingModeTechnique": base "NativeBlendingModeTechnique", its snippet. */
class ScreenBlendingModeTechniqueClass : public ShaderClassOf<ScreenBlendingModeTechnique, ScreenBlendingModeTechniqueClass>
{ public: ScreenBlendingModeTechniqueClass(); };

} // namespace palvo
