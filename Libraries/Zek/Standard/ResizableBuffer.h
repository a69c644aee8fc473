#pragma once

#include "Zek/Standard/Buffer.h"
#include "Zek/Standard/BufferLayout.h"

namespace zek
{

//==============================================================================
/**
    A buffer made of elements whose count can change. It holds a layout that describes its elements
    (a native member, not a declared variable).

    Copying one resizable buffer into another first gives the target as many elements as the source
    has. When both hold elements of the same format the bytes are copied; when their formats differ
    but have the same number of components of plain numeric types, each component is converted
    (integers are clamped to their range); any other pair is refused, so that a copy never writes
    beyond the target's bytes.
*/
class ResizableBuffer : public Buffer
{
public:
    ResizableBuffer();
    ~ResizableBuffer() override = default;

    //==============================================================================
    /** The number of whole elements. */
    virtual juce::uint64 getNumElements() const = 0;
    /** Makes room for numElements elements without changing the count. */
    virtual void reserve (juce::uint64 numElements) = 0;
    /** Changes the count; added elements are zero. With notify, one change when the count changed. */
    virtual void setNumElements (juce::uint64 numElements, bool notify) = 0;
    /** Removes every element (the storage stays); with notify, one change when there were bytes. */
    virtual void clear (bool notify) = 0;

    /** The number of components of one element (by default the layout's numComponents). */
    virtual juce::uint64 getElementNumComponents() const;
    /** The BufferComponentType value of the components (by default the layout's componentType). */
    virtual juce::int64 getElementComponentType() const;
    /** The size of one element in bytes: component size times getElementNumComponents(). */
    juce::uint64 getElementSize() const;

    //==============================================================================
    BufferLayout& getLayout() noexcept                  { return layout; }
    const BufferLayout& getLayout() const noexcept      { return layout; }

    //==============================================================================
    /** The class, then the element count of a resizable target, then the elements (copied or
        converted as the class comment says). False, with the target's bytes untouched, for a target
        that is not a buffer or whose elements cannot take this buffer's. */
    bool copyTo (Object& target) const override;

protected:
    BufferLayout layout;
};

//==============================================================================
/** The meta-class "ResizableBuffer": abstract, base "Buffer". */
class ResizableBufferClass : public CppClassOf<ResizableBuffer, ResizableBufferClass>
{
public:
    ResizableBufferClass();
};

} // namespace zek
