#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace graphics
{

//==============================================================================
/** A source or destination blend factor.
    A new value holds zero. The values are stored in documents: never renumbered. */
class BlendingFactor : public zek::Enumeration
{
public:
    enum : int { zero = 0, one, sourceColor, oneMinusSourceColor, destinationColor, oneMinusDestinationColor, sourceAlpha, oneMinusSourceAlpha, destinationAlpha, oneMinusDestinationAlpha, constantColor, oneMinusConstantColor, constantAlpha, oneMinusConstantAlpha, sourceAlphaSaturate, source1Color, oneMinusSource1Color, source1Alpha, oneMinusSource1Alpha };
    explicit BlendingFactor (juce::int64 initialValue = zero);

    /** The OpenGL blend factor of value; GL_ZERO for a value that is no element. */
    static juce::uint32 toOpenGL (juce::int64 value) noexcept;
    /** toOpenGL of the value held. */
    juce::uint32 getOpenGLValue() const noexcept     { return toOpenGL (getValue()); }
};

/** The meta-class "BlendingFactor"; its elements carry their names only (no captions). */
class BlendingFactorClass : public zek::EnumerationClassOf<BlendingFactor, BlendingFactorClass>
{
public:
    BlendingFactorClass();
};

} // namespace graphics
