#include "PalvoSDK/Type/FrameDownloader.h"

#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Context/GraphicsContext.h"

#include <cmath>

namespace palvo
{

namespace
{
    using graphics::PixelColorSpace;
    using graphics::PixelFormat;

    /** Where the red, green, blue and alpha bytes of a pixel lie in an 8-bit format, and its size
        (alpha -1 for a format without one; a padding byte is written 255). */
    struct ByteLayout
    {
        int red, green, blue, alpha, padding, size;
    };

    bool findByteLayout (const PixelFormat& format, ByteLayout& layout)
    {
        if (format.isCompressed() || format.hasFlag (PixelFormat::planar)
             || format.subSampling.getValue() != graphics::PixelSubSampling::none)
            return false;

        switch (format.colorSpace.getValue())
        {
            case PixelColorSpace::rgba: layout = { 0, 1, 2, 3, -1, 4 }; break;
            case PixelColorSpace::bgra: layout = { 2, 1, 0, 3, -1, 4 }; break;
            case PixelColorSpace::rgbx: layout = { 0, 1, 2, -1, 3, 4 }; break;
            case PixelColorSpace::bgrx: layout = { 2, 1, 0, -1, 3, 4 }; break;
            case PixelColorSpace::rgb:  layout = { 0, 1, 2, -1, -1, 3 }; break;
            case PixelColorSpace::bgr:  layout = { 2, 1, 0, -1, -1, 3 }; break;
            default:                    return false;
        }

        // One byte per component.
        return format.getBytesPerPixel() == (juce::uint64) layout.size;
    }

    /** A picture as straight (not premultiplied) red, green, blue and alpha floats from 0 to 1, its
        lines top-down. */
    struct StraightPixels
    {
        int width = 0, height = 0;
        std::vector<float> values;      // 4 per pixel

        float* at (int x, int y)        { return values.data() + ((size_t) y * (size_t) width + (size_t) x) * 4; }
    };

    /** The pixels of an 8-bit grey, grey and alpha, rgb, bgr, rgba or bgra buffer; false for another. */
    bool readStraightPixels (graphics::Color2dBuffer& buffer, StraightPixels& pixels)
    {
        const auto& format = buffer.getPixelFormat();
        int red = 0, green = 0, blue = 0, alpha = -1, size = 0;

        switch (format.colorSpace.getValue())
        {
            case PixelColorSpace::grayScale:            size = 1; break;
            case PixelColorSpace::grayScaleAndAlpha:    alpha = 1; size = 2; break;
            case PixelColorSpace::rgb:                  green = 1; blue = 2; size = 3; break;
            case PixelColorSpace::bgr:                  red = 2; green = 1; size = 3; break;
            case PixelColorSpace::rgba:                 green = 1; blue = 2; alpha = 3; size = 4; break;
            case PixelColorSpace::bgra:                 red = 2; green = 1; alpha = 3; size = 4; break;
            default:                                    return false;
        }

        const int width = buffer.getWidth(), height = buffer.getHeight();
        const auto stride = (juce::uint64) juce::jmax (0, buffer.getLineStride());

        if (format.isCompressed() || format.hasFlag (PixelFormat::planar) || format.getBytesPerPixel() != (juce::uint64) size
             || width <= 0 || height <= 0 || stride < (juce::uint64) width * (juce::uint64) size
             || buffer.getDataSize() < stride * (juce::uint64) height)
            return false;

        const auto* bytes = buffer.lockForReading();

        if (bytes == nullptr)
            return false;

        const bool bottomUp = format.hasFlag (PixelFormat::bottomUp);
        const bool premultiplied = format.hasFlag (PixelFormat::premultipliedAlpha) && alpha >= 0;
        pixels.width = width;
        pixels.height = height;
        pixels.values.assign ((size_t) width * (size_t) height * 4, 0.0f);

        for (int y = 0; y < height; ++y)
        {
            const auto* line = bytes + (size_t) (bottomUp ? height - 1 - y : y) * (size_t) stride;

            for (int x = 0; x < width; ++x, line += size)
            {
                auto* pixel = pixels.at (x, y);
                const float a = alpha >= 0 ? line[alpha] / 255.0f : 1.0f;
                const float scale = premultiplied ? (a > 0.0f ? 1.0f / (255.0f * a) : 0.0f) : 1.0f / 255.0f;
                pixel[0] = juce::jmin (1.0f, line[red] * scale);
                pixel[1] = juce::jmin (1.0f, line[green] * scale);
                pixel[2] = juce::jmin (1.0f, line[blue] * scale);
                pixel[3] = a;
            }
        }

        buffer.unlockReading (bytes);
        return true;
    }

    /** source at width × height: each pixel the alpha-weighted mean of the source pixels it covers
        (the nearest one when it covers less than one). */
    StraightPixels resample (StraightPixels& source, int width, int height)
    {
        if (source.width == width && source.height == height)
            return source;

        StraightPixels result;
        result.width = width;
        result.height = height;
        result.values.assign ((size_t) width * (size_t) height * 4, 0.0f);

        auto span = [] (int index, int count, int sourceCount)
        {
            const auto first = (int) (((juce::int64) index * sourceCount) / count);
            const auto end = (int) (((juce::int64) (index + 1) * sourceCount) / count);
            return std::make_pair (first, juce::jmax (first + 1, end));
        };

        for (int y = 0; y < height; ++y)
        {
            const auto [top, bottom] = span (y, height, source.height);

            for (int x = 0; x < width; ++x)
            {
                const auto [left, right] = span (x, width, source.width);
                float sum[4] {};

                for (int sy = top; sy < bottom; ++sy)
                    for (int sx = left; sx < right; ++sx)
                    {
                        const auto* pixel = source.at (sx, sy);

                        for (int i = 0; i < 3; ++i)
                            sum[i] += pixel[i] * pixel[3];

                        sum[3] += pixel[3];
                    }

                auto* pixel = result.at (x, y);
                const auto count = (float) ((bottom - top) * (right - left));

                for (int i = 0; i < 3; ++i)
                    pixel[i] = sum[3] > 0.0f ? sum[i] / sum[3] : 0.0f;

                pixel[3] = sum[3] / count;
            }
        }

        return result;
    }

    juce::uint8 toByte (float value)
    {
        return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (value * 255.0f));
    }

    /** Writes pixels into buffer in its format (sized already), the colours raised to the exponent
        that takes them from one gamma to the other. */
    bool writePixels (StraightPixels& pixels, graphics::OwnedColor2dBuffer& buffer, const ByteLayout& layout, double exponent)
    {
        const auto& format = buffer.getPixelFormat();
        const bool bottomUp = format.hasFlag (PixelFormat::bottomUp);
        const bool premultiplied = format.hasFlag (PixelFormat::premultipliedAlpha) && layout.alpha >= 0;
        const int width = buffer.getWidth(), height = buffer.getHeight();
        const auto stride = (size_t) buffer.getLineStride();
        auto* bytes = buffer.lockForWriting();

        if (bytes == nullptr)
            return false;

        for (int y = 0; y < height; ++y)
        {
            auto* line = bytes + (size_t) (bottomUp ? height - 1 - y : y) * stride;

            for (int x = 0; x < width; ++x, line += layout.size)
            {
                const auto* pixel = pixels.at (x, y);
                const float weight = premultiplied ? pixel[3] : 1.0f;
                auto component = [&] (float value) { return toByte ((float) std::pow ((double) value, exponent) * weight); };

                line[layout.red] = component (pixel[0]);
                line[layout.green] = component (pixel[1]);
                line[layout.blue] = component (pixel[2]);

                if (layout.alpha >= 0)
                    line[layout.alpha] = toByte (pixel[3]);

                if (layout.padding >= 0)
                    line[layout.padding] = 255;
            }
        }

        buffer.unlockWriting (bytes);
        buffer.changed();
        return true;
    }
}

/** One read-back slot: its settings and the buffer it reads into. */
struct FrameDownloader::Slot
{
    graphics::PixelFormat format;
    int width = 0, height = 0;
    double gamma = 2.2;
    Mipmaps mipmaps = Mipmaps::no;
    graphics::OwnedColor2dBuffer output;

    bool matches (const PixelFormat& f, int w, int h, double g, Mipmaps m) const
    {
        return format.equals (f) && width == w && height == h && gamma == g && mipmaps == m;
    }
};

zek::Hook<graphics::Pixel2dBuffer* (zek::Object&)> FrameDownloader::texturePixelsFinder;

FrameDownloader::FrameDownloader() = default;

FrameDownloader::FrameDownloader (graphics::GraphicsContext& contextToUse, const graphics::PixelFormat& pixelFormat,
                                  int downloadWidth, int downloadHeight, double downloadGamma)
{
    setSources (nullptr, &contextToUse);
    configure (pixelFormat, downloadWidth, downloadHeight, downloadGamma, Mipmaps::no);
}

FrameDownloader::~FrameDownloader() = default;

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

bool FrameDownloader::needsReconfiguration (const PixelFormat& format, int width, int height, double gamma, Mipmaps mipmaps) const
{
    for (auto& slot : slots)
        if (slot == nullptr || ! slot->matches (format, width, height, gamma, mipmaps))
            return true;

    return false;
}

bool FrameDownloader::configure (const PixelFormat& format, int width, int height, double gamma, Mipmaps mipmaps)
{
    bool rebuilt = false;

    for (auto& slot : slots)
    {
        if (slot != nullptr && slot->matches (format, width, height, gamma, mipmaps))
            continue;

        slot = std::make_unique<Slot>();
        slot->format.setValues (format, zek::Notify::no);
        slot->width = width;
        slot->height = height;
        slot->gamma = gamma;
        slot->mipmaps = mipmaps;
        rebuilt = true;
    }

    if (rebuilt)
        previous.clear();

    return rebuilt;
}

void FrameDownloader::reset()
{
    previous.clear();
    currentSlot = 0;
}

std::vector<graphics::Color2dBuffer*> FrameDownloader::encodeAndDownload (zek::Object* texture, double textureGamma, Delivery delivery)
{
    auto before = std::move (previous);
    std::vector<graphics::Color2dBuffer*> readNow;

    if (auto& slot = slots[currentSlot]; slot != nullptr && texture != nullptr)
        if (auto* pixels = texturePixelsFinder.callOr (nullptr, *texture))
            readNow = readBack (*slot, *pixels, textureGamma);

    previous = readNow;
    currentSlot = 1 - currentSlot;
    return delivery == Delivery::synchronous ? readNow : before;
}

std::vector<graphics::Color2dBuffer*> FrameDownloader::download (graphics::Pixel2dBuffer& texture, double textureGamma)
{
    std::vector<graphics::Color2dBuffer*> readNow;

    if (auto& slot = slots[currentSlot])
        readNow = readBack (*slot, texture, textureGamma);

    previous = readNow;
    currentSlot = 1 - currentSlot;
    return readNow;
}

std::vector<graphics::Color2dBuffer*> FrameDownloader::readBack (Slot& slot, graphics::Pixel2dBuffer& texture, double textureGamma)
{
    ByteLayout layout {};
    const auto textureWidth = texture.getWidth(), textureHeight = texture.getHeight();
    const int width = slot.width, height = slot.height;
    const double gamma = slot.gamma;

    // Sizes are bounded so that a buffer's byte count stays within an int.
    constexpr int maxSide = 16384;

    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide || gamma <= 0.0 || textureGamma <= 0.0
         || textureWidth == 0 || textureHeight == 0 || textureWidth > (juce::uint64) maxSide
         || textureHeight > (juce::uint64) maxSide || ! findByteLayout (slot.format, layout))
        return {};

    graphics::OwnedColor2dBuffer stored (texture.getPixelFormat(), (int) textureWidth, (int) textureHeight);
    StraightPixels pixels;

    if (! texture.readLevel (stored, 0) || ! readStraightPixels (stored, pixels))
        return {};

    auto resized = resample (pixels, width, height);
    slot.output.setFormatAndSize (slot.format, width, height);

    if (! writePixels (resized, slot.output, layout, textureGamma / gamma))
    {
        slot.output.clear (zek::Notify::yes);
        return {};
    }

    return { &slot.output };
}

const graphics::PixelFormat& FrameDownloader::getPixelFormat() const noexcept
{
    return slots[0] != nullptr ? slots[0]->format : unconfigured;
}

int FrameDownloader::getWidth() const noexcept      { return slots[0] != nullptr ? slots[0]->width : 0; }
int FrameDownloader::getHeight() const noexcept     { return slots[0] != nullptr ? slots[0]->height : 0; }
double FrameDownloader::getGamma() const noexcept   { return slots[0] != nullptr ? slots[0]->gamma : 2.2; }

juce::Image downloadTextureImage (graphics::GraphicsContext& context, graphics::Pixel2dBuffer& texture,
                                  double textureGamma, float width, float height, bool opaque)
{
    const auto format = graphics::PixelFormat::makeBytePixelFormat (! opaque);
    FrameDownloader downloader (context, *format, (int) width, (int) height, 2.2);
    const auto buffers = downloader.download (texture, textureGamma);

    if (buffers.size() != 1 || buffers.front() == nullptr)
        return {};

    return colourBufferToImage (*buffers.front());
}

juce::Image colourBufferToImage (graphics::Color2dBuffer& buffer)
{
    const auto& format = buffer.getPixelFormat();
    const auto colorSpace = format.colorSpace.getValue();

    if (colorSpace != PixelColorSpace::rgbx && colorSpace != PixelColorSpace::bgrx)
        return buffer.copyToJuceImage();

    const int width = buffer.getWidth(), height = buffer.getHeight();
    const auto stride = (juce::uint64) juce::jmax (0, buffer.getLineStride());

    if (width <= 0 || height <= 0 || format.isCompressed() || format.getBytesPerPixel() != 4
         || stride < (juce::uint64) width * 4 || buffer.getDataSize() < stride * (juce::uint64) height)
        return {};

    const auto* bytes = buffer.lockForReading();

    if (bytes == nullptr)
        return {};

    const bool bottomUp = format.hasFlag (PixelFormat::bottomUp);
    const int red = colorSpace == PixelColorSpace::rgbx ? 0 : 2, blue = 2 - red;
    juce::Image image (juce::Image::RGB, width, height, false);

    {
        juce::Image::BitmapData target (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
        {
            const auto* line = bytes + (size_t) (bottomUp ? height - 1 - y : y) * (size_t) stride;

            for (int x = 0; x < width; ++x, line += 4)
                target.setPixelColour (x, y, juce::Colour (line[red], line[1], line[blue]));
        }
    }

    buffer.unlockReading (bytes);
    return image;
}

} // namespace palvo
