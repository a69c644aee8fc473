#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace graphics
{

//==============================================================================
/** The binding target of a GPU buffer.
    A new value holds array. The values are stored in documents: never renumbered. */
class BufferType : public zek::Enumeration
{
public:
    enum : int { array = 0, index, pixelDownload, pixelUpload, transformFeedback, uniform, samplerBuffer };
    explicit BufferType (juce::int64 initialValue = array);

    /** The OpenGL binding target of value; 0 for a value that is no element. */
    static juce::uint32 toOpenGL (juce::int64 value) noexcept;

    /** The OpenGL query that reads the buffer bound to value's target; 0 for a value that is no element. */
    static juce::uint32 toOpenGLBindingQuery (juce::int64 value) noexcept;
    /** toOpenGL of the value held. */
    juce::uint32 getOpenGLValue() const noexcept     { return toOpenGL (getValue()); }
};

/** The meta-class "BufferType"; its elements carry their names only (no captions). */
class BufferTypeClass : public zek::EnumerationClassOf<BufferType, BufferTypeClass>
{
public:
    BufferTypeClass();
};

} // namespace graphics
