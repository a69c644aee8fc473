#include "PalvoSDK/Layer/Geometry/VertexGeometryModifier.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

VertexGeometryModifier::VertexGeometryModifier()
{
    maskedModifier.mask.set (&appliedMask.getFullMask(), false);
}

VertexGeometryModifier::~VertexGeometryModifier() = default;

GeometryMask& VertexGeometryModifier::getAppliedMask() noexcept
{
    auto* applied = maskedModifier.mask.get();
    return applied != nullptr ? *applied : appliedMask.getFullMask();
}

Geometry* VertexGeometryModifier::modifyGeometry (Geometry& input)
{
    auto* vertexModifier = getVertexModifier (input);

    if (vertexModifier == nullptr)
        return &input;

    pointIfDifferent (maskedModifier.mask, &appliedMask.update (masks, intensity.getValue()));
    setIfDifferent (maskedModifier.normalsSmoothing, 0.5);
    pointIfDifferent (maskedModifier.modifier, vertexModifier);
    pointIfDifferent (modifiedGeometry.geometry, &input);
    pointIfDifferent (modifiedGeometry.modifier, static_cast<VertexModifier*> (&maskedModifier));
    return &modifiedGeometry;
}

PALVO_DEFINE_STATIC_CLASS (VertexGeometryModifier)

VertexGeometryModifierClass::VertexGeometryModifierClass() : CppClassOf ({ "GeometryModifier", true }) {}

} // namespace palvo
