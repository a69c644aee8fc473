/*
 * Translates buffer types into two sets of OpenGL numbers: the target a buffer is bound to, and
 * the name used to ask which buffer is bound there. Both switches must cover the same types, so a
 * new type needs a case in each and an element below.
 */
#include "Graphics/Type/BufferType.h"

namespace graphics
{

BufferType::BufferType (juce::int64 initialValue)
    : Enumeration (BufferTypeClass::getInstance(), initialValue)
{
}

juce::uint32 BufferType::toOpenGL (juce::int64 value) noexcept
{
    switch (value)
    {
        case array: return 0x8892; // GL_ARRAY_BUFFER
        case index: return 0x8893; // GL_ELEMENT_ARRAY_BUFFER
        // Download means from OpenGL into the buffer, which OpenGL calls packing; upload is the
        // unpacking direction.
        case pixelDownload: return 0x88EB; // GL_PIXEL_PACK_BUFFER
        case pixelUpload: return 0x88EC; // GL_PIXEL_UNPACK_BUFFER
        case transformFeedback: return 0x8C8E; // GL_TRANSFORM_FEEDBACK_BUFFER
        case uniform: return 0x8A11; // GL_UNIFORM_BUFFER
        case samplerBuffer: return 0x8C2A; // GL_TEXTURE_BUFFER
        // 0 is no buffer target, so an unknown type does not pass for a real one.
        default: return 0;
    }
}

juce::uint32 BufferType::toOpenGLBindingQuery (juce::int64 value) noexcept
{
    switch (value)
    {
        case array: return 0x8894; // GL_ARRAY_BUFFER_BINDING
        case index: return 0x8895; // GL_ELEMENT_ARRAY_BUFFER_BINDING
        case pixelDownload: return 0x88ED; // GL_PIXEL_PACK_BUFFER_BINDING
        case pixelUpload: return 0x88EF; // GL_PIXEL_UNPACK_BUFFER_BINDING
        case transformFeedback: return 0x8C8F; // GL_TRANSFORM_FEEDBACK_BUFFER_BINDING
        case uniform: return 0x8A28; // GL_UNIFORM_BUFFER_BINDING
        // OpenGL uses one number, 0x8C2A, both as this target and as its binding query, so the two
        // functions agree here.
        case samplerBuffer: return 0x8C2A; // GL_TEXTURE_BUFFER
        default: return 0;
    }
}

//==============================================================================
BufferTypeClass::BufferTypeClass()
{
    reserveElements (7);
    addElement ("array", {}, BufferType::array);
    addElement ("index", {}, BufferType::index);
    addElement ("pixelDownload", {}, BufferType::pixelDownload);
    addElement ("pixelUpload", {}, BufferType::pixelUpload);
    addElement ("transformFeedback", {}, BufferType::transformFeedback);
    addElement ("uniform", {}, BufferType::uniform);
    addElement ("samplerBuffer", {}, BufferType::samplerBuffer);
}

} // namespace graphics
