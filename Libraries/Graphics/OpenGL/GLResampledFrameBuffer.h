#pragma once

#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Type/FrameBufferParameters.h"

namespace graphics
{

class GLFrameBuffer;
class GLGraphicsContext;

//==============================================================================
/**
    The frame buffer renderers receive from the context: it owns no GL object and borrows one or two
    frame buffers from the context's pool. Without multisampling it forwards to one pooled frame
    buffer holding the render targets asked for. With multisampling it draws into a multisampled
    pooled frame buffer made of render buffers only, and unbind resolves it by blitting into the
    single-sampled one whose render targets are the textures asked for.

    Its pooled frame buffers are given back by releaseFrameBuffers (the context's releaseFrameBuffer
    does it before deleting it), not by its destructor. Used on the thread that renders with the
    context.
*/
class GLResampledFrameBuffer : public FrameBuffer
{
public:
    GLResampledFrameBuffer (GLGraphicsContext& context, const juce::String& name);
    ~GLResampledFrameBuffer() override;

    /** Borrows the pooled frame buffers for parameters (a failed one is the pool's dummy, which draws
        nothing); false only when the context hands out none. */
    bool allocate (const FrameBufferParameters& parameters, zek::Object* user);
    /** Gives both pooled frame buffers back to the pool, without their user. */
    void releaseFrameBuffers();

    GLFrameBuffer* getResolved() const noexcept                     { return resolved; }
    /** Null without multisampling. */
    GLFrameBuffer* getMultisampled() const noexcept                 { return multisampled; }

    //==============================================================================
    bool bind() override;
    /** Resolves the multisampled frame buffer into the textures (colour with the nearest filter,
        depth when a depth texture was asked for). */
    void unbind() override;
    const FrameBufferParameters& getParameters() const override     { return parameters; }
    void setCubeFace (int face) override;
    void setMipmapLevel (int level) override;
    int getMipmapLevel() const override                             { return mipmapLevel; }
    int getNumRenderTargets() const override;
    Pixel2dBuffer* getPixel2dBuffer (int index) override;
    Pixel2dBufferArray* getPixel2dBufferArray (int index) override;
    PixelCubeMapBuffer* getPixelCubeMapBuffer (int index) override;
    void copyColorTo (int sourceIndex, FrameBuffer& target, int targetIndex, bool linear) override;
    void copyTo (int sourceIndex, FrameBuffer& target, int targetIndex) override;
    void copyDepthTo (FrameBuffer& target) override;
    void copyToPixelCubeMapBuffer (int colorIndex, PixelCubeMapBuffer& cubeMap, int face, int level) override;
    void copyToPixel2dBuffer (int colorIndex, Pixel2dBuffer& texture, int level) override;
    void setUser (zek::Object* user) override;

private:
    GLGraphicsContext& context;
    FrameBufferParameters parameters;
    GLFrameBuffer* resolved = nullptr;
    GLFrameBuffer* multisampled = nullptr;
    bool resolveDepth = false;
    int colorCount = 0;
    int mipmapLevel = 0;

    /** The frame buffer copies are read from. */
    GLFrameBuffer* source() const noexcept                          { return multisampled != nullptr ? multisampled : resolved; }
    /** A resampled target stands for its resolved frame buffer. */
    static FrameBuffer* copyTarget (FrameBuffer& target);
};

} // namespace graphics
