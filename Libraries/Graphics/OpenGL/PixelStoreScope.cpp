/*
 * Fits the pixel store state of a function table to a given line stride: the constructor saves
 * each value before overwriting it, and the destructor writes back just what was changed.
 */
#include "Graphics/OpenGL/PixelStoreScope.h"

#include <cstdlib>

namespace graphics
{

// A stride of 12 gives 4, 6 gives 2, 7 gives 1, and 0 gives 8.
GLint PixelStoreScope::getAlignmentForStride (juce::int64 lineStride) noexcept
{
    const auto stride = std::llabs (lineStride);
    if (stride % 8 == 0)
        return 8;
    if (stride % 4 == 0)
        return 4;
    return stride % 2 != 0 ? 1 : 2;
}

PixelStoreScope::PixelStoreScope (GLFunctionTable& t, bool packing, juce::int64 lineStride, juce::int64 width,
                                  juce::int64 bytesPerPixel)
    : table (t), pack (packing)
{
    previousAlignment = table.getPixelStore (pack, GLFunctionTable::alignment);
    table.setPixelStore (pack, GLFunctionTable::alignment, getAlignmentForStride (lineStride));

    // Without a pixel size (compressed formats) the stride says nothing of the row length.
    if (bytesPerPixel <= 0)
        return;

    const auto rowLength = std::llabs (lineStride) / bytesPerPixel;
    // With 4 bytes per pixel, 512 bytes make 128 pixels, which is set for a width of 100. With 3,
    // 16 bytes make 5, equal to a width of 5, and the alignment of 8 covers the spare byte.
    if (rowLength != width && rowLength <= 0x7fffffff)
    {
        previousRowLength = table.getPixelStore (pack, GLFunctionTable::rowLength);
        table.setPixelStore (pack, GLFunctionTable::rowLength, (GLint) rowLength);
        rowLengthChanged = true;
    }
}

PixelStoreScope::~PixelStoreScope()
{
    table.setPixelStore (pack, GLFunctionTable::alignment, previousAlignment);
    if (rowLengthChanged)
        table.setPixelStore (pack, GLFunctionTable::rowLength, previousRowLength);
}

} // namespace graphics
