/*
 * Ties the four wrap modes to their names and to OpenGL: the class object registers each name with
 * its number, and toOpenGL turns such a number into the GL constant.
 */
#include "Graphics/Type/TextureWrapMode.h"

namespace graphics
{

TextureWrapMode::TextureWrapMode (juce::int64 initialValue)
    : Enumeration (TextureWrapModeClass::getInstance(), initialValue)
{
}

juce::uint32 TextureWrapMode::toOpenGL (juce::int64 value) noexcept
{
    switch (value)
    {
        case repeat: return 0x2901; // GL_REPEAT
        case mirroredRepeat: return 0x8370; // GL_MIRRORED_REPEAT
        case clampToBorder: return 0x812D; // GL_CLAMP_TO_BORDER
        case clampToEdge: return 0x812F; // GL_CLAMP_TO_EDGE
        // A juce::int64 can hold numbers outside the enum; 7, for example, ends here and still
        // gives a valid mode.
        default: return 0x2901;
    }
}

//==============================================================================
TextureWrapModeClass::TextureWrapModeClass()
{
    reserveElements (4);
    addElement ("repeat", {}, TextureWrapMode::repeat);
    addElement ("mirroredRepeat", {}, TextureWrapMode::mirroredRepeat);
    addElement ("clampToBorder", {}, TextureWrapMode::clampToBorder);
    addElement ("clampToEdge", {}, TextureWrapMode::clampToEdge);
}

} // namespace graphics
