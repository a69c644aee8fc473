#pragma once

#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Type/FrameDownloader.h"

#include "Graphics/Type/PixelFormat.h"

#include <array>
#include <memory>
#include <vector>

namespace graphics
{
class GLColor2dBuffer;
class GraphicsContext;
class OwnedColor2dBuffer;
class OwnedGLPixel2dBuffer;
}

namespace palvo
{

class EncoderFragmentShader;
class GraphicsStandardResources;
class Sampler2dTexture;
class Texture;

//==============================================================================
/**
    Turns a texture into the bytes of an output frame in one pixel format and reads them back from
    the graphics card: an encoder shader of the format is rendered full frame at the output
    resolution (encode), and each plane it produced is read into a colour buffer of the encoder
    (download).

    Formats: packed ones in any colour space (UYVY 4:2:2 through its own shader, the others through
    the plain one; yCoCg through the scaled YCoCg shader, so that the YCoCg decoder reads back what
    was written); planar ones with three or four components, one plane each, their chroma
    subsampled on the graphics card by a linear blit of the full-size chroma planes (4:2:0 halves
    both sides, 4:2:2 the width; a fourth plane is not read back); S3TC by copying the encoded frame
    into a texture of the compressed format. Flag V of the format keeps lines bottom first as the
    graphics card stores them (otherwise the lookup is flipped), flag M premultiplies, flag S swaps
    the bytes of each component on download. A format without alpha is composited on opaque black.

    A planar format with another number of components, an empty size or one past
    FrameDownloader::maxSide on a side has no encoder shader: encode and download give empty lists.

    Made, used and destroyed on the thread that renders with the context, while a native context of
    it is current there; the context must outlive the encoder. Its settings never change. It owns
    its frame-buffer renderers, its shader and its colour buffers (with, once it has finished a frame
    on the processor, a copy of the texture's bytes of the frame's size); download's buffers stay
    valid until the encoder goes. It sets the context's blending off when it encodes (and leaves it
    so) and restores the pack byte-swap state after each download.
*/
class PixelEncoder : public FrameDownloader::Encoder
{
public:
    /** An encoder for owner (the object its frame buffers point back to) on context, writing format at
        width × height, its colours at encoderGamma. */
    PixelEncoder (zek::Object* owner, graphics::GraphicsContext& context, const graphics::PixelFormat& format,
                  int width, int height, double encoderGamma, FrameDownloader::Mipmaps mipmaps);
    ~PixelEncoder() override;

    /** Renders texture (a palvo::Texture, or a 2D pixel buffer of the context shown as it is
        stored) into the format: the textures to read back, one per plane (the compressed texture in
        place of a compressed plane). Empty without an encoder shader, texture, or pass. */
    std::vector<graphics::Pixel2dBuffer*> encode (zek::Object* texture, double textureGamma) override;
    /** Reads each texture of the last encode into its plane's colour buffer, with the format's byte
        swapping: the buffers in plane order; empty when any read fails. */
    std::vector<graphics::Color2dBuffer*> download() override;
    /** encode, then download. When the pass would give back the texture's own bytes (see
        readsStraight) no pass is rendered: the texture is read straight into plane 0, the driver
        ordering the components, and the texture itself is the one download source. When it would
        give them back premultiplied or with the lines reversed (see finishesOnProcessor), the
        texture is read as it is stored and that pass is done over its bytes on the processor, with
        the pass's rounding; the texture is again the one download source. */
    std::vector<graphics::Color2dBuffer*> encodeAndDownload (zek::Object* texture, double textureGamma) override;

    /** The pixel buffer that encodeAndDownload of texture at textureGamma reads straight, or null
        when the pass is needed. Read straight: a plain 8-bit rgba or bgra output (no flag, so no
        premultiplication, flip, swap or background) of the texture's size, textureGamma equal to the
        encoder gamma, and a texture that shows a 2D pixel buffer of plain 8-bit rgba or bgra as it
        is (a Sampler2dTexture of its own class, or the buffer itself: rows top first, straight
        alpha, no gamma change, anisotropy at most 1, so that the pass would sample each texel at its
        centre alone). */
    graphics::Pixel2dBuffer* readsStraight (zek::Object* texture, double textureGamma);
    /** The pixel buffer whose bytes encodeAndDownload of texture at textureGamma premultiplies or
        puts bottom line first on the processor, or null: as readsStraight, for an 8-bit rgba or
        bgra output whose flags are M, V or both, on a driver that rasterizes on the processor (on a
        graphics card the pass is rendered). */
    graphics::Pixel2dBuffer* finishesOnProcessor (zek::Object* texture, double textureGamma);

    const graphics::PixelFormat& getPixelFormat() const override   { return pixelFormat; }
    double getEncoderGamma() const override                         { return encoderGamma; }
    int getWidth() const override                                   { return mainRenderer.getWidth(); }
    int getHeight() const override                                  { return mainRenderer.getHeight(); }
    bool isMipmapped() const override                               { return mipmapped; }
    std::vector<graphics::Pixel2dBuffer*> getDownloadSources() const override  { return downloadSources; }

    /** The shader that encodes (null when the format has none). */
    EncoderFragmentShader* getEncoderShader() const noexcept        { return encoderShader.get(); }
    /** The colour buffer of plane 0 to 3 (null when the format has no such plane). */
    graphics::Color2dBuffer* getPlaneBuffer (int plane) const noexcept;
    /** The texture that compressed planes are copied into (null for an uncompressed format). */
    graphics::Pixel2dBuffer* getCompressedBuffer() const noexcept;
    /** The standard resources the full-frame passes draw with (their unit square): those of the
        rendering service running the thread that made the encoder, unless given here. */
    void setStandardResources (GraphicsStandardResources* resources);

    /** The renderers of the full-size planes and of the subsampled chroma planes. */
    FrameBufferRenderer& getMainRenderer() noexcept                 { return mainRenderer; }
    FrameBufferRenderer& getChromaRenderer() noexcept               { return chromaRenderer; }

    /** The FrameDownloader's maker: a PixelEncoder with those settings. */
    static std::unique_ptr<FrameDownloader::Encoder> make (zek::Object* owner, graphics::GraphicsContext& context,
                                                           const graphics::PixelFormat& format, int width, int height,
                                                           double gamma, FrameDownloader::Mipmaps mipmaps);

private:
    FrameBufferRenderer mainRenderer, chromaRenderer;
    graphics::PixelFormat pixelFormat;
    double encoderGamma = 2.2;
    graphics::GraphicsContext& context;
    std::unique_ptr<EncoderFragmentShader> encoderShader;
    std::array<std::unique_ptr<graphics::GLColor2dBuffer>, 4> planeBuffers;
    std::unique_ptr<graphics::OwnedGLPixel2dBuffer> compressedBuffer;
    std::unique_ptr<Sampler2dTexture> pixelsTexture;
    /** The texture's bytes as stored, which finishOnProcessor works from. */
    std::unique_ptr<graphics::OwnedColor2dBuffer> staging;
    bool swapBytes = false, mipmapped = false;
    /** The output is plain 8-bit rgba or bgra, which a texture may be read straight into. */
    bool straightOutput = false;
    /** The output is 8-bit rgba or bgra with flags M and/or V, which the processor may finish. */
    bool finishableOutput = false;
    /** The download source is the input texture read straight, not an encoded target. */
    bool sourceReadStraight = false;
    /** The download source is the input texture, read as stored and finished on the processor. */
    bool sourceFinishedHere = false;
    std::vector<graphics::Pixel2dBuffer*> downloadSources;

    void createPlanar (zek::Object* owner, int width, int height);
    void createPacked (int width, int height);
    void setShaderVariables (int width, int height);
    graphics::Color2dBuffer* createPlaneBuffer (const graphics::PixelFormat& format, int width, int height, int lineStride);
    Texture* findInputTexture (zek::Object* texture);
    /** The texture's pixel buffer when the pass would sample each texel as it is stored. */
    graphics::Pixel2dBuffer* sampledAsStored (zek::Object* texture, double textureGamma);
    /** Reads pixels as stored and writes planeBuffer as the pass would: components in the output's
        order, premultiplied with flag M, lines reversed with flag V. */
    bool finishOnProcessor (graphics::Pixel2dBuffer& pixels, graphics::Color2dBuffer& planeBuffer);
    graphics::Pixel2dBuffer* compressedOr (graphics::Pixel2dBuffer* attachment, int plane, graphics::FrameBuffer& frameBuffer,
                                           int attachmentIndex);

    JUCE_DECLARE_NON_COPYABLE (PixelEncoder)
};

} // namespace palvo
