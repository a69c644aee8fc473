/*
 * Builds the description of interleaved elements one layout at a time and answers questions about
 * the whole array. Offsets and strides are derived from the sum of the element sizes, so they are
 * correct only for the layouts present when addBufferLayout last ran; editing a layout or removing
 * an entry does not recompute them. Entries that are null are skipped by the sums and the setters,
 * but count as a mismatch in the component type test.
 */
#include "Zek/Standard/BufferArray.h"

#include <limits>

namespace zek
{

void BufferArray::addBufferLayout (const BufferLayout& newLayout, bool notify)
{
    // Must be read before the append, which would add the new element to the sum. With 12 bytes
    // present and a new layout of 4 bytes, the new offset is 12 and every stride becomes 16.
    const auto start = getElementSize();
    auto* element = new BufferWithLayout (nullptr, newLayout);
    append (element, notify);

    // The addend is limited to the room left above start, so the stride stops at the largest count
    // instead of wrapping.
    const auto stride = start + juce::jmin (newLayout.getElementSize(), std::numeric_limits<juce::uint64>::max() - start);
    element->layout.offset.setValue (start, notify ? Notify::yes : Notify::no);

    // The earlier elements are visited too, because their strides still hold the former, smaller
    // total.
    for (int i = 0; i < getNumElements(); ++i)
        if (auto* entry = getTypedElement (i))
            entry->layout.stride.setValue (stride, notify ? Notify::yes : Notify::no);
}

juce::uint64 BufferArray::getElementSize() const
{
    juce::uint64 total = 0;

    for (int i = 0; i < getNumElements(); ++i)
    {
        if (auto* entry = getTypedElement (i))
        {
            // Saturates: the counts may come from a loaded document.
            const auto size = entry->layout.getElementSize();
            total = size > std::numeric_limits<juce::uint64>::max() - total ? std::numeric_limits<juce::uint64>::max()
                                                                             : total + size;
        }
    }

    return total;
}

bool BufferArray::hasSingleComponentType() const
{
    if (isEmpty())
        return false;

    auto* first = getTypedElement (0);

    if (first == nullptr)
        return false;

    for (int i = 1; i < getNumElements(); ++i)
    {
        auto* entry = getTypedElement (i);

        if (entry == nullptr || entry->layout.componentType.getValue() != first->layout.componentType.getValue())
            return false;
    }

    return true;
}

juce::int64 BufferArray::getCommonComponentType() const
{
    // The test also guarantees that element 0 exists and is not null, so it can be dereferenced.
    if (hasSingleComponentType())
        return getTypedElement (0)->layout.componentType.getValue();

    return BufferComponentType::float32;
}

bool BufferArray::sharesOneBuffer() const
{
    Object* reference = nullptr;

    for (int i = 0; i < getNumElements(); ++i)
    {
        auto* entry = getTypedElement (i);
        auto* entryBuffer = entry != nullptr ? entry->buffer.get() : nullptr;

        // Entries without a buffer pass until the first buffer is met; after that they are a
        // mismatch. The sequence none, A, A gives true, while A, none gives false.
        if (reference == nullptr)
        {
            reference = entryBuffer;
            continue;
        }

        if (entryBuffer != reference)
            return false;
    }

    return true;
}

void BufferArray::setBuffer (Buffer* newBuffer)
{
    for (int i = 0; i < getNumElements(); ++i)
        if (auto* entry = getTypedElement (i))
            entry->buffer.set (newBuffer, true);
}

//==============================================================================
juce::String BufferArray::getClassName() const
{
    if (auto* cls = const_cast<BufferArray*> (this)->getClass())
        return cls->getClassExpressionText();

    return "<InvalidClass>";
}

Class* BufferArray::computeClass()
{
    if (auto* cls = BufferArrayClass::getInstance())
        return cls;

    // The fallback names the same class expression that BufferArrayClass declares as its base.
    return getTemplateClass ("OwnedVector", BufferWithLayoutClass::getInstance());
}

//==============================================================================
BufferArrayClass::BufferArrayClass()
    : CppClassOf ({ "OwnedVector(BufferWithLayout)" })
{
}

} // namespace zek
