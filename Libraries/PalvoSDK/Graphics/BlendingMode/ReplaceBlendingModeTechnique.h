#pragma once

#include "PalvoSDK/Graphics/BlendingMode/AlphaPremulBlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingMode/StraightBlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingModeTechnique.h"

namespace palvo
{

//==============================================================================
/**
    The "replace" mode: blending off, the fragment overwrites the target. apply chooses the form the
    target stores: premultiplied for the context's default frame buffer, and for a frame buffer
    whose first render target is a 2D buffer or a cube map with premultiplied alpha; straight for
    any other (no render target, a plain buffer or a 2D buffer array, a straight-alpha target).
    getFragmentShader gives the matching member shader; straight before the first apply.
    Rendering thread.
*/
class ReplaceBlendingModeTechnique : public BlendingModeTechnique
{
public:
    ReplaceBlendingModeTechnique();
    ~ReplaceBlendingModeTechnique() override;

    void apply (graphics::GraphicsContext& context, graphics::FrameBuffer* frameBuffer) override;
    BlendFragmentShader* getFragmentShader() override;

    /** The choice of the last apply: true when the shader writes premultiplied colours. */
    bool isPremultiplying() const noexcept    { return premultiply; }

    static zek::Class* getStaticClass() noexcept;

private:
    StraightBlendFragmentShader straightShader;
    AlphaPremulBlendFragmentShader premultipliedShader;
    bool premultiply = false;
};

/** The meta-class "ReplaceBlendingModeTechnique": base "BlendingModeTechnique", its snippet. */
class ReplaceBlendingModeTechniqueClass : public ShaderClassOf<ReplaceBlendingModeTechnique, ReplaceBlendingModeTechniqueClass>
{ public: ReplaceBlendingModeTechniqueClass(); };

} // namespace palvo
