#include "PalvoSDK/Layer/Geometry/VertexGeometryModifier.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    /** Sets a value only when it differs, so that a draw that changes nothing notifies nothing. */
    void setIfDifferent (zek::Real& value, double newValue)
    {
        if (value.getValue() != newValue)
            value.setValue (newValue);
    }

    template <class Pointer, class Target>
    void pointIfDifferent (Pointer& pointer, Target* target)
    {
        if (pointer.get() != target)
            pointer.set (target, false);
    }

    bool hasActiveMask (const zek::OwnedVector<GeometryMask>& masks)
    {
        for (int i = 0; i < masks.getNumElements(); ++i)
            if (auto* mask = masks.getTypedElement (i); mask != nullptr && mask->activation.getValue() == zek::ActivationState::active)
                return true;

        return false;
    }
}

VertexGeometryModifier::VertexGeometryModifier()
{
    maskedModifier.mask.set (&fullMask, false);
}

VertexGeometryModifier::~VertexGeometryModifier() = default;

GeometryMask& VertexGeometryModifier::getAppliedMask() noexcept
{
    auto* applied = maskedModifier.mask.get();
    return applied != nullptr ? *applied : fullMask;
}

void VertexGeometryModifier::updateAppliedMask()
{
    GeometryMask* applied = &fullMask;

    if (hasActiveMask (masks))
    {
        compositeMask.selectActiveMasks (masks);
        applied = &compositeMask;
    }

    setIfDifferent (applied->opacity, intensity.getValue());
    pointIfDifferent (maskedModifier.mask, applied);
}

Geometry* VertexGeometryModifier::modifyGeometry (Geometry& input)
{
    auto* vertexModifier = getVertexModifier (input);

    if (vertexModifier == nullptr)
        return &input;

    updateAppliedMask();
    setIfDifferent (maskedModifier.normalsSmoothing, 0.5);
    pointIfDifferent (maskedModifier.modifier, vertexModifier);
    pointIfDifferent (modifiedGeometry.geometry, &input);
    pointIfDifferent (modifiedGeometry.modifier, static_cast<VertexModifier*> (&maskedModifier));
    return &modifiedGeometry;
}

PALVO_DEFINE_STATIC_CLASS (VertexGeometryModifier)

VertexGeometryModifierClass::VertexGeometryModifierClass() : CppClassOf ({ "GeometryModifier", true }) {}

} // namespace palvo
