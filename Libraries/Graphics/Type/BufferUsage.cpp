/*
 * Ties the nine usage values to their OpenGL constants and to the names under which the meta-class
 * registers them. The constructor hands the value to the Enumeration base with the shared class
 * instance; toOpenGL works on a plain number, so it needs no object.
 */
#include "Graphics/Type/BufferUsage.h"

namespace graphics
{

BufferUsage::BufferUsage (juce::int64 initialValue)
    : Enumeration (BufferUsageClass::getInstance(), initialValue)
{
}

juce::uint32 BufferUsage::toOpenGL (juce::int64 value) noexcept
{
    // The codes have gaps: streamCopy (2) is 0x88E2 but staticDraw (3) is 0x88E4, so a base plus
    // the value would go wrong from 3 on.
    switch (value)
    {
        case streamDraw: return 0x88E0; // GL_STREAM_DRAW
        case streamRead: return 0x88E1; // GL_STREAM_READ
        case streamCopy: return 0x88E2; // GL_STREAM_COPY
        case staticDraw: return 0x88E4; // GL_STATIC_DRAW
        case staticRead: return 0x88E5; // GL_STATIC_READ
        case staticCopy: return 0x88E6; // GL_STATIC_COPY
        case dynamicDraw: return 0x88E8; // GL_DYNAMIC_DRAW
        case dynamicRead: return 0x88E9; // GL_DYNAMIC_READ
        case dynamicCopy: return 0x88EA; // GL_DYNAMIC_COPY
        default: return 0;
    }
}

//==============================================================================
BufferUsageClass::BufferUsageClass()
{
    // Matches the nine addElement calls below.
    reserveElements (9);
    addElement ("streamDraw", {}, BufferUsage::streamDraw);
    addElement ("streamRead", {}, BufferUsage::streamRead);
    addElement ("streamCopy", {}, BufferUsage::streamCopy);
    addElement ("staticDraw", {}, BufferUsage::staticDraw);
    addElement ("staticRead", {}, BufferUsage::staticRead);
    addElement ("staticCopy", {}, BufferUsage::staticCopy);
    addElement ("dynamicDraw", {}, BufferUsage::dynamicDraw);
    addElement ("dynamicRead", {}, BufferUsage::dynamicRead);
    addElement ("dynamicCopy", {}, BufferUsage::dynamicCopy);
}

} // namespace graphics
