/*
 * Defines the index element types and maps each to its OpenGL constant, so that a stored 1
 * (uint16) becomes 0x1403.
 */
#include "Graphics/Type/IndexBufferType.h"

namespace graphics
{

IndexBufferType::IndexBufferType (juce::int64 initialValue)
    : Enumeration (IndexBufferTypeClass::getInstance(), initialValue)
{
}

juce::uint32 IndexBufferType::toOpenGL (juce::int64 value) noexcept
{
    switch (value)
    {
        case uint8: return 0x1401; // GL_UNSIGNED_BYTE
        case uint16: return 0x1403; // GL_UNSIGNED_SHORT
        case uint32: return 0x1405; // GL_UNSIGNED_INT
        default: return 0;
    }
}

//==============================================================================
IndexBufferTypeClass::IndexBufferTypeClass()
{
    // The count matches the addElement calls below; a new element also needs a case in toOpenGL,
    // or it maps to 0.
    reserveElements (3);
    addElement ("uint8", {}, IndexBufferType::uint8);
    addElement ("uint16", {}, IndexBufferType::uint16);
    addElement ("uint32", {}, IndexBufferType::uint32);
}

} // namespace graphics
