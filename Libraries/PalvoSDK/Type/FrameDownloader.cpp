/*
 * Reads rendered textures back through two encoders, and turns a colour buffer into a JUCE image.
 * configure fills the slots, encodeAndDownload works in the current slot and then switches, and
 * previous carries one call's buffers to the next for asynchronous delivery. Those buffers belong
 * to the encoders, so whatever destroys an encoder must also clear previous. renderTextureToImage
 * bypasses the slots with an encoder of its own that lives for one call.
 */
#include "PalvoSDK/Type/FrameDownloader.h"

#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Context/GraphicsContext.h"

#include <cmath>

namespace palvo
{

using graphics::PixelColorSpace;
using graphics::PixelFormat;

zek::Hook<std::unique_ptr<FrameDownloader::Encoder> (zek::Object*, graphics::GraphicsContext&, const graphics::PixelFormat&,
                                                     int, int, double, FrameDownloader::Mipmaps)> FrameDownloader::encoderMaker;

std::unique_ptr<FrameDownloader::Encoder> FrameDownloader::makeEncoder (zek::Object* owner, graphics::GraphicsContext& context,
                                                                        const PixelFormat& format, int width, int height,
                                                                        double gamma, Mipmaps mipmaps)
{
    if (auto maker = encoderMaker.get())
        return maker (owner, context, format, width, height, gamma, mipmaps);

    return {};
}

FrameDownloader::FrameDownloader() = default;

FrameDownloader::FrameDownloader (graphics::GraphicsContext& contextToUse, const PixelFormat& pixelFormat,
                                  int downloadWidth, int downloadHeight, double downloadGamma)
{
    setSources (nullptr, &contextToUse);
    configure (pixelFormat, downloadWidth, downloadHeight, downloadGamma, Mipmaps::no);
}

FrameDownloader::~FrameDownloader()
{
    release();
}

// Existing encoders stay in their slots, and needsRecreation does not compare contexts, so release
// has to come before a switch to another context.
void FrameDownloader::setSources (zek::Object* newOwner, graphics::GraphicsContext* newContext)
{
    owner = std::make_unique<zek::ObjectWeakPointer> (newOwner);
    context = std::make_unique<zek::ObjectWeakPointer> (newContext);
    currentSlot = 0;
}

graphics::GraphicsContext* FrameDownloader::getGraphicsContext() const
{
    return context != nullptr ? dynamic_cast<graphics::GraphicsContext*> (context->get()) : nullptr;
}

zek::Object* FrameDownloader::getOwner() const
{
    return owner != nullptr ? owner->get() : nullptr;
}

bool FrameDownloader::needsRecreation (const Encoder* encoder, const PixelFormat& format, int width, int height,
                                       double gamma, Mipmaps mipmaps)
{
    // The null test must stay first, as the rest dereferences the encoder. Gamma is compared
    // exactly: a value that drifts in its last digits rebuilds both encoders at each configure.
    return encoder == nullptr || ! encoder->getPixelFormat().equals (format)
            || encoder->getWidth() != width || encoder->getHeight() != height
            || encoder->getEncoderGamma() != gamma || encoder->isMipmapped() != (mipmaps == Mipmaps::yes);
}

bool FrameDownloader::needsReconfiguration (const PixelFormat& format, int width, int height, double gamma, Mipmaps mipmaps) const
{
    for (auto& slot : slots)
        if (needsRecreation (slot.get(), format, width, height, gamma, mipmaps))
            return true;

    return false;
}

bool FrameDownloader::configure (const PixelFormat& format, int width, int height, double gamma, Mipmaps mipmaps)
{
    // Stored even when no encoder can be made, so the getters report what was asked for, not what
    // exists.
    settings.format.setValues (format, zek::Notify::no);
    settings.width = width;
    settings.height = height;
    settings.gamma = gamma;
    settings.mipmaps = mipmaps;

    bool remade = false;

    for (auto& slot : slots)
    {
        if (! needsRecreation (slot.get(), format, width, height, gamma, mipmaps))
            continue;

        // The old encoder goes first: its frame buffers are given back before the new one asks.
        const bool hadEncoder = slot != nullptr;
        slot.reset();

        if (auto* graphicsContext = getGraphicsContext())
            slot = makeEncoder (getOwner(), *graphicsContext, format, width, height, gamma, mipmaps);

        // Losing an encoder counts even without a replacement, because its buffers went with it.
        // With the context gone, a change of size returns true once; the next call finds empty
        // slots and returns false.
        remade = remade || hadEncoder || slot != nullptr;
    }

    // The list may point into a destroyed encoder. It is cleared whole, whichever slot was remade.
    if (remade)
        previous.clear();

    return remade;
}

void FrameDownloader::reset()
{
    previous.clear();
    currentSlot = 0;
}

void FrameDownloader::release()
{
    for (auto& slot : slots)
        slot.reset();

    previous.clear();
}

std::vector<graphics::Color2dBuffer*> FrameDownloader::encodeAndDownload (zek::Object* texture, double textureGamma, Delivery delivery)
{
    // Taken out before previous is overwritten below. Three asynchronous calls for frames A, B and
    // C use slots 0, 1, 0 and return nothing, A, B: each returned frame sits in the slot that is
    // not being written.
    auto before = std::move (previous);
    std::vector<graphics::Color2dBuffer*> readNow;

    if (auto& slot = slots[currentSlot]; slot != nullptr)
        readNow = slot->encodeAndDownload (texture, textureGamma);

    // An empty slot or a failed read is stored as an empty list too, so the next asynchronous call
    // returns nothing rather than an older frame.
    previous = readNow;
    currentSlot = 1 - currentSlot;
    return delivery == Delivery::synchronous ? readNow : before;
}

std::vector<graphics::Pixel2dBuffer*> FrameDownloader::encode (zek::Object* texture, double textureGamma)
{
    // Switches before encoding, unlike encodeAndDownload, so that download and getOutputs then
    // address the slot just encoded. From slot 0, the first encode uses slot 1.
    currentSlot = 1 - currentSlot;

    if (auto& slot = slots[currentSlot])
        return slot->encode (texture, textureGamma);

    return {};
}

std::vector<graphics::Color2dBuffer*> FrameDownloader::download()
{
    if (auto& slot = slots[currentSlot])
        return slot->download();

    return {};
}

std::vector<graphics::Pixel2dBuffer*> FrameDownloader::getOutputs() const
{
    if (auto& slot = slots[currentSlot])
        return slot->getDownloadSources();

    return {};
}

std::vector<graphics::Color2dBuffer*> FrameDownloader::download (graphics::Pixel2dBuffer& texture, double textureGamma)
{
    return encodeAndDownload (&texture, textureGamma, Delivery::synchronous);
}

// 1920.9 gives 1920, 0.5 gives 0, 40000 gives 32769, and NaN or infinity gives 0. The limit is
// applied before the cast, as converting a float outside the int range is undefined.
int FrameDownloader::truncateSide (float side) noexcept
{
    // A side past the largest becomes one more than it, which no encoder accepts.
    return std::isfinite (side) && side > 0.0f ? (int) juce::jmin (side, (float) maxSide + 1.0f) : 0;
}

juce::Image renderTextureToImage (graphics::GraphicsContext& context, zek::Object& texture, double textureGamma,
                                  float width, float height, bool withAlpha)
{
    const auto format = PixelFormat::makeBytePixelFormat (withAlpha);
    auto encoder = FrameDownloader::makeEncoder (&context, context, *format, FrameDownloader::truncateSide (width),
                                                 FrameDownloader::truncateSide (height), 2.2, FrameDownloader::Mipmaps::no);

    if (encoder == nullptr)
        return {};

    const auto buffers = encoder->encodeAndDownload (&texture, textureGamma);

    // An image needs a single plane; an empty list means that encoding or reading failed.
    if (buffers.size() != 1 || buffers.front() == nullptr)
        return {};

    // The encoder owns the buffer, so it has to outlive this conversion.
    return colourBufferToImage (*buffers.front());
}

juce::Image colourBufferToImage (graphics::Color2dBuffer& buffer)
{
    const auto& format = buffer.getPixelFormat();
    const auto colorSpace = format.colorSpace.getValue();

    if (colorSpace != PixelColorSpace::rgbx && colorSpace != PixelColorSpace::bgrx)
        return buffer.copyToJuceImage();

    const int width = buffer.getWidth(), height = buffer.getHeight();
    // A negative stride becomes 0 and is then refused by the comparison with the line width.
    const auto stride = (juce::uint64) juce::jmax (0, buffer.getLineStride());

    // The sizes are multiplied in 64 bits: 32768 × 32768 pixels of 4 bytes make 4294967296, too
    // much for an int.
    if (width <= 0 || height <= 0 || format.isCompressed() || format.getBytesPerPixel() != 4
         || stride < (juce::uint64) width * 4 || buffer.getDataSize() < stride * (juce::uint64) height)
        return {};

    const auto* bytes = buffer.lockForReading();

    if (bytes == nullptr)
        return {};

    const bool bottomUp = format.hasFlag (PixelFormat::bottomUp);
    // Red and blue swap between bytes 0 and 2, green is always byte 1, and the fourth byte is
    // ignored.
    const int red = colorSpace == PixelColorSpace::rgbx ? 0 : 2, blue = 2 - red;
    juce::Image image (juce::Image::RGB, width, height, false);

    {
        // The inner block ends target before the image is returned, since JUCE may commit written
        // pixels only when the BitmapData goes.
        juce::Image::BitmapData target (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
        {
            const auto* line = bytes + (size_t) (bottomUp ? height - 1 - y : y) * (size_t) stride;

            for (int x = 0; x < width; ++x, line += 4)
                target.setPixelColour (x, y, juce::Colour (line[red], line[1], line[blue]));
        }
    }

    // Reading is over by now. line was the moving cursor, so bytes is still the pointer that
    // lockForReading returned.
    buffer.unlockReading (bytes);
    return image;
}

} // namespace palvo
