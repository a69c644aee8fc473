#include "PalvoSDK/Engine/Frame/VideoFrameMetadata.h"

#include "Graphics/Buffer/Color2dBuffer.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Standard/BufferLayout.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace palvo
{

VideoFrameMetadata::VideoFrameMetadata()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &frameNumber, &cameraId, &projectionMatrix, &viewMatrix, &frameTime })
        variable->setParent (this);
}

//==============================================================================
namespace
{

using MetadataWords = std::array<juce::uint32, VideoFrameMetadata::numWords>;

/** Where the cells of the metadata lie in a locked buffer. */
struct MetadataCellLayout
{
    juce::uint64 firstCell = 0;     // byte offset of the component read for cell 0
    juce::uint64 lineStride = 0;
    juce::uint64 cellSize = 0;
    int cellsPerRow = 0;
};

/** The bytes one cell's test reads. */
int metadataReadSize (int componentType) noexcept
{
    return zek::isPackedComponentType (componentType) ? 4 : zek::getComponentTypeSize (componentType);
}

/** The layout of the cells in buffer, or false when the buffer cannot hold all of them: the senders
    are outside the program, so the width, height and stride a buffer reports are checked against the
    bytes that its lock reaches before any cell is read. */
bool locateMetadataCells (const graphics::Color2dBuffer& buffer, MetadataCellLayout& layout)
{
    const auto& format = buffer.getPixelFormat();
    const auto width = buffer.getWidth();
    const auto height = buffer.getHeight();
    const auto stride = buffer.getLineStride();
    const auto componentType = (int) format.componentType.getValue();
    const auto readSize = metadataReadSize (componentType);
    const auto bytesPerPixel = format.getBytesPerPixel();

    if (format.isCompressed() || width <= 0 || height <= 0 || stride <= 0 || readSize <= 0 || bytesPerPixel == 0)
        return false;

    const auto subSampling = format.subSampling.getValue();
    const auto isUyvyRgba = subSampling == graphics::PixelSubSampling::uyvy422rgba;
    const auto cellsPerRow = isUyvyRgba ? 2 * (juce::int64) width : (juce::int64) width;
    const auto cellSize = isUyvyRgba ? (juce::uint64) 2 : bytesPerPixel;
    const auto offset = isUyvyRgba ? (juce::uint64) 1
                      : subSampling == graphics::PixelSubSampling::uyvy422 ? cellSize / 2 : (juce::uint64) 0;

    if (cellsPerRow > std::numeric_limits<int>::max())
        return false;

    // The rows the metadata takes, computed in single precision as the senders do.
    const auto rows = (juce::int64) std::ceil ((float) VideoFrameMetadata::numCells / (float) cellsPerRow);
    const auto lineSize = bytesPerPixel * (juce::uint64) width;
    const auto rowExtent = cellSize * (juce::uint64) (juce::jmin ((juce::int64) VideoFrameMetadata::numCells, cellsPerRow) - 1)
                         + offset + (juce::uint64) readSize;

    if (rows > height || (juce::uint64) stride < lineSize || (juce::uint64) stride < rowExtent)
        return false;

    const auto firstRow = (juce::uint64) (height - rows);

    if ((juce::uint64) stride * (juce::uint64) (height - 1) + rowExtent > buffer.getDataSize())
        return false;

    layout.firstCell = (juce::uint64) stride * firstRow + offset;
    layout.lineStride = (juce::uint64) stride;
    layout.cellSize = cellSize;
    layout.cellsPerRow = (int) cellsPerRow;
    return true;
}

/** Reads every cell with isLit into the words, least significant bit first. Cells run along a row
    and continue at the start of the next one. */
template <class IsLit>
void readMetadataCells (const juce::uint8* data, const MetadataCellLayout& layout, IsLit isLit, MetadataWords& words) noexcept
{
    const auto* row = data + layout.firstCell;
    const auto* cell = row;
    auto left = layout.cellsPerRow;

    for (auto& word : words)
    {
        juce::uint32 bits = 0;

        for (juce::uint32 b = 0; b < 32; ++b)
        {
            bits |= (juce::uint32) (isLit (cell) ? 1u : 0u) << b;

            if (--left == 0)
            {
                row += layout.lineStride;
                cell = row;
                left = layout.cellsPerRow;
            }
            else
            {
                cell += layout.cellSize;
            }
        }

        word = bits;
    }
}

template <typename T>
T readLittleEndian (const juce::uint8* bytes) noexcept
{
    T value;
    std::memcpy (&value, bytes, sizeof (T));
   #if JUCE_BIG_ENDIAN
    std::reverse (reinterpret_cast<juce::uint8*> (&value), reinterpret_cast<juce::uint8*> (&value) + sizeof (T));
   #endif
    return value;
}

/** Reads the cells with the test of the buffer's component type. */
void readMetadataWords (const juce::uint8* data, const MetadataCellLayout& layout, int componentType,
                        float threshold, MetadataWords& words) noexcept
{
    // An integer cell is lit above threshold × 255 truncated toward zero, compared with the cell
    // read as an unsigned 32-bit number; the limit is kept in 64 bits so that no threshold (negative,
    // huge, not a number) overflows it.
    const auto scaled = threshold * 255.0f;
    const auto limit = std::isnan (scaled) ? std::numeric_limits<juce::int64>::max()
                                           : (juce::int64) juce::jlimit (-1.0f, 4294967296.0f, std::trunc (scaled));

    const auto integerCells = [&] (auto read)
    {
        readMetadataCells (data, layout, [limit, read] (const juce::uint8* cell) noexcept
        {
            return (juce::int64) (juce::uint32) read (cell) > limit;
        }, words);
    };

    const auto floatCells = [&] (auto read)
    {
        readMetadataCells (data, layout, [threshold, read] (const juce::uint8* cell) noexcept
        {
            return std::abs (read (cell)) > threshold;
        }, words);
    };

    using Type = zek::BufferComponentType;

    switch (componentType)
    {
        case Type::int8:    integerCells ([] (const juce::uint8* c) noexcept { return (juce::int32) (juce::int8) c[0]; }); break;
        case Type::uint8:   integerCells ([] (const juce::uint8* c) noexcept { return (juce::uint32) c[0]; }); break;
        case Type::int16:   integerCells ([] (const juce::uint8* c) noexcept { return (juce::int32) readLittleEndian<juce::int16> (c); }); break;
        case Type::uint16:  integerCells ([] (const juce::uint8* c) noexcept { return (juce::uint32) readLittleEndian<juce::uint16> (c); }); break;
        case Type::int32:   integerCells ([] (const juce::uint8* c) noexcept { return readLittleEndian<juce::int32> (c); }); break;
        case Type::uint32:  integerCells ([] (const juce::uint8* c) noexcept { return readLittleEndian<juce::uint32> (c); }); break;

        case Type::int24:
            integerCells ([] (const juce::uint8* c) noexcept
            {
                const auto raw = (juce::uint32) c[0] | ((juce::uint32) c[1] << 8) | ((juce::uint32) c[2] << 16);
                return (raw & 0x800000u) != 0 ? (raw | 0xff000000u) : raw;     // sign-extended
            });
            break;

        case Type::int2_10_10_10:
        case Type::uint2_10_10_10:
            readMetadataCells (data, layout, [] (const juce::uint8* cell) noexcept
            {
                return (readLittleEndian<juce::uint32> (cell) & ~3u) != 0;
            }, words);
            break;

        case Type::float16: floatCells ([] (const juce::uint8* c) noexcept { return zek::halfToFloat (readLittleEndian<juce::uint16> (c)); }); break;
        case Type::float32: floatCells ([] (const juce::uint8* c) noexcept { return readLittleEndian<float> (c); }); break;
        case Type::float64: floatCells ([] (const juce::uint8* c) noexcept { return readLittleEndian<double> (c); }); break;

        default:
            // The 10_10_10_2 layouts read as 0.
            integerCells ([] (const juce::uint8*) noexcept { return (juce::uint32) 0; });
            break;
    }
}

/** The 16 words from first as a matrix: word k is row k div 4, column k mod 4. */
glm::mat4 metadataMatrix (const MetadataWords& words, size_t first) noexcept
{
    glm::mat4 matrix;
    auto* elements = &matrix[0][0];

    for (size_t k = 0; k < 16; ++k)
    {
        float value;
        std::memcpy (&value, &words[first + k], sizeof (value));
        elements[(k % 4) * 4 + k / 4] = value;
    }

    return matrix;
}

} // namespace

bool VideoFrameMetadata::decodeFromColorBuffer (graphics::Color2dBuffer& buffer, float threshold, juce::String& errorText)
{
    const auto* data = buffer.lockForReading();

    if (data == nullptr)
    {
        errorText = "Could not read lock on color buffer";
        return false;
    }

    MetadataCellLayout layout;
    MetadataWords words {};
    const auto readable = locateMetadataCells (buffer, layout);

    if (readable)
        readMetadataWords (data, layout, (int) buffer.getPixelFormat().componentType.getValue(), threshold, words);

    buffer.unlockReading (data);

    if (! readable || words[numWords - 1] != checkWord)
    {
        errorText = "Could not properly decode frame metadata";
        return false;
    }

    frameNumber.setValue ((juce::int32) words[0]);
    cameraId.setValue ((juce::int32) words[1]);
    projectionMatrix.setMatrix (metadataMatrix (words, 2));
    viewMatrix.setMatrix (metadataMatrix (words, 18));
    return true;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (VideoFrameMetadata)

VideoFrameMetadataClass::VideoFrameMetadataClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (VideoFrameMetadata, frameNumber, "PositiveInteger", false),
                      ZEK_VARIABLE (VideoFrameMetadata, cameraId, "PositiveInteger", false, { { "oneBased", "true" } }),
                      ZEK_VARIABLE (VideoFrameMetadata, projectionMatrix, "Matrix4d", false),
                      ZEK_VARIABLE (VideoFrameMetadata, viewMatrix, "Matrix4d", false),
                      ZEK_VARIABLE (VideoFrameMetadata, frameTime, "Time", false) } })
{
}

} // namespace palvo
