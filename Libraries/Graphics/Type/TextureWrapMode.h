#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace graphics
{

//==============================================================================
/** How a sampler wraps texture coordinates outside 0 to 1.
    A new value holds repeat. The values are stored in documents: never renumbered. */
class TextureWrapMode : public zek::Enumeration
{
public:
    enum : int { repeat = 0, mirroredRepeat, clampToBorder, clampToEdge };
    explicit TextureWrapMode (juce::int64 initialValue = repeat);

    /** The OpenGL wrap mode of value: GL_REPEAT for any value that is no other element. */
    static juce::uint32 toOpenGL (juce::int64 value) noexcept;
    /** toOpenGL of the value held. */
    juce::uint32 getOpenGLValue() const noexcept     { return toOpenGL (getValue()); }
};

/** The meta-class "TextureWrapMode"; its elements carry their names only (no captions). */
class TextureWrapModeClass : public zek::EnumerationClassOf<TextureWrapMode, TextureWrapModeClass>
{
public:
    TextureWrapModeClass();
};

} // namespace graphics
