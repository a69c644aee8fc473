#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace graphics
{

//==============================================================================
/** A face of a cube map, in the OpenGL order of the faces (uploads of a whole cube map walk the values 0 to 5).
    A new value holds positiveX. The values are stored in documents: never renumbered. */
class CubeFace : public zek::Enumeration
{
public:
    enum : int { positiveX = 0, negativeX, positiveY, negativeY, positiveZ, negativeZ };
    explicit CubeFace (juce::int64 initialValue = positiveX);

    /** The OpenGL face target: GL_TEXTURE_CUBE_MAP_POSITIVE_X (0x8515) plus the value. */
    static juce::uint32 toOpenGL (juce::int64 value) noexcept   { return 0x8515u + (juce::uint32) value; }
    juce::uint32 getOpenGLValue() const noexcept                { return toOpenGL (getValue()); }
};

/** The meta-class "CubeFace"; its elements carry "us-en" captions. */
class CubeFaceClass : public zek::EnumerationClassOf<CubeFace, CubeFaceClass>
{
public:
    CubeFaceClass();
};

} // namespace graphics
