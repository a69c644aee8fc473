/*
 * Keeps three gamma exponents equal while a switch is on. The constructor starts from equal
 * channels with the switch set, and variableChanged hands later changes to the tied-channel
 * routine shared with ColorShift.
 */
#include "Zek/Standard/GammaCorrection.h"

#include "Zek/Standard/TiedChannels.h"

namespace zek
{

GammaCorrection::GammaCorrection()
    : red (defaultGamma), green (defaultGamma), blue (defaultGamma), uniform (true)
{
    for (auto* variable : std::initializer_list<Object*> { &red, &green, &blue, &uniform })
        variable->setParent (this);
}

// Switching uniform on with 1.8, 2.2 and 2.6 gives 6.6 / 3, so all three become 2.2.
void GammaCorrection::variableChanged (Object& variable, Object&)
{
    // Switching uniform off stops here too, and the channels keep their last common value.
    if (! uniform.getValue())
        return;

    // Going uniform takes the mean of the channels; afterwards each channel carries the others along
    // (a negative value becomes 0 in each PositiveReal).
    spreadTiedChannelChange (*this, variable, uniform, std::array<PositiveReal*, 3> { &red, &green, &blue },
                             [] (auto& channels) { return (channels[0]->getValue() + channels[1]->getValue() + channels[2]->getValue()) / 3.0; },
                             [] (double v) { return v; });
}

// These default texts repeat what the constructor sets and do not follow defaultGamma, so change
// both together.
GammaCorrectionClass::GammaCorrectionClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (GammaCorrection, red, "PositiveReal", false, { { "default", "2.2" } }),
                      ZEK_VARIABLE (GammaCorrection, green, "PositiveReal", false, { { "default", "2.2" } }),
                      ZEK_VARIABLE (GammaCorrection, blue, "PositiveReal", false, { { "default", "2.2" } }),
                      ZEK_VARIABLE (GammaCorrection, uniform, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace zek
