#pragma once

#include "PalvoSDK/Graphics/Geometry/SdfJoinerOptions.h"
#include "Zek/Atomic/Real.h"

namespace palvo
{

//==============================================================================
/**
    How a group of shape generators joins the shapes it merges: the switchable joiner profile of
    SdfJoinerOptions (disabled, fillet, exponent 2, count 2) and the joining radius in pixels
    (`radius`, 5 by default, never below 1). A merge takes the radius only while the joiner is
    enabled (SdfMergeOptions::set). Rendering thread, like the group that owns it.
*/
class ShapeJoinerOptions : public SdfJoinerOptions
{
public:
    /** Disabled, fillet, exponent 2, count 2, radius 5. */
    ShapeJoinerOptions();
    ~ShapeJoinerOptions() override;

    /** The joining radius in pixels ("PositivePixels", minimum 1). */
    zek::PositivePixels radius;

    /** The radius a merge uses: `radius`, raised to 1 when below (or not a number). */
    double getJoinerRadius() const noexcept;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ShapeJoinerOptions": concrete, base "SdfJoinerOptions", `radius` (default 5.0,
    minimum 1.0). */
class ShapeJoinerOptionsClass : public zek::CppClassOf<ShapeJoinerOptions, ShapeJoinerOptionsClass>
{ public: ShapeJoinerOptionsClass(); };

} // namespace palvo
