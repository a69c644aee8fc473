/*
 * Builds the meta-class of a plain enumeration from a table of names.
 */
#include "PalvoSDK/Layer/Texture/Placement2dPreset.h"

#include "PalvoSDK/StaticClass.h"

#include <iterator>

namespace palvo
{

Placement2dPreset::Placement2dPreset (juce::int64 initialValue) : Enumeration (Placement2dPresetClass::getInstance(), initialValue) {}

PALVO_DEFINE_STATIC_CLASS (Placement2dPreset)

namespace
{
    // A name's index becomes its value, so the rows follow the enum: "topRight" stands at index 5
    // and gets value 5. The assertion below checks the count, not the order.
    const char* const placementPresetNames[] =
    {
        "full", "left", "right", "top", "bottom", "topRight", "topLeft", "bottomRight", "bottomLeft"
    };

    static_assert (std::size (placementPresetNames) == Placement2dPreset::numPresets);
}

Placement2dPresetClass::Placement2dPresetClass()
{
    reserveElements (Placement2dPreset::numPresets);

    for (int value = 0; value < Placement2dPreset::numPresets; ++value)
        addElement (placementPresetNames[value], {}, value);
}

} // namespace palvo
