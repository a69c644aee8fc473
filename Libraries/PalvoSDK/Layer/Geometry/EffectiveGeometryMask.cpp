#include "PalvoSDK/Layer/Geometry/EffectiveGeometryMask.h"

#include "PalvoSDK/Tool/Link.h"

#include <algorithm>

namespace palvo
{

EffectiveGeometryMask::EffectiveGeometryMask() = default;
EffectiveGeometryMask::~EffectiveGeometryMask() = default;

GeometryMask& EffectiveGeometryMask::compose (const zek::OwnedVector<GeometryMask>& list, Geometry& geometry, double opacity,
                                             GeometryMask* extraMask)
{
    selected.clear();

    for (int i = 0; i < list.getNumElements(); ++i)
        if (auto* mask = list.getTypedElement (i); mask != nullptr && isActiveElement (*mask) && mask->isSatisfiedBy (geometry))
            selected.push_back (mask);

    if (selected.empty())
    {
        setIfDifferent (fullMask.opacity, 1.0);
        selected.push_back (&fullMask);
    }

    compositeMask.masks.set (selected);
    setIfDifferent (compositeMask.opacity, std::clamp (opacity, 0.0, 1.0));
    effective = &compositeMask;

    if (extraMask != nullptr)
    {
        pointIfDifferent (multiplyMask.first, static_cast<GeometryMask*> (&compositeMask));
        pointIfDifferent (multiplyMask.second, extraMask);
        effective = &multiplyMask;
    }

    return *effective;
}

} // namespace palvo
