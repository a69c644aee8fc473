/*
 * Turns an element's list of masks into the single mask its shader gets, reusing the masks held as
 * members. The reference returned is to one of those members, so the next call to compose changes
 * what it stands for.
 */
#include "PalvoSDK/Layer/Geometry/EffectiveGeometryMask.h"

#include "PalvoSDK/Tool/Link.h"

namespace palvo
{

EffectiveGeometryMask::EffectiveGeometryMask() = default;
EffectiveGeometryMask::~EffectiveGeometryMask() = default;

GeometryMask& EffectiveGeometryMask::compose (const zek::OwnedVector<GeometryMask>& list, Geometry& geometry, double opacity,
                                             GeometryMask* extraMask)
{
    selected.clear();

    for (int i = 0; i < list.getNumElements(); ++i)
        if (auto* mask = list.getTypedElement (i); mask != nullptr && isActiveElement (*mask) && mask->checkGeometryRequirement (geometry))
            selected.push_back (mask);

    // A composite without masks yields 0; with the full mask at opacity 1 as its member, the level
    // alone decides the result.
    if (selected.empty())
    {
        setIfDifferent (fullMask.opacity, 1.0);
        selected.push_back (&fullMask);
    }

    // The comparison covers order as well as membership, so reordering the list also updates the
    // composite.
    if (compositeMask.masks.getObjects() != selected)
        compositeMask.masks.set (selected, true);

    setIfDifferent (compositeMask.opacity, juce::jlimit (0.0, 1.0, opacity));

    if (extraMask == nullptr)
        return compositeMask;

    pointIfDifferent (multiplyMask.first, static_cast<GeometryMask*> (&compositeMask));
    pointIfDifferent (multiplyMask.second, extraMask);
    return multiplyMask;
}

} // namespace palvo
