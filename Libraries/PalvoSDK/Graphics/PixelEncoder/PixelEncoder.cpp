#include "PalvoSDK/Graphics/PixelEncoder/PixelEncoder.h"

#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/PixelEncoder/EncoderFragmentShader.h"
#include "PalvoSDK/Graphics/Texture/AlphaInterpreter.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"

#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/OpenGL/GLColor2dBuffer.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLPixelBuffers.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/Type/BufferUsage.h"
#include "Graphics/Type/RenderTargetType.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <cstdint>
#include <typeinfo>

#if defined (__GNUC__) && (defined (__x86_64__) || defined (__i386__))
 #include <immintrin.h>
#endif

namespace palvo
{

namespace
{
    using graphics::PixelColorSpace;
    using graphics::PixelFormat;
    using graphics::PixelSubSampling;

    constexpr int maxPlanes = 4;

    bool isChromaSubsampled (const PixelFormat& format)
    {
        const auto subSampling = format.subSampling.getValue();
        return subSampling == PixelSubSampling::yuv420 || subSampling == PixelSubSampling::yuyv422
                || subSampling == PixelSubSampling::uyvy422;
    }

    /** The render targets hold red, green and blue in that order: a format that stores blue first
        gets its red and blue exchanged on the card, so that the bytes read back lie in its order. */
    glm::mat4 storedOrderOf (const PixelFormat& format)
    {
        const auto colorSpace = format.colorSpace.getValue();

        if (colorSpace != PixelColorSpace::bgr && colorSpace != PixelColorSpace::bgra && colorSpace != PixelColorSpace::bgrx)
            return glm::mat4 (1.0f);

        glm::mat4 swap (0.0f);
        swap[0][2] = swap[1][1] = swap[2][0] = swap[3][3] = 1.0f;
        return swap;
    }

    /** 8-bit rgba or bgra without flags, compression or subsampling: stored as the pass writes it. */
    bool isPlainByteLayout (const PixelFormat& format)
    {
        const auto colorSpace = format.colorSpace.getValue();
        const auto componentType = format.componentType.getValue();
        return (colorSpace == PixelColorSpace::rgba || colorSpace == PixelColorSpace::bgra)
                && (componentType == zek::BufferComponentType::uint8 || componentType == zek::BufferComponentType::int8)
                && format.flags.getValue() == 0 && ! format.isCompressed()
                && format.subSampling.getValue() == PixelSubSampling::none;
    }

    /** A plain byte layout but for flags M and V, which a pass over the bytes on the processor can
        apply as well as the shader. */
    bool isFinishableByteLayout (const PixelFormat& format)
    {
        const auto flags = format.flags.getValue();
        const auto others = flags & ~(PixelFormat::premultipliedAlpha | PixelFormat::bottomUp);

        if (flags == 0 || others != 0)
            return false;

        PixelFormat unflagged;
        unflagged.setValues (format, zek::Notify::no);
        unflagged.flags.setValue (0, zek::Notify::no);
        return isPlainByteLayout (unflagged);
    }

    /** c × a / 255 rounded to the nearest integer, as the pass's float product stored in 8 bits:
        (c a + 128) × 257 / 65536, exact over 8-bit c and a. */
    inline juce::uint8 premultiplied (juce::uint32 component, juce::uint32 alpha) noexcept
    {
        return (juce::uint8) (((component * alpha + 128u) * 257u) >> 16);
    }

    /** The scalar form of a line's pass, over its pixels x to end - 1. */
    template <bool exchange, bool premultiply>
    void finishPixels (const juce::uint8* source, juce::uint8* target, int x, int end) noexcept
    {
        constexpr int first = exchange ? 2 : 0, third = exchange ? 0 : 2;

        for (source += 4 * x, target += 4 * x; x < end; ++x, source += 4, target += 4)
        {
            const juce::uint32 alpha = source[3];
            target[0] = premultiply ? premultiplied (source[first], alpha) : source[first];
            target[1] = premultiply ? premultiplied (source[1], alpha) : source[1];
            target[2] = premultiply ? premultiplied (source[third], alpha) : source[third];
            target[3] = (juce::uint8) alpha;
        }
    }

   #if defined (__GNUC__) && (defined (__x86_64__) || defined (__i386__))
    /** Four pixels of the 32-byte lane's low or high half (lowHalf) as 16-bit words, their first and
        third exchanged when asked, the colour words times the pixel's alpha and the alpha word times
        255, all divided by 255 with premultiplied's rounding. */
    template <bool lowHalf, bool exchange>
    __attribute__ ((target ("avx2"))) inline __m256i premultipliedWords (__m256i pixels) noexcept
    {
        // -1 zeroes a byte: each word takes one byte of the pixels.
        constexpr char o = lowHalf ? 0 : 8, r = exchange ? 2 : 0, b = exchange ? 0 : 2;
        const auto spread = _mm256_setr_epi8 (o + r, -1, o + 1, -1, o + b, -1, o + 3, -1, o + 4 + r, -1, o + 5, -1, o + 4 + b, -1, o + 7, -1,
                                              o + r, -1, o + 1, -1, o + b, -1, o + 3, -1, o + 4 + r, -1, o + 5, -1, o + 4 + b, -1, o + 7, -1);
        // The alpha byte under each colour word; the alpha word gets 255 from the constant below.
        const auto alphas = _mm256_setr_epi8 (o + 3, -1, o + 3, -1, o + 3, -1, -1, -1, o + 7, -1, o + 7, -1, o + 7, -1, -1, -1,
                                              o + 3, -1, o + 3, -1, o + 3, -1, -1, -1, o + 7, -1, o + 7, -1, o + 7, -1, -1, -1);
        const auto alphaWord = _mm256_set1_epi64x ((long long) 0x00ff000000000000ull);
        const auto words = _mm256_shuffle_epi8 (pixels, spread);
        const auto factor = _mm256_or_si256 (_mm256_shuffle_epi8 (pixels, alphas), alphaWord);
        const auto product = _mm256_add_epi16 (_mm256_mullo_epi16 (words, factor), _mm256_set1_epi16 (128));
        return _mm256_mulhi_epu16 (product, _mm256_set1_epi16 (257));
    }

    /** A line's pass, eight pixels at a time. The bytes go straight to memory past the caches:
        a read-back buffer is larger than they are, and is read later if at all. */
    template <bool exchange, bool premultiply>
    __attribute__ ((target ("avx2"))) void finishLineWide (const juce::uint8* source, juce::uint8* target, int width) noexcept
    {
        const auto order = _mm256_setr_epi8 (2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15,
                                             2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
        int x = 0;

        // Pixels that do not lie on 4-byte boundaries never reach a 32-byte one: one by one.
        if ((reinterpret_cast<std::uintptr_t> (target) & 3) != 0)
            return finishPixels<exchange, premultiply> (source, target, 0, width);

        // Single pixels up to the first 32-byte boundary of the target.
        while (x < width && (reinterpret_cast<std::uintptr_t> (target + 4 * x) & 31) != 0)
            ++x;

        finishPixels<exchange, premultiply> (source, target, 0, x);

        for (; x + 8 <= width; x += 8)
        {
            auto pixels = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (source + 4 * x));

            if constexpr (premultiply)
                pixels = _mm256_packus_epi16 (premultipliedWords<true, exchange> (pixels), premultipliedWords<false, exchange> (pixels));
            else if constexpr (exchange)
                pixels = _mm256_shuffle_epi8 (pixels, order);

            _mm256_stream_si256 (reinterpret_cast<__m256i*> (target + 4 * x), pixels);
        }

        finishPixels<exchange, premultiply> (source, target, x, width);
    }

    bool hasWideVectors() noexcept
    {
        static const bool wide = __builtin_cpu_supports ("avx2");
        return wide;
    }
   #endif

    /** One line of the pass done on the processor: 8-bit pixels of four components, the first and
        third exchanged when the orders differ, the colour premultiplied by the alpha (the fourth). */
    template <bool exchange, bool premultiply>
    void finishLineAs (const juce::uint8* source, juce::uint8* target, int width) noexcept
    {
       #if defined (__GNUC__) && (defined (__x86_64__) || defined (__i386__))
        if (hasWideVectors())
            return finishLineWide<exchange, premultiply> (source, target, width);
       #endif

        finishPixels<exchange, premultiply> (source, target, 0, width);
    }

    void finishLine (const juce::uint8* source, juce::uint8* target, int width, bool exchange, bool premultiply) noexcept
    {
        if (exchange)
            premultiply ? finishLineAs<true, true> (source, target, width) : finishLineAs<true, false> (source, target, width);
        else
            premultiply ? finishLineAs<false, true> (source, target, width) : finishLineAs<false, false> (source, target, width);
    }

    bool isUsableSize (int width, int height)
    {
        return width > 0 && height > 0 && width <= FrameDownloader::maxSide && height <= FrameDownloader::maxSide;
    }
}

PixelEncoder::PixelEncoder (zek::Object* owner, graphics::GraphicsContext& contextToUse, const PixelFormat& format,
                            int width, int height, double gamma, FrameDownloader::Mipmaps mipmaps)
    : encoderGamma (gamma), context (contextToUse)
{
    pixelFormat.setValues (format, zek::Notify::no);
    swapBytes = format.hasFlag (PixelFormat::flagS);
    mipmapped = mipmaps == FrameDownloader::Mipmaps::yes;

    mainRenderer.setResolution (width, height);
    mainRenderer.initialize (&context, owner, "Pixel Encoder", false);

    // An empty size, or one whose buffers could not be addressed, gets nothing to encode with.
    if (! isUsableSize (width, height))
        return;

    if (format.hasFlag (PixelFormat::planar) && format.getNumComponents() > 1)
        createPlanar (owner, width, height);
    else
        createPacked (width, height);

    if (encoderShader != nullptr)
        setShaderVariables (width, height);

    straightOutput = encoderShader != nullptr && planeBuffers[0] != nullptr && isPlainByteLayout (pixelFormat);
    finishableOutput = encoderShader != nullptr && planeBuffers[0] != nullptr && isFinishableByteLayout (pixelFormat);
}

PixelEncoder::~PixelEncoder()
{
    mainRenderer.releaseFrameBuffer();
    chromaRenderer.releaseFrameBuffer();
    downloadSources.clear();
    staging.reset();
    pixelsTexture.reset();
    compressedBuffer.reset();

    for (auto& buffer : planeBuffers)
        buffer.reset();

    encoderShader.reset();
}

std::unique_ptr<FrameDownloader::Encoder> PixelEncoder::make (zek::Object* owner, graphics::GraphicsContext& context,
                                                              const PixelFormat& format, int width, int height,
                                                              double gamma, FrameDownloader::Mipmaps mipmaps)
{
    return std::make_unique<PixelEncoder> (owner, context, format, width, height, gamma, mipmaps);
}

graphics::Color2dBuffer* PixelEncoder::createPlaneBuffer (const PixelFormat& format, int width, int height, int lineStride)
{
    return context.createColor2dBuffer (format, width, height, lineStride, false, graphics::BufferUsage::dynamicRead);
}

void PixelEncoder::createPlanar (zek::Object* owner, int width, int height)
{
    PixelFormat planeFormat;
    planeFormat.setValues (pixelFormat, zek::Notify::no);
    planeFormat.colorSpace.setValue (PixelColorSpace::grayScale, zek::Notify::no);
    planeFormat.setFlag (PixelFormat::planar, false);
    planeFormat.setFlag (PixelFormat::flagS, swapBytes);

    const bool subsampled = isChromaSubsampled (pixelFormat);
    const bool halfHeight = pixelFormat.subSampling.getValue() == PixelSubSampling::yuv420;
    const auto bytesPerPixel = (juce::int64) planeFormat.getBytesPerPixel();
    const int numPlanes = juce::jmin (maxPlanes, pixelFormat.getNumComponents());
    auto& parameters = mainRenderer.getFrameBufferParameters();

    for (int plane = 0; plane < numPlanes; ++plane)
    {
        const bool chroma = subsampled && plane > 0;
        parameters.addRenderTarget (chroma ? graphics::RenderTargetType::buffer : graphics::RenderTargetType::pixel2dBuffer,
                                    planeFormat, 0);

        const int divisor = chroma ? 2 : 1;
        const int planeHeight = chroma && halfHeight ? height / 2 : height;
        const auto lineStride = (int) ((juce::int64) width * bytesPerPixel / divisor);
        planeBuffers[(size_t) plane].reset (context.createColor2dBuffer (planeFormat, width / divisor, planeHeight, lineStride,
                                                                         false, graphics::BufferUsage::dynamicRead));
    }

    if (subsampled)
    {
        auto& chromaParameters = chromaRenderer.getFrameBufferParameters();
        chromaParameters.enableMipMapping.setValue (mipmapped);
        chromaRenderer.setResolution (width / 2, halfHeight ? height / 2 : height);

        for (int i = 0; i < 2; ++i)
            chromaParameters.addRenderTarget (graphics::RenderTargetType::pixel2dBuffer, planeFormat, 0);

        chromaRenderer.initialize (&context, owner, "Pixel Encoder", true);
    }
    else
    {
        parameters.enableMipMapping.setValue (mipmapped);
    }

    if (numPlanes == 3)
        encoderShader = std::make_unique<TextureToPlanar3dFragmentShader>();
    else if (numPlanes == 4)
        encoderShader = std::make_unique<TextureToPlanar4dFragmentShader>();
}

void PixelEncoder::createPacked (int width, int height)
{
    auto& parameters = mainRenderer.getFrameBufferParameters();
    parameters.enableMipMapping.setValue (mipmapped);
    parameters.addRenderTarget (graphics::RenderTargetType::pixel2dBuffer, pixelFormat, 0);

    const auto lineStride = (int) ((juce::int64) width * (juce::int64) pixelFormat.getBytesPerPixel());
    planeBuffers[0].reset (context.createColor2dBuffer (pixelFormat, width, height, lineStride, false,
                                                        graphics::BufferUsage::dynamicRead));

    if (pixelFormat.subSampling.getValue() == PixelSubSampling::uyvy422)
        encoderShader = std::make_unique<TextureToMuxedUYVY422FragmentShader>();
    else if (pixelFormat.colorSpace.getValue() == PixelColorSpace::yCoCg)
        encoderShader = std::make_unique<TextureToMuxedYCoCgFragmentShader>();
    else
        encoderShader = std::make_unique<TextureToMuxedFragmentShader>();

    if (pixelFormat.isCompressed())
        compressedBuffer.reset (context.createOwnedPixel2dBuffer ("Pixel encoder", pixelFormat, width, height, 0));
}

void PixelEncoder::setShaderVariables (int width, int height)
{
    auto& shader = *encoderShader;
    shader.verticalFlip.setValue (! pixelFormat.hasFlag (PixelFormat::bottomUp));
    shader.premultiplyAlpha.setValue (pixelFormat.hasFlag (PixelFormat::premultipliedAlpha));
    shader.blackOpaqueBackGround.setValue (! pixelFormat.hasAlpha());
    shader.colorSpace.setMatrix (storedOrderOf (pixelFormat) * glm::inverse (pixelFormat.getColorSpaceMatrix()));
    shader.alphaScaleFactor.setValue (1.0 / pixelFormat.getAlphaScale());
    shader.outputResolution.width.setValue (width);
    shader.outputResolution.height.setValue (height);
}

void PixelEncoder::setStandardResources (GraphicsStandardResources* resources)
{
    for (auto* renderer : { &mainRenderer, &chromaRenderer })
        if (auto* graphicsRenderer = renderer->getGraphicsRenderer())
            graphicsRenderer->setStandardResources (resources);
}

graphics::Color2dBuffer* PixelEncoder::getPlaneBuffer (int plane) const noexcept
{
    return plane >= 0 && plane < maxPlanes ? planeBuffers[(size_t) plane].get() : nullptr;
}

graphics::Pixel2dBuffer* PixelEncoder::getCompressedBuffer() const noexcept
{
    return compressedBuffer.get();
}

Texture* PixelEncoder::findInputTexture (zek::Object* texture)
{
    if (auto* sdkTexture = dynamic_cast<Texture*> (texture))
        return sdkTexture;

    // A pixel buffer of the context is shown as it is stored, through a sampled texture of the
    // encoder's own.
    auto* pixels = dynamic_cast<graphics::Pixel2dBuffer*> (texture);

    if (pixels == nullptr)
        return nullptr;

    if (pixelsTexture == nullptr)
    {
        pixelsTexture = std::make_unique<Sampler2dTexture>();
        // Anisotropic filtering (16 by default on some drivers) blends neighbours into a lookup at a
        // texel's centre: a frame read at its own size must come back as it is.
        pixelsTexture->sampler.samplingParameters.anisotropy.setValue (1);
    }

    if (pixelsTexture->getPixelBuffer() != pixels)
        pixelsTexture->setPixelBuffer (pixels);

    return pixelsTexture.get();
}

graphics::Pixel2dBuffer* PixelEncoder::compressedOr (graphics::Pixel2dBuffer* attachment, int plane,
                                                     graphics::FrameBuffer& frameBuffer, int attachmentIndex)
{
    auto* planeBuffer = getPlaneBuffer (plane);

    if (planeBuffer == nullptr || ! planeBuffer->getPixelFormat().isCompressed() || compressedBuffer == nullptr)
        return attachment;

    frameBuffer.copyToPixel2dBuffer (attachmentIndex, *compressedBuffer, 0);
    return compressedBuffer.get();
}

graphics::Pixel2dBuffer* PixelEncoder::readsStraight (zek::Object* texture, double textureGamma)
{
    return straightOutput ? sampledAsStored (texture, textureGamma) : nullptr;
}

graphics::Pixel2dBuffer* PixelEncoder::finishesOnProcessor (zek::Object* texture, double textureGamma)
{
    // A graphics card runs the pass beside the processor, and reads back while it works: only a
    // driver that rasterizes on the processor itself is spared the pass.
    auto* gl = finishableOutput ? graphics::currentFunctionTable (context) : nullptr;
    return gl != nullptr && gl->rendersOnProcessor() ? sampledAsStored (texture, textureGamma) : nullptr;
}

graphics::Pixel2dBuffer* PixelEncoder::sampledAsStored (zek::Object* texture, double textureGamma)
{
    if (textureGamma != encoderGamma)
        return nullptr;

    // The pass samples the leaf texture alone: through its snippet the texel comes back as stored
    // when rows are top first, alpha straight and the gamma unchanged, and the plain muxed shader
    // of a flag-free rgba or bgra format writes it unchanged (its colour matrix only orders the
    // components). A subclass may sample otherwise: only the class itself is read straight.
    auto* sampled = dynamic_cast<Sampler2dTexture*> (findInputTexture (texture));

    if (sampled == nullptr || typeid (*sampled) != typeid (Sampler2dTexture) || sampled->bottomToTop.getValue()
        || (! sampled->ignoreGamma.getValue() && sampled->gamma.getValue() != textureGamma)
        || sampled->sampler.samplingParameters.anisotropy.getValue() > 1)
        return nullptr;

    auto* interpreter = sampled->alphaInterpreter.get();

    if (interpreter == nullptr || typeid (*interpreter) != typeid (StraightAlphaInterpreter))
        return nullptr;

    auto* pixels = sampled->getPixelBuffer();

    if (pixels == nullptr || pixels->getWidth() != (juce::uint64) getWidth() || pixels->getHeight() != (juce::uint64) getHeight()
        || ! isPlainByteLayout (pixels->getPixelFormat()))
        return nullptr;

    return pixels;
}

bool PixelEncoder::finishOnProcessor (graphics::Pixel2dBuffer& pixels, graphics::Color2dBuffer& planeBuffer)
{
    const int width = planeBuffer.getWidth(), height = planeBuffer.getHeight();
    const auto& pixelsFormat = pixels.getPixelFormat();

    if (staging == nullptr || staging->getWidth() != width || staging->getHeight() != height
        || staging->getPixelFormat().colorSpace.getValue() != pixelsFormat.colorSpace.getValue())
        staging = std::make_unique<graphics::OwnedColor2dBuffer> (pixelsFormat, width, height);

    // The texture's bytes as stored (the driver's plain copy), then the pass over them here.
    if (! pixels.readLevel (*staging, 0))
        return false;

    const auto* source = staging->lockForReading();

    if (source == nullptr)
        return false;

    auto* target = planeBuffer.lockForWriting();

    if (target == nullptr)
    {
        staging->unlockReading (source);
        return false;
    }

    const bool exchange = (pixelsFormat.colorSpace.getValue() == PixelColorSpace::bgra)
                           != (pixelFormat.colorSpace.getValue() == PixelColorSpace::bgra);
    const bool premultiply = pixelFormat.hasFlag (PixelFormat::premultipliedAlpha);
    // Without flag V the pass flips its lookup, which gives back the lines in the order stored;
    // with it the lines come out the other way round.
    const bool reverseLines = pixelFormat.hasFlag (PixelFormat::bottomUp);
    const auto sourceStride = (size_t) staging->getLineStride(), targetStride = (size_t) planeBuffer.getLineStride();

    for (int y = 0; y < height; ++y)
    {
        const auto sourceLine = (size_t) (reverseLines ? height - 1 - y : y);
        finishLine (source + sourceLine * sourceStride, target + (size_t) y * targetStride, width, exchange, premultiply);
    }

   #if defined (__GNUC__) && (defined (__x86_64__) || defined (__i386__))
    // The lines' streamed stores reach memory before the buffer is handed back.
    _mm_sfence();
   #endif

    const bool written = planeBuffer.unlockWriting (target);
    staging->unlockReading (source);
    return written;
}

std::vector<graphics::Pixel2dBuffer*> PixelEncoder::encode (zek::Object* texture, double textureGamma)
{
    sourceReadStraight = false;
    sourceFinishedHere = false;
    auto* input = findInputTexture (texture);

    if (encoderShader == nullptr || input == nullptr)
    {
        downloadSources.clear();
        return {};
    }

    context.disableBlending();

    encoderShader->textureGamma.setValue (textureGamma);
    encoderShader->encoderGamma.setValue (encoderGamma);
    encoderShader->inputTexture.set (input, false);
    mainRenderer.setRenderingGamma (textureGamma);

    const auto& outputs = mainRenderer.renderFullFrame (*encoderShader);
    encoderShader->inputTexture.set (nullptr, false);

    if (outputs.empty())
    {
        downloadSources.clear();
        return {};
    }

    std::vector<graphics::Pixel2dBuffer*> sources;

    if (auto* frameBuffer = mainRenderer.getFrameBuffer())
    {
        if (auto* chromaFrameBuffer = chromaRenderer.getFrameBuffer())
        {
            frameBuffer->copyColorTo (1, *chromaFrameBuffer, 0, true);
            frameBuffer->copyColorTo (2, *chromaFrameBuffer, 1, true);
            sources.push_back (compressedOr (frameBuffer->getPixel2dBuffer (0), 0, *frameBuffer, 0));
            sources.push_back (compressedOr (chromaFrameBuffer->getPixel2dBuffer (0), 1, *chromaFrameBuffer, 0));
            sources.push_back (compressedOr (chromaFrameBuffer->getPixel2dBuffer (1), 2, *chromaFrameBuffer, 1));
        }
        else
        {
            for (int i = 0; i < (int) outputs.size() && i < maxPlanes; ++i)
                sources.push_back (compressedOr (frameBuffer->getPixel2dBuffer (i), i, *frameBuffer, i));
        }
    }

    downloadSources = sources;
    return sources;
}

std::vector<graphics::Color2dBuffer*> PixelEncoder::download()
{
    const bool previousSwap = context.getSwapBytes (true);
    context.setSwapBytes (true, swapBytes);
    std::vector<graphics::Color2dBuffer*> result;

    for (size_t i = 0; i < downloadSources.size(); ++i)
    {
        auto* source = downloadSources[i];
        auto* planeBuffer = i < (size_t) maxPlanes ? planeBuffers[i].get() : nullptr;

        bool read = false;

        if (source != nullptr && planeBuffer != nullptr)
        {
            if (sourceFinishedHere)
                read = finishOnProcessor (*source, *planeBuffer);
            else if (sourceReadStraight)
                read = source->readLevelReordered (*planeBuffer, 0);
            else
                read = source->readLevel (*planeBuffer, 0);
        }

        if (! read)
        {
            result.clear();
            break;
        }

        result.push_back (planeBuffer);
    }

    context.setSwapBytes (true, previousSwap);
    return result;
}

std::vector<graphics::Color2dBuffer*> PixelEncoder::encodeAndDownload (zek::Object* texture, double textureGamma)
{
    // A full-frame pass that would hand back the texture's own bytes costs many times the read on
    // a software rasterizer: the texture is read as it is instead. Only here, where the read
    // follows at once: encode alone keeps the pass, whose target holds the frame until the next
    // encode even when the texture changes meanwhile.
    if (auto* pixels = readsStraight (texture, textureGamma))
    {
        downloadSources = { pixels };
        sourceReadStraight = true;
        sourceFinishedHere = false;
        return download();
    }

    // Premultiplying the colours and reversing the lines of a texture read as it is stored costs a
    // fraction of the pass on a software rasterizer, and gives the pass's bytes.
    if (auto* pixels = finishesOnProcessor (texture, textureGamma))
    {
        downloadSources = { pixels };
        sourceReadStraight = false;
        sourceFinishedHere = true;
        return download();
    }

    encode (texture, textureGamma);
    return download();
}

} // namespace palvo
