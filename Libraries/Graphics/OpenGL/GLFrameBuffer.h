#pragma once

#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Context/GraphicsContextTypes.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLMultiContextFrameBuffer.h"
#include "Graphics/OpenGL/GraphicsContextObject.h"

#include <memory>
#include <vector>

namespace graphics
{

class OwnedGLPixel2dBuffer;
class OwnedGLPixelCubeMapBuffer;

//==============================================================================
/**
    An off-screen frame buffer of a graphics context, allocated from FrameBufferParameters: its
    render targets are render buffers, 2D textures or cube-map faces, attached through a
    multi-context frame buffer so that it can be bound on any native context of its graphics context.

    Used on the thread that renders with the context, with one of its native contexts current; every
    operation but allocate does nothing (bind: false) while it has no multi-context frame buffer.
*/
class GLFrameBuffer : public FrameBuffer, public GraphicsContextObject
{
public:
    GLFrameBuffer (GLGraphicsContext& context, const juce::String& name);
    ~GLFrameBuffer() override;

    /** Makes every render target of parameters (copied in unless they are this frame buffer's own).
        False, with errorText set and nothing kept, when the parameters are refused ("Bad FrameBuffer
        parameters: " and why), memory cannot be had ("Memory is full") or a render target cannot be
        made ("Buffer allocation failure"). A multisampling above the driver's is clamped and noted in
        errorText ("Your hardware maximum multisampling is " and the limit) after a success. */
    bool allocate (const FrameBufferParameters& parameters, juce::String& errorText);

    //==============================================================================
    bool bind() override;
    void unbind() override;
    const FrameBufferParameters& getParameters() const override     { return parameters; }
    void setCubeFace (int face) override;
    void setMipmapLevel (int level) override;
    int getMipmapLevel() const override                             { return mipmapLevel; }
    int getNumRenderTargets() const override                        { return (int) records.size(); }
    Pixel2dBuffer* getPixel2dBuffer (int index) override;
    Pixel2dBufferArray* getPixel2dBufferArray (int index) override;
    PixelCubeMapBuffer* getPixelCubeMapBuffer (int index) override;
    void copyColorTo (int sourceIndex, FrameBuffer& target, int targetIndex, bool linear) override;
    void copyTo (int sourceIndex, FrameBuffer& target, int targetIndex) override;
    void copyDepthTo (FrameBuffer& target) override;
    void copyToPixelCubeMapBuffer (int colorIndex, PixelCubeMapBuffer& cubeMap, int face, int level) override;
    void copyToPixel2dBuffer (int colorIndex, Pixel2dBuffer& texture, int level) override;

    void releaseResources() override;
    /** Named after the frame buffer (or its user) when it has a user, "<not used>" otherwise; one
        block per render buffer and texture. */
    void describeMemory (zek::MemoryBlockDescription& description) override;

    //==============================================================================
    /** One render target: what holds it and where it is attached. */
    struct Record
    {
        std::unique_ptr<GLRenderBuffer> renderBuffer;
        std::unique_ptr<OwnedGLPixel2dBuffer> ownedTexture;
        std::unique_ptr<OwnedGLPixelCubeMapBuffer> ownedCubeMap;
        Pixel2dBuffer* pixel2dBuffer = nullptr;
        Pixel2dBufferArray* pixel2dBufferArray = nullptr;
        PixelCubeMapBuffer* pixelCubeMapBuffer = nullptr;
        GLint attachmentPoint = 0;

        Record();
        ~Record();
        Record (Record&&) noexcept;
        Record& operator= (Record&&) noexcept;
    };

    const std::vector<Record>& getRecords() const noexcept          { return records; }
    const std::vector<GLenum>& getDrawBuffers() const noexcept      { return drawBuffers; }
    const std::shared_ptr<GLMultiContextFrameBuffer>& getMultiContextFrameBuffer() const noexcept  { return multiContextFrameBuffer; }
    GraphicsFrameNumber getLastUsedFrame() const noexcept           { return lastUsedFrame; }

    /** The GL face target of a CubeFace value (positive X for any other value). */
    static GLenum getFaceTarget (juce::int64 face) noexcept;
    /** The bytes the render targets of parameters take with samples clamped to [1, maxSamples]. */
    static juce::uint64 estimateMemory (const FrameBufferParameters& parameters, int maxSamples);

protected:
    /** Makes render target index of parameters into record and attachment. */
    virtual bool createRenderTarget (Record& record, GLFrameBufferAttachment& attachment,
                                     const FrameBufferParameters& parameters, int index);

    GLGraphicsContext& context;
    FrameBufferParameters parameters;

private:
    GraphicsFrameNumber lastUsedFrame = 0;
    std::shared_ptr<GLMultiContextFrameBuffer> multiContextFrameBuffer;
    std::vector<Record> records;
    std::vector<GLenum> drawBuffers;
    GLRectangle savedViewport, boundViewport;
    GLuint savedDrawFrameBuffer = 0;
    juce::String savedDrawFrameBufferName;
    int mipmapLevel = 0;

    void recordUse();
    void blit (int sourceIndex, GLFrameBuffer& target, int targetIndex, GLbitfield mask, GLenum filter);
    void finishRendering (Record& record);
    NativeGraphicsContext* currentNative() const;
};

//==============================================================================
/** A frame buffer over textures the caller owns (and keeps alive longer): a colour texture and an
    optional depth texture of the same size and mipmaps. */
class GLReferenceFrameBuffer : public GLFrameBuffer
{
public:
    GLReferenceFrameBuffer (GLGraphicsContext& context, zek::Object* user, const juce::String& name);
    ~GLReferenceFrameBuffer() override;

    /** Describes the two textures in the parameters; false when the depth texture differs from the
        colour one in size or mipmaps. */
    bool setTextures (Pixel2dBuffer& colorTexture, Pixel2dBuffer* depthTexture);

protected:
    bool createRenderTarget (Record& record, GLFrameBufferAttachment& attachment,
                             const FrameBufferParameters& parameters, int index) override;

private:
    Pixel2dBuffer* colorTexture = nullptr;
    Pixel2dBuffer* depthTexture = nullptr;
};

//==============================================================================
/** The inert frame buffer the frame-buffer pool hands out when a real one cannot be made: named
    "dummy", it has no render target, does not bind (so nothing is drawn) and reports 1 byte. */
class DummyGLFrameBuffer : public GLFrameBuffer
{
public:
    explicit DummyGLFrameBuffer (GLGraphicsContext& context);

    bool bind() override                                                            { return false; }
    void unbind() override                                                          {}
    int getNumRenderTargets() const override                                        { return 0; }
    void copyToPixelCubeMapBuffer (int, PixelCubeMapBuffer&, int, int) override     {}
    void copyToPixel2dBuffer (int, Pixel2dBuffer&, int) override                    {}
    void describeMemory (zek::MemoryBlockDescription& description) override;
};

} // namespace graphics
