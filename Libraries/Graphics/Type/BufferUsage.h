#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace graphics
{

//==============================================================================
/** The usage hint of a buffer's data store.
    A new value holds streamDraw. The values are stored in documents: never renumbered. */
class BufferUsage : public zek::Enumeration
{
public:
    enum : int { streamDraw = 0, streamRead, streamCopy, staticDraw, staticRead, staticCopy, dynamicDraw, dynamicRead, dynamicCopy };
    explicit BufferUsage (juce::int64 initialValue = streamDraw);

    /** The OpenGL usage of value; 0 for a value that is no element. */
    static juce::uint32 toOpenGL (juce::int64 value) noexcept;
    /** toOpenGL of the value held. */
    juce::uint32 getOpenGLValue() const noexcept     { return toOpenGL (getValue()); }
};

/** The meta-class "BufferUsage"; its elements carry their names only (no captions). */
class BufferUsageClass : public zek::EnumerationClassOf<BufferUsage, BufferUsageClass>
{
public:
    BufferUsageClass();
};

} // namespace graphics
