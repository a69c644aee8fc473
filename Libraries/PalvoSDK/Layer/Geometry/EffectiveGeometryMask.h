#pragma once

#include "PalvoSDK/Layer/Geometry/CompositeGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/FullGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/MultiplyGeometryMask.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

class Geometry;

//==============================================================================
/**
    The one mask that an element applying a list of masks at a level hands to its shader: the
    composite of the list's masks that are active and suit the geometry at hand, with the level as
    its opacity; when none remains, a full mask at opacity 1 is the composite's only member (the
    element acts everywhere, at its level). With an extra mask, the product of the composite and
    that mask. The three masks belong to this object, which its element keeps as a member; each
    compose re-targets them and allocates nothing once the member list has its size. Rendering
    thread.
*/
class EffectiveGeometryMask
{
public:
    EffectiveGeometryMask();
    ~EffectiveGeometryMask();

    /** Selects into the composite, in order, the masks of list whose activation is active and that
        geometry satisfies (each asked, so that a failing one keeps its message), or the full mask
        when none is; gives the composite opacity clamped to 0..1; and answers the composite, or,
        with extraMask, the multiplying mask over the composite and extraMask. Values are set only
        when they differ, so that a draw that changes nothing notifies nothing. */
    GeometryMask& compose (const zek::OwnedVector<GeometryMask>& list, Geometry& geometry, double opacity,
                           GeometryMask* extraMask = nullptr);

    /** The mask the last compose answered; the composite (of nothing) before any. */
    GeometryMask& getEffectiveMask() noexcept                   { return *effective; }

    FullGeometryMask& getFullMask() noexcept                    { return fullMask; }
    MultiplyGeometryMask& getMultiplyMask() noexcept            { return multiplyMask; }
    CompositeGeometryMask& getCompositeMask() noexcept          { return compositeMask; }

private:
    FullGeometryMask fullMask;
    MultiplyGeometryMask multiplyMask;
    CompositeGeometryMask compositeMask;
    GeometryMask* effective = &compositeMask;
    std::vector<zek::Object*> selected;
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
