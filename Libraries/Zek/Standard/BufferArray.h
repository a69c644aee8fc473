#pragma once

#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Standard/BufferWithLayout.h"

namespace zek
{

//==============================================================================
/**
    An owned vector of buffers with layouts that describes interleaved elements: each added layout
    is placed after the previous ones inside one element, and all share one stride.
*/
class BufferArray : public OwnedVector<BufferWithLayout>
{
public:
    BufferArray() = default;

    /** Appends a copy of layout (with no buffer) at the offset that follows the current elements,
        and gives every element, the new one included, the new total element size as stride. */
    void addBufferLayout (const BufferLayout& layout, bool notify);

    /** The sum over the elements of component size × numComponents (0 when empty; saturates rather
        than wrapping). */
    juce::uint64 getElementSize() const;
    /** True when there is at least one element and all have the same componentType. */
    bool hasSingleComponentType() const;
    /** That common component type, else float32. */
    juce::int64 getCommonComponentType() const;
    /** True when every element's buffer is the first non-null buffer met before it (elements met
        before any buffer match), and for an empty array. */
    bool sharesOneBuffer() const;
    /** Shares buffer (may be null) in every element, each with notification. */
    void setBuffer (Buffer* buffer);

    /** The class expression text, "<InvalidClass>" without class. */
    juce::String getClassName() const override;
    /** The class when set; else "BufferArray" when registered; else OwnedVector(BufferWithLayout). */
    Class* computeClass() override;
};

//==============================================================================
/** The meta-class "BufferArray": base "OwnedVector(BufferWithLayout)". */
class BufferArrayClass : public CppClassOf<BufferArray, BufferArrayClass>
{
public:
    BufferArrayClass();
};

} // namespace zek
