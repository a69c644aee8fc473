#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/Graphics/Geometry/VertexModifier.h"

namespace palvo
{

//==============================================================================
/**
    Moves every vertex through a 4 × 4 homogeneous matrix: the position by homogeneousTransform, the
    tangent, bitangent and normal by directionTransform (not renormalised). A new modifier holds the
    identity and leaves every vertex where it is. At an intensity below 1 (a caller of `compute`
    other than `modify`) each attribute is mixed between its old and its new value.
*/
class HomogeneousVertexModifier : public VertexModifier
{
public:
    /** The identity. */
    HomogeneousVertexModifier();
    explicit HomogeneousVertexModifier (const glm::mat4& matrix);
    ~HomogeneousVertexModifier() override;

    /** The matrix ("Matrix4d"), the snippet's mat4 `matrix`. */
    graphics::Matrix4d matrix;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "HomogeneousVertexModifier": base "VertexModifier", `matrix`. */
class HomogeneousVertexModifierClass : public ShaderClassOf<HomogeneousVertexModifier, HomogeneousVertexModifierClass>
{
public:
    HomogeneousVertexModifierClass();
};

} // namespace palvo
