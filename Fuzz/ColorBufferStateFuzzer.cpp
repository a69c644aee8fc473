// Loads arbitrary bytes, read as a binary State (a saved document, a peer's message), into an owned
// colour buffer, then uses what was loaded as the rest of the system would: locks, copies to JUCE
// images (by copy and over the buffer's own bytes), pixel copies and a thumbnail. The sizes in the
// State are the sender's word: a load whose pixel bytes do not back its width, height and line
// stride must be refused, and nothing may read or write past the bytes that actually arrived.
//
// Seeds are in Corpus/ColorBufferStateFuzzer. To write them again:
//
//     ZEK_FUZZ_WRITE_SEEDS=Fuzz/Corpus/ColorBufferStateFuzzer build/sanitize/Fuzz/ColorBufferStateFuzzer
//
// (the fuzzer writes the files and exits without fuzzing).

#include "FuzzInput.h"

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/Buffer/Thumbnail.h"
#include "Graphics/GraphicsLibrary.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/State.h"

#include <cstdlib>

namespace
{
    void initialiseGraphicsOnce()
    {
        static const bool initialised = []
        {
            zek::fuzz::initialiseObjectModelOnce();
            zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<graphics::GraphicsLibrary>());
            return true;
        }();
        juce::ignoreUnused (initialised);
    }

    void writeSeeds (const char* path)
    {
        using namespace graphics;
        const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (path);
        folder.createDirectory();

        const auto fill = [] (OwnedColor2dBuffer& buffer)
        {
            if (auto* bytes = buffer.lockForWriting())
            {
                for (juce::uint64 i = 0; i < buffer.getDataSize(); ++i)
                    bytes[i] = (juce::uint8) (i * 37);

                buffer.unlockWriting (bytes);
            }
        };

        const auto byteFormat = [] (juce::int64 colorSpace, int flags)
        {
            return std::make_unique<PixelFormat> (colorSpace, flags, PixelSubSampling::none,
                                                  zek::BufferComponentType::uint8, PixelCompression::none);
        };

        OwnedColor2dBuffer rgba (*byteFormat (PixelColorSpace::rgba, 0), 4, 4);
        fill (rgba);
        zek::fuzz::writeBinaryStateSeed (folder, "rgba-4x4.bin", rgba);

        OwnedColor2dBuffer bottomUp (*byteFormat (PixelColorSpace::bgra, PixelFormat::bottomUp), 3, 2, 16);
        fill (bottomUp);
        zek::fuzz::writeBinaryStateSeed (folder, "bgra-bottom-up-padded.bin", bottomUp);

        OwnedColor2dBuffer gray (*byteFormat (PixelColorSpace::grayScale, 0), 5, 3);
        fill (gray);
        zek::fuzz::writeBinaryStateSeed (folder, "gray-5x3.bin", gray);

        const PixelFormat dxt5 (PixelColorSpace::rgba, 0, PixelSubSampling::none, zek::BufferComponentType::uint8,
                                PixelCompression::s3tcDxt5);
        OwnedColor2dBuffer compressed (dxt5, 8, 8, 0);
        fill (compressed);
        zek::fuzz::writeBinaryStateSeed (folder, "dxt5-8x8.bin", compressed);

        OwnedColor2dBuffer shortBytes (*byteFormat (PixelColorSpace::rgba, 0), 4, 4);
        shortBytes.pixelBuffer.setSizeInBytes (10, false);
        zek::fuzz::writeBinaryStateSeed (folder, "error-rgba-4x4-holding-10-bytes.bin", shortBytes);

        std::exit (0);
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    initialiseGraphicsOnce();

    if (const char* path = std::getenv ("ZEK_FUZZ_WRITE_SEEDS"))
        writeSeeds (path);

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    initialiseGraphicsOnce();

    auto state = zek::fuzz::inputAsBinaryState (data, size);

    if (state == nullptr)
        return 0;

    zek::ToStringExecutionContext context;
    graphics::OwnedColor2dBuffer buffer;
    const bool loaded = zek::loadObjectFromState (buffer, context, state, false);

    // Whatever the load did, the buffer is left consistent; one that loaded is consistent as loaded.
    if (! buffer.isConsistent() || (loaded && buffer.pixelBuffer.getSize() != buffer.getDataSize()))
        std::abort();

    // Whatever a lock hands out is backed by bytes that arrived.
    if (auto* bytes = buffer.lockForReading())
    {
        if (buffer.getDataSize() != buffer.pixelBuffer.getSize())
            std::abort();

        juce::uint64 sum = 0;

        for (juce::uint64 i = 0; i < buffer.getDataSize(); ++i)
            sum += bytes[i];

        juce::ignoreUnused (sum);
        buffer.unlockReading (bytes);
    }

    const auto copy = buffer.copyToJuceImage();

    if (copy.isValid())
    {
        // Copies stay small: at most four bytes per pixel of what arrived.
        if ((juce::uint64) copy.getWidth() * (juce::uint64) copy.getHeight() > buffer.pixelBuffer.getSize())
            std::abort();

        juce::ignoreUnused (graphics::makeThumbnail (copy, 16, 9));
    }

    const auto shared = buffer.toJuceImage (juce::Image::ARGB);

    if (shared.isValid())
    {
        // The corners of the shared pixels lie inside the locked bytes (signed steps: a bottom-up
        // buffer is seen through a negative line stride).
        const juce::Image::BitmapData bitmap (shared, juce::Image::BitmapData::readOnly);

        if (bitmap.data != nullptr)
        {
            const auto last = (std::ptrdiff_t) (bitmap.height - 1) * bitmap.lineStride
                               + (std::ptrdiff_t) (bitmap.width - 1) * bitmap.pixelStride;
            volatile juce::uint8 corners = bitmap.data[0] ^ bitmap.data[last] ^ bitmap.data[last + bitmap.pixelStride - 1];
            juce::ignoreUnused (corners);
        }
    }

    graphics::OwnedColor2dBuffer target (buffer.pixelFormat, juce::jmin (buffer.getWidth(), 64), buffer.getHeight() > 0 ? 1 : 0);
    buffer.copyPixelsTo (target, false);

    return 0;
}
