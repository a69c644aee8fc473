#pragma once

#include "PalvoSDK/Layer/Geometry/AppliedGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/CompositeGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/FullGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/MultiplyGeometryMask.h"
#include "Zek/Container/ObjectOwnedVector.h"

#include <vector>

namespace palvo
{

class Geometry;

//==============================================================================
/**
    The one mask that an element applying a list of masks at a level hands to its shader: the
    composite of the list's masks that are active and suit the geometry at hand, with the level as
    its opacity; when none remains, a full mask at opacity 1 is the composite's only member. With an
    extra mask, the product of the composite and that mask. The three masks belong to this object,
    which its element keeps as a member. Rendering thread.
*/
class EffectiveGeometryMask
{
public:
    EffectiveGeometryMask();
    ~EffectiveGeometryMask();

    /** Selects into the composite, in order, the masks of list whose activation is active and that
        geometry satisfies, or the full mask when none is; gives the composite opacity clamped to
        0..1; answers the composite, or, with extraMask, the multiplying mask over the composite and
        extraMask. Values are set only when they differ. */
    GeometryMask& compose (const zek::OwnedVector<GeometryMask>& list, Geometry& geometry, double opacity,
                           GeometryMask* extraMask = nullptr);

    FullGeometryMask& getFullMask() noexcept                    { return fullMask; }
    MultiplyGeometryMask& getMultiplyMask() noexcept            { return multiplyMask; }
    CompositeGeometryMask& getCompositeMask() noexcept          { return compositeMask; }

private:
    FullGeometryMask fullMask;
    MultiplyGeometryMask multiplyMask;
    CompositeGeometryMask compositeMask;
    std::vector<zek::Object*> selected;
};

} // namespace palvo
