/*
 * Registers the four fitting names with explicit values taken from the enum, so the order of these
 * calls does not decide the numbers that are stored.
 */
#include "Flox/Utilities/SkinFittingType.h"

namespace flox
{

SkinFittingType::SkinFittingType (juce::int64 initialValue)
    : Enumeration (SkinFittingTypeClass::getInstance(), initialValue)
{
}

SkinFittingTypeClass::SkinFittingTypeClass()
{
    reserveElements (4);
    addElement ("Tiled", {}, SkinFittingType::Tiled);
    addElement ("Sliced", {}, SkinFittingType::Sliced);
    addElement ("Centered", {}, SkinFittingType::Centered);
    addElement ("Stretched", {}, SkinFittingType::Stretched);
}

} // namespace flox
