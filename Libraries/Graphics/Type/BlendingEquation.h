#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace graphics
{

//==============================================================================
/** The blend equation.
    A new value holds add. The values are stored in documents: never renumbered. */
class BlendingEquation : public zek::Enumeration
{
public:
    enum : int { add = 0, subtract, reverseSubtract, min, max };
    explicit BlendingEquation (juce::int64 initialValue = add);

    /** The OpenGL blend equation of value; GL_FUNC_ADD for a value that is no element. */
    static juce::uint32 toOpenGL (juce::int64 value) noexcept;
    /** toOpenGL of the value held. */
    juce::uint32 getOpenGLValue() const noexcept     { return toOpenGL (getValue()); }
};

/** The meta-class "BlendingEquation"; its elements carry their names only (no captions). */
class BlendingEquationClass : public zek::EnumerationClassOf<BlendingEquation, BlendingEquationClass>
{
public:
    BlendingEquationClass();
};

} // namespace graphics
