#pragma once

#include "Zek/Atomic/NameableObject.h"
#include "Zek/Standard/MemorySize.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace zek
{

//==============================================================================
/** The size in bytes of one component of the given BufferComponentType value; 0 for a value that
    is no component type. */
int getComponentTypeSize (juce::int64 componentType) noexcept;

/** True for the four packed types (int2_10_10_10, uint2_10_10_10, int10_10_10_2, uint10_10_10_2),
    whose components share one 32-bit word. */
bool isPackedComponentType (juce::int64 componentType) noexcept;

//==============================================================================
/**
    How the elements of a buffer are laid out: how many components of which type make one element,
    the byte position of the first component inside an element of an interleaved buffer (offset) and
    the distance in bytes between two elements (stride, 0 for tightly packed elements).
*/
class BufferLayout : public NameableObject
{
public:
    /** A layout of numComponents components of componentType (a BufferComponentType value). */
    explicit BufferLayout (juce::uint64 numComponents = 4,
                           juce::int64 componentType = BufferComponentType::float32,
                           juce::uint64 offset = 0, juce::uint64 stride = 0);

    MemorySize numComponents;
    BufferComponentType componentType;
    MemorySize offset;
    MemorySize stride;

    /** The size in bytes of one element: component size times numComponents (saturated at the
        largest 64-bit count rather than wrapping). */
    juce::uint64 getElementSize() const noexcept;

    /** Sets the four values (the name stays). */
    void set (juce::uint64 newNumComponents, juce::int64 newComponentType,
              juce::uint64 newOffset, juce::uint64 newStride, Notify notify);

    /** The names as texts and the four values are equal. */
    bool equals (const Object& other) const override;
};

//==============================================================================
/** The meta-class "BufferLayout": base "NameableObject", variables numComponents (default 4),
    componentType (default "float32"), offset and stride. */
class BufferLayoutClass : public CppClassOf<BufferLayout, BufferLayoutClass>
{
public:
    BufferLayoutClass();
};

} // namespace zek
