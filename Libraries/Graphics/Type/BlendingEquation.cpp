/*
 * Translates stored blend equations into OpenGL's numbers and declares their element names. The
 * switch is needed because the two orders differ: reverseSubtract is 2 and maps to 0x800B, while
 * min is 3 and maps to the lower 0x8007.
 */
#include "Graphics/Type/BlendingEquation.h"

namespace graphics
{

BlendingEquation::BlendingEquation (juce::int64 initialValue)
    : Enumeration (BlendingEquationClass::getInstance(), initialValue)
{
}

juce::uint32 BlendingEquation::toOpenGL (juce::int64 value) noexcept
{
    switch (value)
    {
        case add: return 0x8006; // GL_FUNC_ADD
        case subtract: return 0x800A; // GL_FUNC_SUBTRACT
        case reverseSubtract: return 0x800B; // GL_FUNC_REVERSE_SUBTRACT
        case min: return 0x8007; // GL_MIN
        case max: return 0x8008; // GL_MAX
        // A value outside 0 to 4, such as 9, blends as add.
        default: return 0x8006;
    }
}

//==============================================================================
BlendingEquationClass::BlendingEquationClass()
{
    reserveElements (5);
    addElement ("add", {}, BlendingEquation::add);
    addElement ("subtract", {}, BlendingEquation::subtract);
    addElement ("reverseSubtract", {}, BlendingEquation::reverseSubtract);
    addElement ("min", {}, BlendingEquation::min);
    addElement ("max", {}, BlendingEquation::max);
}

} // namespace graphics
