#pragma once

#include "Graphics/OpenGL/GLFunctionTable.h"

namespace graphics
{

//==============================================================================
/**
    Sets the pack or unpack row length and alignment of a table for lines of lineStride bytes while
    it lives, and puts back what was there before. The alignment follows the stride (8, 4, 2 or 1,
    the largest that divides it); the row length is set only when the lines hold more pixels than
    width. A stride whose pixel count is unknown (no bytes per pixel) leaves the row length alone.
    Negative strides (images stored bottom to top) count by their magnitude.
*/
class PixelStoreScope
{
public:
    PixelStoreScope (GLFunctionTable& table, bool pack, juce::int64 lineStride, juce::int64 width,
                     juce::int64 bytesPerPixel);
    ~PixelStoreScope();

    /** The alignment for lines of lineStride bytes. */
    static GLint getAlignmentForStride (juce::int64 lineStride) noexcept;

private:
    GLFunctionTable& table;
    bool pack;
    GLint previousAlignment = 4, previousRowLength = 0;
    bool rowLengthChanged = false;

    JUCE_DECLARE_NON_COPYABLE (PixelStoreScope)
};

} // namespace graphics
