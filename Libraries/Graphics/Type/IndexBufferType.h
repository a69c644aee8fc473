#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace graphics
{

//==============================================================================
/** The element type of an index buffer.
    A new value holds uint8. The values are stored in documents: never renumbered. */
class IndexBufferType : public zek::Enumeration
{
public:
    enum : int { uint8 = 0, uint16, uint32 };
    explicit IndexBufferType (juce::int64 initialValue = uint8);

    /** The OpenGL element type of value; 0 for a value that is no element. */
    static juce::uint32 toOpenGL (juce::int64 value) noexcept;
    /** toOpenGL of the value held. */
    juce::uint32 getOpenGLValue() const noexcept     { return toOpenGL (getValue()); }
};

/** The meta-class "IndexBufferType"; its elements carry their names only (no captions). */
class IndexBufferTypeClass : public zek::EnumerationClassOf<IndexBufferType, IndexBufferTypeClass>
{
public:
    IndexBufferTypeClass();
};

} // namespace graphics
