/*
 * Maps the winding to OpenGL's front-face constants and registers its two element names.
 */
#include "Graphics/Type/WindingOrder.h"

namespace graphics
{

WindingOrder::WindingOrder (juce::int64 initialValue)
    : Enumeration (WindingOrderClass::getInstance(), initialValue)
{
}

juce::uint32 WindingOrder::toOpenGL (juce::int64 value) noexcept
{
    switch (value)
    {
        case clockwise: return 0x900; // GL_CW
        // GL_CCW is also OpenGL's initial front face, so an unknown value behaves like an
        // untouched context.
        default: return 0x901;
    }
}

//==============================================================================
WindingOrderClass::WindingOrderClass()
{
    reserveElements (2);
    addElement ("counterClockwise", {}, WindingOrder::counterClockwise);
    addElement ("clockwise", {}, WindingOrder::clockwise);
}

} // namespace graphics
