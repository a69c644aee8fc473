#pragma once

#include "PalvoSDK/Graphics/Geometry/VertexModifier.h"

namespace palvo
{

//==============================================================================
/**
    Reads every vertex position as (turns, radius, ignored) and places it in the XZ plane: with
    angle = 2π x, the position becomes (y sin angle, 0, y cos angle). A grid with x in [0, 1] and y
    in [0, r] becomes a disc of radius r; normals and tangents stay as they were, and the intensity
    is ignored. No variables.
*/
class SphericalToCartesianVertexModifier : public VertexModifier
{
public:
    SphericalToCartesianVertexModifier();
    ~SphericalToCartesianVertexModifier() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SphericalToCartesianVertexModifier": base "VertexModifier". */
class SphericalToCartesianVertexModifierClass
    : public ShaderClassOf<SphericalToCartesianVertexModifier, SphericalToCartesianVertexModifierClass>
{
public:
    SphericalToCartesianVertexModifierClass();
};

} // namespace palvo
