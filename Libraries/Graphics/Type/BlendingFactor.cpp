/*
 * Translates stored blend factors into OpenGL's numbers and declares the element names under which
 * they are known. The stored values run from 0 to 18 without gaps, while OpenGL's are scattered
 * over several ranges, so each one is mapped by its own case. The enumerators link the two halves:
 * a new factor needs an enumerator at the end, a case in toOpenGL() and an element in the class
 * constructor.
 */
#include "Graphics/Type/BlendingFactor.h"

namespace graphics
{

BlendingFactor::BlendingFactor (juce::int64 initialValue)
    : Enumeration (BlendingFactorClass::getInstance(), initialValue)
{
}

juce::uint32 BlendingFactor::toOpenGL (juce::int64 value) noexcept
{
    switch (value)
    {
        case zero: return 0x0; // GL_ZERO
        case one: return 0x1; // GL_ONE
        case sourceColor: return 0x300; // GL_SRC_COLOR
        case oneMinusSourceColor: return 0x301; // GL_ONE_MINUS_SRC_COLOR
        // The stored order departs from OpenGL's here: destinationColor is 4 and gives 0x306,
        // while sourceAlpha is 6 and gives the lower 0x302.
        case destinationColor: return 0x306; // GL_DST_COLOR
        case oneMinusDestinationColor: return 0x307; // GL_ONE_MINUS_DST_COLOR
        case sourceAlpha: return 0x302; // GL_SRC_ALPHA
        case oneMinusSourceAlpha: return 0x303; // GL_ONE_MINUS_SRC_ALPHA
        case destinationAlpha: return 0x304; // GL_DST_ALPHA
        case oneMinusDestinationAlpha: return 0x305; // GL_ONE_MINUS_DST_ALPHA
        // The four constant factors take their colour from OpenGL's blend colour state, not from
        // either pixel.
        case constantColor: return 0x8001; // GL_CONSTANT_COLOR
        case oneMinusConstantColor: return 0x8002; // GL_ONE_MINUS_CONSTANT_COLOR
        case constantAlpha: return 0x8003; // GL_CONSTANT_ALPHA
        case oneMinusConstantAlpha: return 0x8004; // GL_ONE_MINUS_CONSTANT_ALPHA
        case sourceAlphaSaturate: return 0x308; // GL_SRC_ALPHA_SATURATE
        // The source1 factors read the fragment shader's second colour output. Their numbers are
        // not in one run: source1Alpha is 0x8589, apart from the other three at 0x88F9 to 0x88FB.
        case source1Color: return 0x88F9; // GL_SRC1_COLOR
        case oneMinusSource1Color: return 0x88FA; // GL_ONE_MINUS_SRC1_COLOR
        case source1Alpha: return 0x8589; // GL_SRC1_ALPHA
        case oneMinusSource1Alpha: return 0x88FB; // GL_ONE_MINUS_SRC1_ALPHA
        // An unknown value, such as 19, gives the same result as zero, so that term adds nothing
        // to the blend.
        default: return 0x0;
    }
}

//==============================================================================
BlendingFactorClass::BlendingFactorClass()
{
    // Matches the 19 elements added below; keep it in step when adding one.
    reserveElements (19);
    addElement ("zero", {}, BlendingFactor::zero);
    addElement ("one", {}, BlendingFactor::one);
    addElement ("sourceColor", {}, BlendingFactor::sourceColor);
    addElement ("oneMinusSourceColor", {}, BlendingFactor::oneMinusSourceColor);
    addElement ("destinationColor", {}, BlendingFactor::destinationColor);
    addElement ("oneMinusDestinationColor", {}, BlendingFactor::oneMinusDestinationColor);
    addElement ("sourceAlpha", {}, BlendingFactor::sourceAlpha);
    addElement ("oneMinusSourceAlpha", {}, BlendingFactor::oneMinusSourceAlpha);
    addElement ("destinationAlpha", {}, BlendingFactor::destinationAlpha);
    addElement ("oneMinusDestinationAlpha", {}, BlendingFactor::oneMinusDestinationAlpha);
    addElement ("constantColor", {}, BlendingFactor::constantColor);
    addElement ("oneMinusConstantColor", {}, BlendingFactor::oneMinusConstantColor);
    addElement ("constantAlpha", {}, BlendingFactor::constantAlpha);
    addElement ("oneMinusConstantAlpha", {}, BlendingFactor::oneMinusConstantAlpha);
    addElement ("sourceAlphaSaturate", {}, BlendingFactor::sourceAlphaSaturate);
    addElement ("source1Color", {}, BlendingFactor::source1Color);
    addElement ("oneMinusSource1Color", {}, BlendingFactor::oneMinusSource1Color);
    addElement ("source1Alpha", {}, BlendingFactor::source1Alpha);
    addElement ("oneMinusSource1Alpha", {}, BlendingFactor::oneMinusSource1Alpha);
}

} // namespace graphics
