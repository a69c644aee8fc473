/*
 * Deforms a geometry by chaining two members: the masked modifier wraps the vertex modifier and
 * its mask, and the modified geometry joins that to the input. The result refers to the input,
 * which must therefore outlive its use.
 */
#include "PalvoSDK/Layer/Geometry/VertexGeometryModifier.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

VertexGeometryModifier::VertexGeometryModifier()
{
    maskedModifier.normalsSmoothing.setValue (0.5);
    maskedModifier.mask.set (&effectiveMask.getEffectiveMask(), false);
}

VertexGeometryModifier::~VertexGeometryModifier() = default;

Geometry* VertexGeometryModifier::apply (GraphicsRenderer&, Geometry& input)
{
    auto* vertexModifier = getVertexModifier (input);

    // Leaving before any re-targeting keeps both members as the previous apply() set them.
    if (vertexModifier == nullptr)
        return nullptr;

    pointIfDifferent (maskedModifier.modifier, vertexModifier);
    pointIfDifferent (maskedModifier.mask, &effectiveMask.compose (masks, input, intensity.getValue()));
    pointIfDifferent (modifiedGeometry.geometry, &input);
    pointIfDifferent (modifiedGeometry.modifier, static_cast<VertexModifier*> (&maskedModifier));
    return &modifiedGeometry;
}

PALVO_DEFINE_STATIC_CLASS (VertexGeometryModifier)

VertexGeometryModifierClass::VertexGeometryModifierClass() : CppClassOf ({ "GeometryModifier", true }) {}

} // namespace palvo
