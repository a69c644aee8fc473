#pragma once

#include "Zek/Standard/MemoryBuffer.h"

#include <cstring>
#include <limits>
#include <type_traits>

namespace zek
{

//==============================================================================
/**
    A memory buffer whose elements are values of type T, each made of NumComponents components of
    the BufferComponentType value ComponentType. Its layout starts as NumComponents components of
    that type, offset 0, stride 0, and its counts are in elements of T.

    The elements are read and written in place through getElements(); their storage may move when
    the count grows.
*/
template <typename T, int NumComponents, int ComponentType>
class VectorBuffer : public MemoryBuffer
{
public:
    static_assert (NumComponents > 0, "an element has at least one component");
    static_assert (std::is_trivially_copyable_v<T>, "elements are copied as raw bytes");

    /** The size of one element in bytes. */
    static constexpr juce::uint64 elementSize = sizeof (T);

    VectorBuffer()
    {
        layout.set ((juce::uint64) NumComponents, ComponentType, 0, 0, Notify::no);
    }

    //==============================================================================
    /** The used size divided by the element size. */
    juce::uint64 getNumElements() const override    { return usedSize / elementSize; }

    /** Grows the storage to numElements elements when it is smaller (never shrinks it, never changes
        the count). A count whose size exceeds maxSizeInBytes, or that the memory cannot take, is
        ignored. */
    void reserve (juce::uint64 numElements) override
    {
        if (numElements <= maxSizeInBytes / elementSize)
            reserveBytes (numElements * elementSize);
    }

    /** setSizeInBytes (numElements × element size, notify); a count whose size exceeds
        maxSizeInBytes, or that the memory cannot take, is ignored. */
    void setNumElements (juce::uint64 numElements, bool notify) override
    {
        if (numElements <= maxSizeInBytes / elementSize)
            setSizeInBytes (numElements * elementSize, notify);
    }

    juce::uint64 getElementNumComponents() const override   { return (juce::uint64) NumComponents; }
    juce::int64 getElementComponentType() const override    { return ComponentType; }

    //==============================================================================
    /** The elements (null when there is no storage); shared elements are copied first (see
        shareBytes). */
    T* getElements() noexcept                       { return static_cast<T*> (getWritableStorage()); }
    const T* getElements() const noexcept           { return static_cast<const T*> (storage.getData()); }

    /** The element at index; the index must be below getNumElements(). */
    T& operator[] (juce::uint64 index) noexcept
    {
        jassert (index < getNumElements());
        return getElements()[index];
    }

    const T& operator[] (juce::uint64 index) const noexcept
    {
        jassert (index < getNumElements());
        return getElements()[index];
    }

    /** Appends one element (the storage grows as appendUninitialised says); false when the memory
        could not be had. No change is signalled. */
    bool append (const T& element)
    {
        if (auto* bytes = appendUninitialised (elementSize))
        {
            std::memcpy (bytes, &element, sizeof (T));
            return true;
        }

        return false;
    }
};

//==============================================================================
/** A buffer of unsigned 8-bit values (layout 1 × uint8). */
class UInt8Buffer : public VectorBuffer<juce::uint8, 1, BufferComponentType::uint8>
{
public:
    UInt8Buffer();
};

/** A buffer of signed 32-bit values (layout 1 × int32). */
class Int32Buffer : public VectorBuffer<juce::int32, 1, BufferComponentType::int32>
{
public:
    Int32Buffer();
};

/** A buffer of unsigned 32-bit values (layout 1 × uint32). */
class UInt32Buffer : public VectorBuffer<juce::uint32, 1, BufferComponentType::uint32>
{
public:
    UInt32Buffer();
};

/** A buffer of 32-bit floats (layout 1 × float32). It also loads from a plain list of reals. */
class Float32Buffer : public VectorBuffer<float, 1, BufferComponentType::float32>
{
public:
    Float32Buffer();

    /** A variables State whose first entry is unnamed is a list of reals: the buffer grows to the
        list's length when it is shorter, element i takes entry i (0, with the importer's wrong-type
        error, for an entry that is not a real) and elements beyond the list keep their values.
        Anything else loads generically. */
    bool load (ObjectImporter& importer) override;
};

/** A buffer of 64-bit floats (layout 1 × float64). */
class Float64Buffer : public VectorBuffer<double, 1, BufferComponentType::float64>
{
public:
    Float64Buffer();
};

//==============================================================================
/** The meta-class "UInt8Buffer": base "MemoryBuffer". */
class UInt8BufferClass : public CppClassOf<UInt8Buffer, UInt8BufferClass>
{
public:
    UInt8BufferClass();
};

/** The meta-class "Int32Buffer": base "MemoryBuffer". */
class Int32BufferClass : public CppClassOf<Int32Buffer, Int32BufferClass>
{
public:
    Int32BufferClass();
};

/** The meta-class "UInt32Buffer": base "MemoryBuffer". */
class UInt32BufferClass : public CppClassOf<UInt32Buffer, UInt32BufferClass>
{
public:
    UInt32BufferClass();
};

/** The meta-class "Float32Buffer": base "MemoryBuffer", class attribute heightWhenUsedInParameterRow = 50. */
class Float32BufferClass : public CppClassOf<Float32Buffer, Float32BufferClass>
{
public:
    Float32BufferClass();
};

/** The meta-class "Float64Buffer": base "MemoryBuffer". */
class Float64BufferClass : public CppClassOf<Float64Buffer, Float64BufferClass>
{
public:
    Float64BufferClass();
};

} // namespace zek
