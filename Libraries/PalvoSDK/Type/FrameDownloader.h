#pragma once

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Zek/Core/Hook.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <memory>
#include <vector>

namespace graphics
{
class GraphicsContext;
class Pixel2dBuffer;
}

namespace palvo
{

//==============================================================================
/**
    Reads rendered frames back from a graphics context into colour buffers of one pixel format, size
    and gamma, through two frame encoders used in turn: an output can hand on the frame read one call
    earlier while the current one is read (encodeAndDownload with Delivery::asynchronous).

    The encoders are the graphics module's pixel encoders (made through encoderMaker, which the
    graphics library installs): each renders its texture full frame into the format on the graphics
    card and reads the result back, one colour buffer per plane. A texture is an SDK texture or a
    2D pixel buffer of the context.

    Used on the thread that renders with the context, while a native context of the context is
    current there. The owner calls setSources when it gets its context, configure and
    encodeAndDownload once per frame, and release when it gives its graphics resources back:
    destroying the downloader releases its encoders too.
*/
class FrameDownloader
{
public:
    enum class Mipmaps { no, yes };
    enum class Delivery { synchronous, asynchronous };

    /** The largest side a frame may have: an encoder or downloader asked for more (or for an empty
        size) encodes nothing and hands out empty lists. */
    static constexpr int maxSide = 32768;

    //==============================================================================
    /** One frame encoder: a texture rendered into the encoder's pixel format at its resolution on
        the graphics card (encode), then read back into colour buffers (download). Its settings
        never change: another format, size, gamma or mipmapping means another encoder. Rendering
        thread. */
    class Encoder
    {
    public:
        virtual ~Encoder() = default;

        /** Renders texture (an SDK texture or a 2D pixel buffer; its values encoded with
            textureGamma) into the format: the textures to read back, one per plane; empty when
            nothing can be encoded. */
        virtual std::vector<graphics::Pixel2dBuffer*> encode (zek::Object* texture, double textureGamma) = 0;
        /** Reads what the last encode produced into the encoder's colour buffers (one per plane,
            owned by the encoder, valid until it goes); empty when any read fails. */
        virtual std::vector<graphics::Color2dBuffer*> download() = 0;
        /** download after encode. */
        virtual std::vector<graphics::Color2dBuffer*> encodeAndDownload (zek::Object* texture, double textureGamma) = 0;

        virtual const graphics::PixelFormat& getPixelFormat() const = 0;
        virtual double getEncoderGamma() const = 0;
        virtual int getWidth() const = 0;
        virtual int getHeight() const = 0;
        virtual bool isMipmapped() const = 0;
        /** What the last encode produced (empty before any, or when it failed). */
        virtual std::vector<graphics::Pixel2dBuffer*> getDownloadSources() const = 0;
    };

    /** Makes an encoder for owner on context with the format, size, gamma and mipmapping; null when
        none can be made. Installed by the graphics library. */
    static zek::Hook<std::unique_ptr<Encoder> (zek::Object* owner, graphics::GraphicsContext& context,
                                               const graphics::PixelFormat& format, int width, int height,
                                               double gamma, Mipmaps mipmaps)> encoderMaker;

    /** An encoder made through encoderMaker, or null (none installed, or no encoder made). */
    static std::unique_ptr<Encoder> makeEncoder (zek::Object* owner, graphics::GraphicsContext& context,
                                                 const graphics::PixelFormat& format, int width, int height,
                                                 double gamma, Mipmaps mipmaps);

    /** side truncated to an integer: 0 for what is not a positive finite number, maxSide + 1 for
        one past maxSide. */
    static int truncateSide (float side) noexcept;

    //==============================================================================
    /** No source and no slot yet: setSources, then configure. */
    FrameDownloader();
    /** A downloader on context configured with the format, size and gamma (not mipmapped). */
    FrameDownloader (graphics::GraphicsContext& context, const graphics::PixelFormat& format,
                     int width, int height, double gamma);
    /** Releases the encoders. */
    ~FrameDownloader();

    /** Sets the object the read-backs are made for and the graphics context (both watched weakly,
        either may be null), and makes the first slot the current one. */
    void setSources (zek::Object* owner, graphics::GraphicsContext* context);

    /** Makes each of the two slots read back in format at width × height with gamma; a slot whose
        encoder differs (the format by object equality, the size, the gamma or the mipmaps), or that
        has none, gets a new one. When a slot was remade, the frames read so far are dropped (the
        next asynchronous download returns none) and the result is true; false when both were
        already so, or when nothing was there to drop and nothing could be made (no context, or
        no encoder maker). */
    bool configure (const graphics::PixelFormat& format, int width, int height, double gamma, Mipmaps mipmaps);

    /** Whether configure with these settings would remake a slot. */
    bool needsReconfiguration (const graphics::PixelFormat& format, int width, int height, double gamma, Mipmaps mipmaps) const;

    /** Encodes and reads texture (may be null), whose values are encoded with textureGamma, in the
        current slot, then makes the other slot the current one. Returns, synchronous, the buffers
        read now; asynchronous, those read at the previous call (none at the first call after
        configure, reset or release). What cannot be encoded or read reads back no buffers. The
        buffers are owned by the slots' encoders: valid until the call after next, or configure,
        release or the downloader's end. */
    std::vector<graphics::Color2dBuffer*> encodeAndDownload (zek::Object* texture, double textureGamma, Delivery delivery);

    /** Makes the other slot the current one and encodes texture with its encoder, without reading
        back: the textures to read (empty when the slot has no encoder or nothing was encoded). */
    std::vector<graphics::Pixel2dBuffer*> encode (zek::Object* texture, double textureGamma);
    /** Reads back what the current slot's encoder encoded last (empty when it has none). */
    std::vector<graphics::Color2dBuffer*> download();
    /** What the current slot's encoder encoded last. */
    std::vector<graphics::Pixel2dBuffer*> getOutputs() const;

    /** A synchronous encodeAndDownload of a 2D pixel buffer of the context. */
    std::vector<graphics::Color2dBuffer*> download (graphics::Pixel2dBuffer& texture, double textureGamma);

    /** Drops the frames read so far (the next asynchronous download returns none) and makes the
        first slot the current one; the slots keep their encoders. */
    void reset();
    /** Destroys both encoders and drops the frames read so far; configure makes new ones. */
    void release();

    /** The settings of the last configure; 0 × 0 before any. */
    const graphics::PixelFormat& getPixelFormat() const noexcept    { return settings.format; }
    int getWidth() const noexcept                                   { return settings.width; }
    int getHeight() const noexcept                                  { return settings.height; }
    double getGamma() const noexcept                                { return settings.gamma; }
    /** The graphics context of the sources, or null (none, or gone). */
    graphics::GraphicsContext* getGraphicsContext() const;
    /** The owner of the sources, or null (none, or gone). */
    zek::Object* getOwner() const;
    /** The index of the current slot, 0 or 1. */
    int getCurrentSlot() const noexcept                 { return currentSlot; }
    /** The encoder of slot 0 or 1, or null. */
    Encoder* getEncoder (int slot) const noexcept       { return slot == 0 || slot == 1 ? slots[slot].get() : nullptr; }

private:
    struct Settings
    {
        graphics::PixelFormat format;
        int width = 0, height = 0;
        double gamma = 2.2;
        Mipmaps mipmaps = Mipmaps::no;
    };

    std::unique_ptr<Encoder> slots[2];
    int currentSlot = 0;
    std::vector<graphics::Color2dBuffer*> previous;
    std::unique_ptr<zek::ObjectWeakPointer> owner, context;
    Settings settings;

    static bool needsRecreation (const Encoder* encoder, const graphics::PixelFormat& format, int width, int height,
                                 double gamma, Mipmaps mipmaps);

    JUCE_DECLARE_NON_COPYABLE (FrameDownloader)
};

/** texture (an SDK texture or a 2D pixel buffer of context; its values encoded with textureGamma)
    rendered at width × height (truncated) into 8-bit premultiplied bgra, or rgb without alpha, at
    gamma 2.2 and read back as a JUCE image (premultiplied ARGB, or RGB). A null image when not
    exactly one buffer came back. Rendering thread, a native context of context current. */
juce::Image renderTextureToImage (graphics::GraphicsContext& context, zek::Object& texture, double textureGamma,
                                  float width, float height, bool withAlpha);

/** A top-down JUCE copy of buffer, as Color2dBuffer::copyToJuceImage, for rgbx and bgrx too (RGB).
    A null image for what neither reads. */
juce::Image colourBufferToImage (graphics::Color2dBuffer& buffer);

} // namespace palvo
