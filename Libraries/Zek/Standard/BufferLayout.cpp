/*
 * Describes how typed components form one buffer element and computes the element's size in bytes.
 * The component type is kept as an integer that indexes a size table, and getElementSize
 * multiplies the size found there by the component count. Offset and stride are only stored and
 * compared here; they do not enter the element size.
 */
#include "Zek/Standard/BufferLayout.h"

#include <limits>

namespace zek
{

int getComponentTypeSize (juce::int64 componentType) noexcept
{
    // Indexed by the BufferComponentType value.
    static constexpr int sizes[] = { 1, 1, 2, 2, 4, 4, 4, 4, 4, 4, 2, 4, 8, 3 };
    // This checks the length only, and relies on int24 being the last enumerator. A type inserted
    // earlier needs its size at the same position in the table, which the assertion cannot verify.
    static_assert (sizeof (sizes) / sizeof (sizes[0]) == BufferComponentType::int24 + 1,
                   "one size for each component type");

    // The argument is a plain integer, so values outside the table have to be caught before
    // indexing.
    if (componentType < 0 || componentType >= (juce::int64) (sizeof (sizes) / sizeof (sizes[0])))
        return 0;

    return sizes[componentType];
}

bool isPackedComponentType (juce::int64 componentType) noexcept
{
    // A range test: it holds only while the packed types are numbered consecutively, with these
    // two as the first and the last.
    return componentType >= BufferComponentType::int2_10_10_10
        && componentType <= BufferComponentType::uint10_10_10_2;
}

//==============================================================================
BufferLayout::BufferLayout (juce::uint64 initialNumComponents, juce::int64 initialComponentType,
                            juce::uint64 initialOffset, juce::uint64 initialStride)
    : numComponents (initialNumComponents),
      componentType (initialComponentType),
      offset (initialOffset),
      stride (initialStride)
{
    // Makes this layout the parent of its four values, which are direct members and not separately
    // allocated.
    for (auto* variable : std::initializer_list<Object*> { &numComponents, &componentType, &offset, &stride })
        variable->setParent (this);
}

juce::uint64 BufferLayout::getElementSize() const noexcept
{
    // An unknown type gives 0, which must not reach the division below and makes the whole result
    // 0 whatever the count. Four int24 components give 3 * 4 = 12 bytes.
    const auto componentSize = (juce::uint64) getComponentTypeSize (componentType.getValue());
    const auto count = numComponents.getValue();

    // The count may come from a loaded document: saturate rather than wrap.
    if (componentSize != 0 && count > std::numeric_limits<juce::uint64>::max() / componentSize)
        return std::numeric_limits<juce::uint64>::max();

    return componentSize * count;
}

void BufferLayout::set (juce::uint64 newNumComponents, juce::int64 newComponentType,
                        juce::uint64 newOffset, juce::uint64 newStride, Notify notify)
{
    // The values are set one after another, each with its own notification, so an observer called
    // by an early one can still see old values in the later ones.
    numComponents.setValue (newNumComponents, notify);
    componentType.setValue (newComponentType, notify);
    offset.setValue (newOffset, notify);
    stride.setValue (newStride, notify);
}

bool BufferLayout::equals (const Object& other) const
{
    if (&other == this)
        return true;

    auto* that = dynamic_cast<const BufferLayout*> (&other);

    // Classes are not compared: an instance of a derived class equals a plain layout when the name
    // and the four values match.
    return that != nullptr
        && name.getValue() == that->name.getValue()
        && numComponents.getValue() == that->numComponents.getValue()
        && componentType.getValue() == that->componentType.getValue()
        && offset.getValue() == that->offset.getValue()
        && stride.getValue() == that->stride.getValue();
}

//==============================================================================
BufferLayoutClass::BufferLayoutClass()
    : CppClassOf ({ "NameableObject", false, {}, {
          ZEK_VARIABLE (BufferLayout, numComponents, "MemorySize", false, { { "default", "4" } }),
          ZEK_VARIABLE (BufferLayout, componentType, "BufferComponentType", false, { { "default", "\"float32\"" } }),
          ZEK_VARIABLE (BufferLayout, offset, "MemorySize", false),
          ZEK_VARIABLE (BufferLayout, stride, "MemorySize", false) } })
{
}

} // namespace zek
