#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace graphics
{

//==============================================================================
/** Which winding is front-facing.
    A new value holds counterClockwise. The values are stored in documents: never renumbered. */
class WindingOrder : public zek::Enumeration
{
public:
    enum : int { counterClockwise = 0, clockwise };
    explicit WindingOrder (juce::int64 initialValue = counterClockwise);

    /** The OpenGL front face of value: GL_CW for clockwise, GL_CCW for any other value. */
    static juce::uint32 toOpenGL (juce::int64 value) noexcept;
    /** toOpenGL of the value held. */
    juce::uint32 getOpenGLValue() const noexcept     { return toOpenGL (getValue()); }
};

/** The meta-class "WindingOrder"; its elements carry their names only (no captions). */
class WindingOrderClass : public zek::EnumerationClassOf<WindingOrder, WindingOrderClass>
{
public:
    WindingOrderClass();
};

} // namespace graphics
