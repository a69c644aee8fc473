#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

//==============================================================================
/**
    The quarter turn a 2D placement adds to its rotation: `normal` (0, a new value), `rotated90Cw`
    (+pi/2), `rotated180` (pi), `rotated90Ccw` (-pi/2). Elements are stored by name in States: never
    rename them.
*/
class Placement2dOrientation : public zek::Enumeration
{
public:
    enum : int
    {
        normal = 0, rotated90Cw, rotated180, rotated90Ccw,
        numOrientations
    };

    explicit Placement2dOrientation (juce::int64 initialValue = normal);

    /** The angle in radians that the orientation adds, in single precision; 0 for any other value. */
    static float getOrientationAngle (juce::int64 orientation) noexcept;
    /** The angle of this value. */
    float getAngle() const noexcept                 { return getOrientationAngle (getValue()); }

    /** The registered meta-class, null outside the Texture library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Placement2dOrientation": friendlyName "2D Placement Orientation"; its four elements
    in value order, labelled "Normal", "+90 deg", "+180 deg", "-90 deg". */
class Placement2dOrientationClass : public zek::EnumerationClassOf<Placement2dOrientation, Placement2dOrientationClass>
{ public: Placement2dOrientationClass(); };

} // namespace palvo
