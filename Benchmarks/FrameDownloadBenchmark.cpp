// Reading a rendered 1920 x 1080 frame back from the graphics card (Mesa's llvmpipe, EGL
// surfaceless), on a context that compiles the engine's programs:
// - encodeAndDownload: a pixel encoder turns the frame's texture into 8-bit BGRA and reads it back,
//   against the graphics layer's plain read of the same texture as it is stored
//   (Pixel2dBuffer::readLevel into a colour buffer of its format); "ratio" is the median of the
//   first over the median of the second, at most 1.5 expected. Two outputs: plain BGRA, which
//   the encoder reads straight (no pass), and the premultiplied bottom-up BGRA of images
//   (PixelFormat::makeBytePixelFormat), which needs the full-frame pass;
// - downloader: the frame downloader's asynchronous calls (the previous frame's buffers handed on)
//   against its synchronous ones, at most 1.05 expected.
// Every timed call ends with the bytes readable on the processor (the buffer locked for reading),
// so that a read-back still on its way is paid for. The program fails when a read-back gives no
// buffer.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/OpenGL/ColorGLPixelBuffers.h"
#include "Graphics/OpenGL/GLColor2dBuffer.h"
#include "Graphics/Type/BufferUsage.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/PixelEncoder/PixelEncoder.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{

constexpr int frameWidth = 1920, frameHeight = 1080;

bool readBackLost = false;

/** The SDK, a shader-ready surfaceless context with standard resources, and a 1920 x 1080 8-bit
    RGBA frame on it (smooth gradients), shown as a sampled texture. */
struct FrameDownloadWorld
{
    using FrameDownloader = palvo::FrameDownloader;

    FrameDownloadWorld()
    {
        if (! gpu.isInitialised())
            return;

        gpu.properties.videoRamUsage.setBound (8ull << 30);
        resources.initialize (*gpu.context);
        lentResources() = &resources;
        FrameDownloader::encoderMaker.install (&makeEncoder);

        const graphics::PixelFormat rgba (graphics::PixelColorSpace::rgba, 0, 0, zek::BufferComponentType::uint8);
        source = std::make_unique<graphics::OwnedColor2dBuffer> (rgba, frameWidth, frameHeight);
        auto* bytes = source->lockForWriting();

        for (int y = 0; y < frameHeight; ++y)
            for (int x = 0; x < frameWidth; ++x)
            {
                auto* pixel = bytes + ((size_t) y * frameWidth + (size_t) x) * 4;
                pixel[0] = (juce::uint8) (x * 255 / frameWidth);
                pixel[1] = (juce::uint8) (y * 255 / frameHeight);
                pixel[2] = (juce::uint8) ((x + y) & 255);
                pixel[3] = 255;
            }

        source->unlockWriting (bytes);
        pixels = gpu.context->createPixel2dBuffer ({ source.get() }, 0);
        texture.setPixelBuffer (pixels.get());
        texture.sampler.samplingParameters.anisotropy.setValue (1);
        stored.reset (gpu.context->createColor2dBuffer (rgba, frameWidth, frameHeight, frameWidth * 4, false,
                                                        graphics::BufferUsage::dynamicRead));
    }

    ~FrameDownloadWorld()
    {
        FrameDownloader::encoderMaker.remove (&makeEncoder);
        stored.reset();
        texture.setPixelBuffer (nullptr);
        pixels.reset();

        if (gpu.isInitialised())
            resources.release (*gpu.context);

        lentResources() = nullptr;
    }

    bool isReady() const    { return pixels != nullptr && stored != nullptr; }

    /** The plain read of the stored frame, its bytes made readable. */
    bool readStored()
    {
        return pixels->readLevel (*stored, 0) && touch (*stored);
    }

    /** The first byte of buffer read on the processor: the read-back has arrived. */
    static bool touch (graphics::Color2dBuffer& buffer)
    {
        const auto* bytes = buffer.lockForReading();

        if (bytes == nullptr)
            return false;

        benchmark::DoNotOptimize (bytes[0]);
        buffer.unlockReading (bytes);
        return true;
    }

    static bool touchAll (const std::vector<graphics::Color2dBuffer*>& buffers)
    {
        for (auto* buffer : buffers)
            if (buffer == nullptr || ! touch (*buffer))
                return false;

        return true;
    }

    static palvo::GraphicsStandardResources*& lentResources()
    {
        static palvo::GraphicsStandardResources* lent = nullptr;
        return lent;
    }

    static std::unique_ptr<FrameDownloader::Encoder> makeEncoder (zek::Object* owner, graphics::GraphicsContext& context,
                                                                  const graphics::PixelFormat& format, int width, int height,
                                                                  double gamma, FrameDownloader::Mipmaps mipmaps)
    {
        auto encoder = std::make_unique<palvo::PixelEncoder> (owner, context, format, width, height, gamma, mipmaps);
        encoder->setStandardResources (lentResources());
        return encoder;
    }

    BenchmarkSdkObjectModel model;
    palvo::test::ShaderTestGraphicsContext gpu { "FrameDownloadBenchmark", "Common.pglsl", { "color0", "color1", "color2", "color3" } };
    palvo::GraphicsStandardResources resources;
    std::unique_ptr<graphics::OwnedColor2dBuffer> source;
    std::shared_ptr<graphics::ColorGLPixel2dBuffer> pixels;
    palvo::Sampler2dTexture texture;
    std::unique_ptr<graphics::GLColor2dBuffer> stored;
};

enum class FrameDownloadOutput { plainBgra, imageBgra };

void encodeAndDownloadAgainstPlainRead (benchmark::State& state, FrameDownloadOutput output)
{
    FrameDownloadWorld world;

    if (! world.isReady())
    {
        state.SkipWithError ("no EGL surfaceless context");
        readBackLost = true;
        return;
    }

    const auto bgra = output == FrameDownloadOutput::plainBgra
                          ? std::make_unique<graphics::PixelFormat> (graphics::PixelColorSpace::bgra, 0, 0, zek::BufferComponentType::uint8)
                          : graphics::PixelFormat::makeBytePixelFormat (true);
    auto encoder = FrameDownloadWorld::makeEncoder (nullptr, *world.gpu.context, *bgra, frameWidth, frameHeight, 2.2,
                                                    palvo::FrameDownloader::Mipmaps::no);
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    // The program is compiled and the frame buffer made once, before any timing.
    if (! FrameDownloadWorld::touchAll (encoder->encodeAndDownload (&world.texture, 2.2)))
        readBackLost = true;

    for (auto _ : state)
    {
        double ours = -1.0, reference = -1.0;
        turns.run ([&] { ours = zek::benchmarks::secondsOrFailure ([&]
                   {
                       const auto buffers = encoder->encodeAndDownload (&world.texture, 2.2);
                       return buffers.size() == 1 && FrameDownloadWorld::touchAll (buffers);
                   }); },
                   [&] { reference = zek::benchmarks::secondsOrFailure ([&] { return world.readStored(); }); });

        if (ours < 0.0 || reference < 0.0 || readBackLost)
        {
            readBackLost = true;
            state.SkipWithError (ours < 0.0 ? "the encoder read nothing back" : "the plain read failed");
            return;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (reference);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "encodeAndDownload", oursSeconds, "Pixel2dBuffer_readLevel", referenceSeconds,
                                        zek::benchmarks::milliseconds);
}

void asynchronousAgainstSynchronousDownloads (benchmark::State& state)
{
    FrameDownloadWorld world;

    if (! world.isReady())
    {
        state.SkipWithError ("no EGL surfaceless context");
        readBackLost = true;
        return;
    }

    using Delivery = palvo::FrameDownloader::Delivery;
    const auto bgra = graphics::PixelFormat::makeBytePixelFormat (true);
    palvo::FrameDownloader asynchronous, synchronous;

    for (auto* downloader : { &asynchronous, &synchronous })
    {
        downloader->setSources (nullptr, world.gpu.context.get());
        downloader->configure (*bgra, frameWidth, frameHeight, 2.2, palvo::FrameDownloader::Mipmaps::no);
    }

    // Both slots of both downloaders compile and allocate before any timing; the asynchronous one
    // has a frame in hand from then on.
    for (int i = 0; i < 2; ++i)
    {
        asynchronous.encodeAndDownload (&world.texture, 2.2, Delivery::asynchronous);
        synchronous.encodeAndDownload (&world.texture, 2.2, Delivery::synchronous);
    }

    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        double ours = -1.0, reference = -1.0;
        const auto timed = [&] (palvo::FrameDownloader& downloader, Delivery delivery)
        {
            return zek::benchmarks::secondsOrFailure ([&]
            {
                const auto buffers = downloader.encodeAndDownload (&world.texture, 2.2, delivery);
                return buffers.size() == 1 && FrameDownloadWorld::touchAll (buffers);
            });
        };

        turns.run ([&] { ours = timed (asynchronous, Delivery::asynchronous); },
                   [&] { reference = timed (synchronous, Delivery::synchronous); });

        if (ours < 0.0 || reference < 0.0)
        {
            readBackLost = true;
            state.SkipWithError ("a downloader read nothing back");
            return;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (reference);
        state.SetIterationTime (ours);
    }

    asynchronous.release();
    synchronous.release();
    zek::benchmarks::reportMedianRatio (state, "asynchronous", oursSeconds, "synchronous", referenceSeconds,
                                        zek::benchmarks::milliseconds);
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("encodeAndDownload/1920x1080_bgra8", encodeAndDownloadAgainstPlainRead, FrameDownloadOutput::plainBgra)
        ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (60));
    benchmark::RegisterBenchmark ("encodeAndDownload/1920x1080_bgra8_premultiplied_bottom_up", encodeAndDownloadAgainstPlainRead,
                                  FrameDownloadOutput::imageBgra)
        ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (60));
    benchmark::RegisterBenchmark ("downloader/asynchronous_vs_synchronous", asynchronousAgainstSynchronousDownloads)
        ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (60));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (readBackLost)
        std::fprintf (stderr, "a frame was not read back\n");

    return ran && ! readBackLost ? 0 : 1;
}
