#pragma once

#include "PalvoSDK/Graphics/BlendingMode/CustomBlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/**
    A blending mode computed in the fragment shader, with fixed-function blending off: the member
    CustomBlendFragmentShader (parent: the technique) is compiled with the technique's own snippet,
    its `blendingMode` pointing at the technique. The concrete techniques add only their formula
    (their class's snippet).

    So far apply turns blending off and the shader reads no previous target: until the target is
    copied into a snapshot before each draw, its `previousTarget` is empty. Abstract
    ("BlendingModeTechnique"); its class carries the interface snippet. Rendering thread.
*/
class ShaderBlendingModeTechnique : public BlendingModeTechnique
{
public:
    ShaderBlendingModeTechnique();
    ~ShaderBlendingModeTechnique() override;

    void apply (graphics::GraphicsContext& context, graphics::FrameBuffer* frameBuffer) override;
    BlendFragmentShader* getFragmentShader() override;

    static zek::Class* getStaticClass() noexcept;

private:
    CustomBlendFragmentShader fragmentShader;
};

/** The meta-class "ShaderBlendingModeTechnique": abstract, base "BlendingModeTechnique". */
class ShaderBlendingModeTechniqueClass : public zek::CppClassOf<ShaderBlendingModeTechnique, ShaderBlendingModeTechniqueClass>
{ public: ShaderBlendingModeTechniqueClass(); };

} // namespace palvo
