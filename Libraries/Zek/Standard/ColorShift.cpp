/*
 * Ties three signed channel values together while a switch is on. The object is made parent of its
 * four variables, and variableChanged passes a change in one of them to the tied-channel routine
 * shared with GammaCorrection.
 */
#include "Zek/Standard/ColorShift.h"

#include "Zek/Standard/TiedChannels.h"

namespace zek
{

namespace
{
    double clampSigned (double x) noexcept
    {
        return juce::jlimit (-1.0, 1.0, x);
    }
}

ColorShift::ColorShift()
{
    for (auto* variable : std::initializer_list<Object*> { &cyanRed, &magentaGreen, &yellowBlue, &linked })
        variable->setParent (this);
}

Object* ColorShift::getComponent (int index)
{
    switch (index)
    {
        case 1:  return &magentaGreen;
        case 2:  return &yellowBlue;
        // Index 0 and out-of-range indices both land here, so the result is never null.
        default: return &cyanRed;
    }
}

// The greatest is taken by sign, not by size: linking -0.9, -0.2 and -0.5 aligns all three on
// -0.2.
void ColorShift::variableChanged (Object& variable, Object&)
{
    // Switching the link off also ends here, leaving the channels as they are.
    if (! linked.getValue())
        return;

    // Linking takes the greatest channel; afterwards each channel carries the others along.
    spreadTiedChannelChange (*this, variable, linked, std::array<SignedPercentage*, 3> { &cyanRed, &magentaGreen, &yellowBlue },
                             [] (auto& channels) { return clampSigned (juce::jmax (channels[0]->getValue(), channels[1]->getValue(), channels[2]->getValue())); },
                             clampSigned);
}

ColorShiftClass::ColorShiftClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (ColorShift, cyanRed, "SignedPercentage", false),
                      ZEK_VARIABLE (ColorShift, magentaGreen, "SignedPercentage", false),
                      ZEK_VARIABLE (ColorShift, yellowBlue, "SignedPercentage", false),
                      ZEK_VARIABLE (ColorShift, linked, "Boolean", false) } })
{
}

} // namespace zek
