#include "Zek/Standard/ResizableBuffer.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace zek
{

namespace
{
    // Components that convert through a double without surprises: the plain integers and floats.
    // Packed, half-float and 24-bit components are only ever copied as they are.
    bool isConvertibleComponentType (juce::int64 type) noexcept
    {
        switch (type)
        {
            case BufferComponentType::int8:    case BufferComponentType::uint8:
            case BufferComponentType::int16:   case BufferComponentType::uint16:
            case BufferComponentType::int32:   case BufferComponentType::uint32:
            case BufferComponentType::float32: case BufferComponentType::float64:
                return true;
            default:
                return false;
        }
    }

    template <typename T>
    double readAs (const char* bytes) noexcept
    {
        T value;
        std::memcpy (&value, bytes, sizeof (T));
        return (double) value;
    }

    double readComponent (juce::int64 type, const char* bytes) noexcept
    {
        switch (type)
        {
            case BufferComponentType::int8:     return readAs<juce::int8> (bytes);
            case BufferComponentType::uint8:    return readAs<juce::uint8> (bytes);
            case BufferComponentType::int16:    return readAs<juce::int16> (bytes);
            case BufferComponentType::uint16:   return readAs<juce::uint16> (bytes);
            case BufferComponentType::int32:    return readAs<juce::int32> (bytes);
            case BufferComponentType::uint32:   return readAs<juce::uint32> (bytes);
            case BufferComponentType::float32:  return readAs<float> (bytes);
            case BufferComponentType::float64:  return readAs<double> (bytes);
            default:                            return 0.0;
        }
    }

    // Integers take the value truncated toward zero and clamped to their range (NaN gives 0):
    // converting a float outside the range of an integer type is undefined behaviour in C++.
    template <typename T>
    void writeAs (char* bytes, double value) noexcept
    {
        T converted;

        if constexpr (std::is_integral_v<T>)
        {
            if (std::isnan (value))
                converted = 0;
            else if (value <= (double) std::numeric_limits<T>::lowest())
                converted = std::numeric_limits<T>::lowest();
            else if (value >= (double) std::numeric_limits<T>::max())
                converted = std::numeric_limits<T>::max();
            else
                converted = (T) value;
        }
        else
        {
            converted = (T) value;
        }

        std::memcpy (bytes, &converted, sizeof (T));
    }

    void writeComponent (juce::int64 type, char* bytes, double value) noexcept
    {
        switch (type)
        {
            case BufferComponentType::int8:     writeAs<juce::int8> (bytes, value); break;
            case BufferComponentType::uint8:    writeAs<juce::uint8> (bytes, value); break;
            case BufferComponentType::int16:    writeAs<juce::int16> (bytes, value); break;
            case BufferComponentType::uint16:   writeAs<juce::uint16> (bytes, value); break;
            case BufferComponentType::int32:    writeAs<juce::int32> (bytes, value); break;
            case BufferComponentType::uint32:   writeAs<juce::uint32> (bytes, value); break;
            case BufferComponentType::float32:  writeAs<float> (bytes, value); break;
            case BufferComponentType::float64:  writeAs<double> (bytes, value); break;
            default:                            break;
        }
    }

    // Converts numElements elements of numComponents components from one type to another. Both
    // buffers must hold at least that many whole elements (checked by the caller).
    bool convertElements (const Buffer& source, juce::int64 sourceType, Buffer& target, juce::int64 targetType,
                          juce::uint64 numElements, juce::uint64 numComponents)
    {
        const auto sourceSize = (juce::uint64) getComponentTypeSize (sourceType);
        const auto targetSize = (juce::uint64) getComponentTypeSize (targetType);

        // The counts come from the buffers' own descriptions: check them against the bytes they
        // actually hold before walking them.
        if (sourceSize == 0 || targetSize == 0
             || (numComponents != 0 && numElements > std::numeric_limits<juce::uint64>::max() / numComponents))
            return false;

        const auto count = numElements * numComponents;

        if (count > source.getSize() / sourceSize || count > target.getSize() / targetSize)
            return false;

        auto* from = static_cast<const char*> (source.beginRead());
        auto* to = static_cast<char*> (target.beginWriteTarget());
        const bool ok = from != nullptr && to != nullptr;

        if (ok)
            for (juce::uint64 i = 0; i < count; ++i)
                writeComponent (targetType, to + i * targetSize, readComponent (sourceType, from + i * sourceSize));

        target.endWriteTarget (to);
        source.endRead (from);
        return ok;
    }
}

//==============================================================================
ResizableBuffer::ResizableBuffer() = default;

juce::uint64 ResizableBuffer::getElementNumComponents() const
{
    return layout.numComponents.getValue();
}

juce::int64 ResizableBuffer::getElementComponentType() const
{
    return layout.componentType.getValue();
}

juce::uint64 ResizableBuffer::getElementSize() const
{
    const auto componentSize = (juce::uint64) getComponentTypeSize (getElementComponentType());
    const auto count = getElementNumComponents();

    if (componentSize != 0 && count > std::numeric_limits<juce::uint64>::max() / componentSize)
        return std::numeric_limits<juce::uint64>::max();

    return componentSize * count;
}

//==============================================================================
bool ResizableBuffer::copyTo (Object& target) const
{
    if (&target == this)
        return true;

    auto* resizable = dynamic_cast<ResizableBuffer*> (&target);

    if (resizable == nullptr)
        return Buffer::copyTo (target);

    const auto sourceType = getElementComponentType();
    const auto targetType = resizable->getElementComponentType();
    const auto numComponents = getElementNumComponents();
    const bool sameFormat = sourceType == targetType && numComponents == resizable->getElementNumComponents();

    // Elements of another format are refused unless each component converts; a raw copy would
    // either reinterpret the bits or, with larger source elements, write past the target's bytes.
    if (! sameFormat && (numComponents != resizable->getElementNumComponents()
                          || ! isConvertibleComponentType (sourceType)
                          || ! isConvertibleComponentType (targetType)))
        return false;

    Object::copyTo (target);

    const auto numElements = getNumElements();
    resizable->setNumElements (numElements, true);

    // The target may have refused the count (memory, limits).
    if (resizable->getNumElements() != numElements)
        return false;

    if (sameFormat)
    {
        // Only the whole elements the target now holds: bytes of a trailing partial element would
        // not fit into it.
        const auto length = juce::jmin (getSize(), resizable->getSize());
        return copyBytesTo (*resizable, 0, 0, length, true);
    }

    if (numElements == 0)
        return true;

    if (! convertElements (*this, sourceType, *resizable, targetType, numElements, numComponents))
        return false;

    resizable->changed();
    return true;
}

//==============================================================================
ResizableBufferClass::ResizableBufferClass()
    : CppClassOf ({ "Buffer", true })
{
}

} // namespace zek
