/*
 * Names the primitive modes for the object model and translates them into OpenGL constants. The
 * two numberings are separate: the enumeration counts up from 0 in its own order, and toOpenGL is
 * the one place that maps it to OpenGL. A new mode therefore needs an enumerator, a case there and
 * an addElement call.
 */
#include "Graphics/Type/PrimitiveType.h"

namespace graphics
{

PrimitiveType::PrimitiveType (juce::int64 initialValue)
    : Enumeration (PrimitiveTypeClass::getInstance(), initialValue)
{
}

juce::uint32 PrimitiveType::toOpenGL (juce::int64 value) noexcept
{
    // A cast would not do, as the numberings part after lineStrip: triangles is 6 here but 0x4 in
    // OpenGL, and linesAdjacency is 4 here but 0xA there.
    switch (value)
    {
        case points: return 0x0; // GL_POINTS
        case lines: return 0x1; // GL_LINES
        case lineLoop: return 0x2; // GL_LINE_LOOP
        case lineStrip: return 0x3; // GL_LINE_STRIP
        case linesAdjacency: return 0xA; // GL_LINES_ADJACENCY
        case lineStripAdjacency: return 0xB; // GL_LINE_STRIP_ADJACENCY
        case triangles: return 0x4; // GL_TRIANGLES
        case triangleStrip: return 0x5; // GL_TRIANGLE_STRIP
        case triangleFan: return 0x6; // GL_TRIANGLE_FAN
        case trianglesAdjacency: return 0xC; // GL_TRIANGLES_ADJACENCY
        case triangleStripAdjacency: return 0xD; // GL_TRIANGLE_STRIP_ADJACENCY
        default: return 0x0;
    }
}

//==============================================================================
PrimitiveTypeClass::PrimitiveTypeClass()
{
    // One slot for each of the eleven elements below.
    reserveElements (11);
    addElement ("points", {}, PrimitiveType::points);
    addElement ("lines", {}, PrimitiveType::lines);
    addElement ("lineLoop", {}, PrimitiveType::lineLoop);
    addElement ("lineStrip", {}, PrimitiveType::lineStrip);
    addElement ("linesAdjacency", {}, PrimitiveType::linesAdjacency);
    addElement ("lineStripAdjacency", {}, PrimitiveType::lineStripAdjacency);
    addElement ("triangles", {}, PrimitiveType::triangles);
    addElement ("triangleStrip", {}, PrimitiveType::triangleStrip);
    addElement ("triangleFan", {}, PrimitiveType::triangleFan);
    addElement ("trianglesAdjacency", {}, PrimitiveType::trianglesAdjacency);
    addElement ("triangleStripAdjacency", {}, PrimitiveType::triangleStripAdjacency);
}

} // namespace graphics
