#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace flox
{

//==============================================================================
/** How a fitted skin bitmap fills an area. The values are stored: never renumbered. */
class SkinFittingType : public zek::Enumeration
{
public:
    enum : int { Tiled = 0, Sliced = 1, Centered = 2, Stretched = 3 };
    explicit SkinFittingType (juce::int64 initialValue = Tiled);
};

/** The meta-class "SkinFittingType": "Tiled" (0), "Sliced" (1), "Centered" (2), "Stretched" (3). */
class SkinFittingTypeClass : public zek::EnumerationClassOf<SkinFittingType, SkinFittingTypeClass>
{
public:
    SkinFittingTypeClass();
};

} // namespace flox
