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
    Reads textures of a graphics context back into colour buffers of one pixel format, size and
    gamma: the texture's level 0 is read as it is stored, resampled to the size, its colours taken from
    the texture's gamma to the downloader's, and written in the format.

    Formats written: 8-bit rgba, bgra, rgbx, bgrx, rgb and bgr, their lines bottom-up with flag V,
    their colours premultiplied by alpha with flag M. Textures read: those whose own format a colour
    buffer turns into an image (8-bit grey, grey and alpha, rgb, bgr, rgba, bgra).

    The downloader has two read-back slots used in turn, so that an output can hand on the frame read
    one call earlier while the current one is read (encodeAndDownload). Of the SDK's textures it reads
    those whose pixels are on the graphics card already, found through texturePixelsFinder (a sampled
    pixel buffer, or a texture that shows one unmoved); encoding any texture chain into the format
    by a shader comes with the pixel encoders.

    Used on the thread that renders with the context, while a native context of the context is
    current there.
*/
class FrameDownloader
{
public:
    /** No source and no slot yet: setSources, then configure. */
    FrameDownloader();
    /** A downloader on context configured with the format, size and gamma (not mipmapped). */
    FrameDownloader (graphics::GraphicsContext& context, const graphics::PixelFormat& format,
                     int width, int height, double gamma);
    ~FrameDownloader();

    /** Sets the object the read-backs are made for and the graphics context (both watched weakly,
        either may be null), and makes the first slot the current one. */
    void setSources (zek::Object* owner, graphics::GraphicsContext* context);

    enum class Mipmaps { no, yes };

    /** Makes each of the two slots read back in format at width × height with gamma; a slot whose
        settings differ (the format by object equality, the size, the gamma or the mipmaps) is
        rebuilt. When a slot was rebuilt, the frames read so far are dropped (the next asynchronous
        download returns none) and the result is true; false when both were already so. */
    bool configure (const graphics::PixelFormat& format, int width, int height, double gamma, Mipmaps mipmaps);

    /** Whether configure with these settings would rebuild a slot. */
    bool needsReconfiguration (const graphics::PixelFormat& format, int width, int height, double gamma, Mipmaps mipmaps) const;

    enum class Delivery { synchronous, asynchronous };

    /** Reads texture (an SDK texture, may be null), whose values are encoded with textureGamma, back
        in the current slot, then makes the other slot the current one. Returns, synchronous, the
        buffers read now; asynchronous, those read at the previous call (none at the first call
        after configure or reset). A texture that cannot be read (or none) reads back no buffers.
        The buffers are owned by the downloader: valid until the call after next, or configure,
        reset or the downloader's end. */
    std::vector<graphics::Color2dBuffer*> encodeAndDownload (zek::Object* texture, double textureGamma, Delivery delivery);

    /** Drops the frames read so far (the next asynchronous download returns none) and makes the
        first slot the current one; the slots keep their settings. */
    void reset();

    /** Reads texture back, its values encoded with textureGamma, as a synchronous encodeAndDownload.
        The buffers that came back (one for these packed formats), owned by the downloader and valid
        until the next download; none when the texture cannot be read or the format written. */
    std::vector<graphics::Color2dBuffer*> download (graphics::Pixel2dBuffer& texture, double textureGamma);

    /** The settings of the slots (those of the last configure); 0 × 0 before any. */
    const graphics::PixelFormat& getPixelFormat() const noexcept;
    int getWidth() const noexcept;
    int getHeight() const noexcept;
    double getGamma() const noexcept;
    /** The graphics context of the sources, or null (none, or gone). */
    graphics::GraphicsContext* getGraphicsContext() const;
    /** The owner of the sources, or null (none, or gone). */
    zek::Object* getOwner() const;
    /** The index of the current slot, 0 or 1. */
    int getCurrentSlot() const noexcept                 { return currentSlot; }

    /** The pixel buffer on the graphics card whose pixels an SDK texture shows as they are, or null;
        installed by the graphics resources' library. */
    static zek::Hook<graphics::Pixel2dBuffer* (zek::Object& texture)> texturePixelsFinder;

private:
    struct Slot;
    std::unique_ptr<Slot> slots[2];
    int currentSlot = 0;
    std::vector<graphics::Color2dBuffer*> previous;
    std::unique_ptr<zek::ObjectWeakPointer> owner, context;
    graphics::PixelFormat unconfigured;

    std::vector<graphics::Color2dBuffer*> readBack (Slot& slot, graphics::Pixel2dBuffer& texture, double textureGamma);

    JUCE_DECLARE_NON_COPYABLE (FrameDownloader)
};

/** texture read back as a JUCE image of width × height (truncated) at gamma 2.2: RGB when opaque,
    else premultiplied ARGB. A null image when not exactly one buffer came back. */
juce::Image downloadTextureImage (graphics::GraphicsContext& context, graphics::Pixel2dBuffer& texture,
                                  double textureGamma, float width, float height, bool opaque);

/** A top-down JUCE copy of buffer, as Color2dBuffer::copyToJuceImage, for rgbx and bgrx too (RGB).
    A null image for what neither reads. */
juce::Image colourBufferToImage (graphics::Color2dBuffer& buffer);

} // namespace palvo
