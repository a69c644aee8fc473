#pragma once

#include "PalvoSDK/Graphics/BlendingMode/CustomBlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingModeTechnique.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"

namespace palvo
{

//==============================================================================
/**
    A blending mode computed in the fragment shader, with fixed-function blending off. Before each
    draw into a frame buffer, apply copies colour render target 0 of that frame buffer into a
    snapshot frame buffer of the same parameters (made on the first such draw, made again when the
    parameters change, kept otherwise); the member CustomBlendFragmentShader reads the snapshot at
    the fragment's own pixel through a sampler (straight alpha, no gamma conversion, no filtering)
    and writes the technique's blend of it and the source. The shader is compiled with the
    technique's own snippet: its `blendingMode` points at the technique. The concrete techniques add
    only their formula (their class's snippet).

    A draw into the context's default frame buffer (null) makes no copy: the shader blends against
    the snapshot an earlier draw left, or against transparent black when there is none. When the
    context cannot make the snapshot, the draw blends against transparent black too, and the next
    apply with a frame buffer tries again.

    The snapshot is created and released by the graphics context; the technique holds it between
    draws until releaseContextObjects. Abstract ("BlendingModeTechnique"); its class carries the
    interface snippet. Rendering thread, with the context current.
*/
class ShaderBlendingModeTechnique : public BlendingModeTechnique
{
public:
    ShaderBlendingModeTechnique();
    ~ShaderBlendingModeTechnique() override;

    /** Refreshes the snapshot from frameBuffer (nothing when it is null), then turns blending off. */
    void apply (graphics::GraphicsContext& context, graphics::FrameBuffer* frameBuffer) override;
    /** Points the sampler at the snapshot's colour target 0, and the shader's `previousTarget` at the
        sampler, or at a transparent texture when there is no snapshot; returns the shader. */
    BlendFragmentShader* getFragmentShader() override;
    /** Detaches the snapshot from the sampler; the snapshot itself stays for the next draw. */
    void finish (graphics::GraphicsContext& context) override;
    /** Releases the snapshot on context; the next apply with a frame buffer makes a new one. */
    void releaseContextObjects (graphics::GraphicsContext& context) override;

    /** The frame buffer the last draws were copied into, or null (none yet, or it could not be made). */
    graphics::FrameBuffer* getSnapshot() const noexcept      { return snapshot; }
    /** The texture through which the shader reads the snapshot. */
    Sampler2dTexture& getSnapshotSampler() noexcept           { return sampler; }

    static zek::Class* getStaticClass() noexcept;

private:
    CustomBlendFragmentShader fragmentShader;
    graphics::FrameBuffer* snapshot = nullptr;
    Sampler2dTexture sampler;
    UniformTexture fallback;

    void refreshSnapshot (graphics::GraphicsContext& context, graphics::FrameBuffer& frameBuffer);
};

/** The meta-class "ShaderBlendingModeTechnique": abstract, base "BlendingModeTechnique". */
class ShaderBlendingModeTechniqueClass : public zek::CppClassOf<ShaderBlendingModeTechnique, ShaderBlendingModeTechniqueClass>
{ public: ShaderBlendingModeTechniqueClass(); };

} // namespace palvo
