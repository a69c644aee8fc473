#pragma once

#include "Graphics/Buffer/Color2dBuffer.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace palvo::test
{

/** The 35 words of embedded frame metadata: frame number, camera number, the two matrices sent row
    by row (word k of a matrix is its row k div 4, column k mod 4) and the check word. */
using FrameMetadataWords = std::array<juce::uint32, 35>;

inline FrameMetadataWords makeFrameMetadataWords (juce::int32 frameNumber, juce::int32 cameraId,
                                                  const glm::mat4& projection, const glm::mat4& view,
                                                  juce::uint32 checkWord = 1664)
{
    FrameMetadataWords words {};
    words[0] = (juce::uint32) frameNumber;
    words[1] = (juce::uint32) cameraId;

    for (int k = 0; k < 16; ++k)
    {
        std::memcpy (&words[(size_t) (2 + k)], &projection[k % 4][k / 4], 4);
        std::memcpy (&words[(size_t) (18 + k)], &view[k % 4][k / 4], 4);
    }

    words[34] = checkWord;
    return words;
}

/** Where a sender puts the cells: the memory row of cell 0, the cells of a row, the bytes from one
    cell to the next and the offset of the component that carries the bit. */
struct FrameMetadataCellPlacement
{
    int firstRow = 0;
    int cellsPerRow = 0;
    int cellSize = 0;
    int offset = 0;
};

/** Writes the words into bytes, least significant bit first, one cell per bit: lit or unlit
    (as many bytes as the component has) at each cell's component. */
inline void paintFrameMetadataCells (juce::uint8* bytes, int lineStride, const FrameMetadataCellPlacement& placement,
                                     const FrameMetadataWords& words, const std::vector<juce::uint8>& lit,
                                     const std::vector<juce::uint8>& unlit)
{
    for (int n = 0; n < 32 * 35; ++n)
    {
        const auto isLit = ((words[(size_t) (n / 32)] >> (n % 32)) & 1u) != 0;
        auto* cell = bytes + (size_t) lineStride * (size_t) (placement.firstRow + n / placement.cellsPerRow)
                           + (size_t) placement.cellSize * (size_t) (n % placement.cellsPerRow) + (size_t) placement.offset;
        const auto& value = isLit ? lit : unlit;
        std::memcpy (cell, value.data(), value.size());
    }
}

/** Paints the words into the last rows of an 8-bit RGBA buffer as a sender does (one cell per
    pixel, lit cells 255 in every component, unlit 0): false when the buffer is not one or cannot hold
    them. */
inline bool paintFrameMetadataRgba8 (graphics::Color2dBuffer& buffer, const FrameMetadataWords& words)
{
    const auto width = buffer.getWidth();
    const auto rows = width > 0 ? (32 * 35 + width - 1) / width : 0;

    if (buffer.getBytesPerPixel() != 4 || rows == 0 || rows > buffer.getHeight())
        return false;

    auto* bytes = buffer.lockForReadWrite();

    if (bytes == nullptr)
        return false;

    paintFrameMetadataCells (bytes, buffer.getLineStride(), { buffer.getHeight() - rows, width, 4, 0 }, words,
                             { 255, 255, 255, 255 }, { 0, 0, 0, 0 });
    buffer.unlockReadWrite (bytes);
    return true;
}

} // namespace palvo::test
