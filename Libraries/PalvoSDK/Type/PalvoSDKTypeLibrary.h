#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/**
    The library "Type": the 51 media value types of the SDK (enumerations, sizes, canvas values and
    positions, intervals, power-of-two resolutions and precisions, quadrilaterals, image resolutions,
    positions and directions in space, Euler angles, ellipses, spheres, fonts, rendering parameters,
    values with a speed, custom enumerations) with the templates "Size2d", "Size3d", "Interval" and
    "ObjectAndSpeed", each registered right after the plain class of its name. It is the first sub-library of "PalvoSDK", added after the graphics library whose
    classes ("Vector3d", "OwnedColor2dBuffer") its declarations name. Its destructor removes the rows
    in exactly the reverse order; each meta-class clears its static pointer as it goes.
*/
class PalvoSDKTypeLibrary : public zek::Library
{
public:
    PalvoSDKTypeLibrary();
    ~PalvoSDKTypeLibrary() override;

    juce::String getLibraryName() const override    { return "Type"; }
};

} // namespace palvo
