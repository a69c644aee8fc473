#pragma once

#include "Graphics/Type/Matrix3d.h"
#include "PalvoSDK/Graphics/Geometry/VertexModifier.h"

namespace palvo
{

//==============================================================================
/**
    A perspective deformation of the image plane ("Homogeneous2dVertexModifier.pglsl"): each vertex
    is projected (through the renderer's model-view and projection when it draws inside a camera),
    its x and y go through `windowMatrix` ("Matrix3d", the identity by default) with the homogeneous
    divide, and it is brought back at its projected depth. It deforms in full at every intensity.
    Rendering thread.
*/
class Homogeneous2dVertexModifier : public VertexModifier
{
public:
    Homogeneous2dVertexModifier();
    ~Homogeneous2dVertexModifier() override;

    graphics::Matrix3d windowMatrix;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Homogeneous2dVertexModifier": base "VertexModifier", the snippet; windowMatrix. */
class Homogeneous2dVertexModifierClass : public ShaderClassOf<Homogeneous2dVertexModifier, Homogeneous2dVertexModifierClass>
{ public: Homogeneous2dVertexModifierClass(); };

} // namespace palvo
