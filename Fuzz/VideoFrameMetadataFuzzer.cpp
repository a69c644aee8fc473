// Reads frame metadata from a colour buffer whose format, width, height, line stride, threshold and
// bytes all come from the input, as a capture driver's frame would bring them. Input: one byte each
// of colour space, flags, subsampling, component type and compression, the width and the height
// (16 bits each), the line stride (signed 32 bits), the threshold (a 32-bit float), all little-endian,
// then the pixel bytes, of which the buffer holds exactly what arrived. It traps when:
// - a decoding fails with another message than the two the reader gives, or changes the metadata;
// - a decoding succeeds for a buffer that cannot hold the metadata (no width or height, a stride that
//   is not positive, a compressed format), or gives other values the second time;
// - a read lock is left taken.
// AddressSanitizer traps any read outside the bytes.

#include "SdkFuzzSupport.h"

#include "Graphics/Buffer/Color2dBuffer.h"
#include "PalvoSDK/Engine/Frame/VideoFrameMetadata.h"

#include <cstring>
#include <vector>

namespace
{
    constexpr size_t headerSize = 17;
    constexpr size_t maxInputSize = 1 << 20;

    void check (bool condition)
    {
        if (! condition)
            std::abort();
    }

    template <typename T>
    T readHeader (const uint8_t* data, size_t offset)
    {
        T value;
        std::memcpy (&value, data + offset, sizeof (T));
        return value;
    }

    /** Reports the sizes it was given, whatever its bytes hold. */
    class FuzzedColorBuffer : public graphics::Color2dBuffer
    {
    public:
        FuzzedColorBuffer (const uint8_t* data, size_t size)
            : format (data[0] % 20, data[1], data[2] % 5, data[3] % 14, data[4] % 4),
              width (readHeader<juce::uint16> (data, 5)), height (readHeader<juce::uint16> (data, 7)),
              lineStride (readHeader<juce::int32> (data, 9)),
              bytes (data + headerSize, data + size)
        {
        }

        const graphics::PixelFormat& getPixelFormat() const override    { return format; }
        int getWidth() const override                                    { return width; }
        int getHeight() const override                                   { return height; }
        int getLineStride() const override                               { return lineStride; }
        juce::uint64 getDataSize() const override                        { return bytes.size(); }

        // An empty vector's data() may be null: a buffer of no bytes still locks, at a byte of its own.
        const juce::uint8* lockForReading() override        { ++locks; return bytes.empty() ? &none : bytes.data(); }
        bool unlockReading (const juce::uint8*) override    { --locks; return true; }
        juce::uint8* lockForReadWrite() override            { return nullptr; }

        graphics::PixelFormat format;
        const int width, height, lineStride;
        std::vector<juce::uint8> bytes;
        juce::uint8 none = 0;
        int locks = 0;
    };

    struct Values
    {
        juce::int32 frameNumber, cameraId;
        glm::mat4 projection, view;

        explicit Values (const palvo::VideoFrameMetadata& m)
            : frameNumber (m.frameNumber.getValue()), cameraId (m.cameraId.getValue()),
              projection (m.projectionMatrix.getMatrix()), view (m.viewMatrix.getMatrix())
        {
        }

        /** Bit for bit, so that NaNs compare too. */
        bool operator== (const Values& other) const
        {
            return frameNumber == other.frameNumber && cameraId == other.cameraId
                && std::memcmp (&projection, &other.projection, sizeof (projection)) == 0
                && std::memcmp (&view, &other.view, sizeof (view)) == 0;
        }
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();

    if (size < headerSize || size > maxInputSize)
        return 0;

    FuzzedColorBuffer buffer (data, size);
    const auto threshold = readHeader<float> (data, 13);

    palvo::VideoFrameMetadata metadata;
    metadata.frameNumber.setValue (12345);
    metadata.cameraId.setValue (77);
    const Values before (metadata);

    juce::String error;
    const auto decoded = metadata.decodeFromColorBuffer (buffer, threshold, error);
    check (buffer.locks == 0);

    if (! decoded)
    {
        check (error == "Could not properly decode frame metadata" || error == "Could not read lock on color buffer");
        check (Values (metadata) == before);
        return 0;
    }

    check (error.isEmpty());
    check (buffer.width > 0 && buffer.height > 0 && buffer.lineStride > 0 && ! buffer.format.isCompressed());

    const Values first (metadata);
    check (metadata.decodeFromColorBuffer (buffer, threshold, error));
    check (Values (metadata) == first);
    check (buffer.locks == 0);
    return 0;
}
