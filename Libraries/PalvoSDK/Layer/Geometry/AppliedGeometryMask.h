#pragma once

#include "PalvoSDK/Layer/Geometry/CompositeGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/FullGeometryMask.h"
#include "Zek/Atomic/Real.h"

namespace palvo
{

//==============================================================================
/**
    The one mask that an element applying a list of masks at a level hands to its shader: the
    composite of the list's active masks, or, when none is active, a full mask, which then stands for
    them (the element acts everywhere); either with the level as its opacity. Both masks belong to
    this object, which its element keeps as a member. Rendering thread.
*/
class AppliedGeometryMask
{
public:
    AppliedGeometryMask();
    ~AppliedGeometryMask();

    /** Selects the active masks of list into the composite (or takes the full mask without any),
        gives the chosen mask level as its opacity and answers it. Values are set only when they
        differ, so that a draw that changes nothing notifies nothing. */
    GeometryMask& update (const zek::OwnedVector<GeometryMask>& list, double level);

    /** The mask the last update chose; the full mask before any. */
    GeometryMask& getAppliedMask() noexcept     { return *applied; }

    CompositeGeometryMask& getCompositeMask() noexcept      { return compositeMask; }
    FullGeometryMask& getFullMask() noexcept                { return fullMask; }

private:
    CompositeGeometryMask compositeMask;
    FullGeometryMask fullMask;
    GeometryMask* applied = &fullMask;
};

/** Sets value to newValue only when it differs. */
inline void setIfDifferent (zek::Real& value, double newValue)
{
    if (value.getValue() != newValue)
        value.setValue (newValue);
}

/** Points pointer (without taking ownership) at target only when it points elsewhere. */
template <class Pointer, class Target>
void pointIfDifferent (Pointer& pointer, Target* target)
{
    if (pointer.get() != target)
        pointer.set (target, false);
}

} // namespace palvo
