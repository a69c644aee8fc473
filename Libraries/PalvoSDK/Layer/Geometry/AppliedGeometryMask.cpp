/*
 * Switches between two masks it owns, the full one unless the list holds an active mask.
 */
#include "PalvoSDK/Layer/Geometry/AppliedGeometryMask.h"

namespace palvo
{

namespace
{
    bool hasActiveMask (const zek::OwnedVector<GeometryMask>& masks)
    {
        // Null entries and masks in another state than active do not count.
        for (int i = 0; i < masks.getNumElements(); ++i)
            if (auto* mask = masks.getTypedElement (i); mask != nullptr && mask->activation.getValue() == zek::ActivationState::active)
                return true;

        return false;
    }
}

AppliedGeometryMask::AppliedGeometryMask() = default;
AppliedGeometryMask::~AppliedGeometryMask() = default;

GeometryMask& AppliedGeometryMask::update (const zek::OwnedVector<GeometryMask>& list, double level)
{
    applied = &fullMask;

    if (hasActiveMask (list))
    {
        compositeMask.selectActiveMasks (list);
        applied = &compositeMask;
    }

    // Only the chosen mask gets the level; the other keeps its earlier opacity.
    setIfDifferent (applied->opacity, level);
    return *applied;
}

} // namespace palvo
