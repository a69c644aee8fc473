#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace graphics
{

//==============================================================================
/** The primitive mode of a draw call.
    A new value holds points. The values are stored in documents: never renumbered. */
class PrimitiveType : public zek::Enumeration
{
public:
    enum : int { points = 0, lines, lineLoop, lineStrip, linesAdjacency, lineStripAdjacency, triangles, triangleStrip, triangleFan, trianglesAdjacency, triangleStripAdjacency };
    explicit PrimitiveType (juce::int64 initialValue = points);

    /** The OpenGL primitive mode of value; GL_POINTS for a value that is no element. */
    static juce::uint32 toOpenGL (juce::int64 value) noexcept;
    /** toOpenGL of the value held. */
    juce::uint32 getOpenGLValue() const noexcept     { return toOpenGL (getValue()); }
};

/** The meta-class "PrimitiveType"; its elements carry their names only (no captions). */
class PrimitiveTypeClass : public zek::EnumerationClassOf<PrimitiveType, PrimitiveTypeClass>
{
public:
    PrimitiveTypeClass();
};

} // namespace graphics
