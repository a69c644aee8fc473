/*
 * Defines the ways to wrap an input, with names whose stored integers match the enum constants.
 */
#include "PalvoSDK/Tool/Function/FunctionWrapMode.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    const char* const functionWrapModeNames[] = { "clamp", "repeat", "mirroredRepeat" };
    static_assert (std::size (functionWrapModeNames) == FunctionWrapMode::numModes);
}

FunctionWrapMode::FunctionWrapMode (juce::int64 initialValue)
    : Enumeration (FunctionWrapModeClass::getInstance(), initialValue)
{
}

PALVO_DEFINE_STATIC_CLASS (FunctionWrapMode)

FunctionWrapModeClass::FunctionWrapModeClass()
{
    reserveElements ((int) std::size (functionWrapModeNames));

    // The array index becomes the stored value, so the names must keep the enum's order; the
    // static_assert checks only their number.
    for (size_t i = 0; i < std::size (functionWrapModeNames); ++i)
        addElement (functionWrapModeNames[i], {}, (juce::int32) i);
}

} // namespace palvo
